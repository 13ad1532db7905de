#pragma once

#include <string>
#include <vector>

struct SyncCounts {
    int Added = 0; // contacts added to the book, conflict copies included
    int Updated = 0; // contacts updated from their cards
    int Trashed = 0; // contacts moved to the trash because their card was deleted
    int Written = 0; // .vcf files written
    int Deleted = 0; // .vcf files deleted
    int Conflicts = 0;

    bool operator==(const SyncCounts&) const = default;
};

struct SyncResult {
    SyncCounts Counts;
    std::vector<std::string> Report; // UTF-8: cards skipped, texts cut, conflicts
    bool Cancelled = false; // stopped by its caller before the end: what was done is kept
};

// "Sincronizzato: A aggiunti alla rubrica, B aggiornati, ...".
std::string SyncSummary(const SyncCounts& counts);
