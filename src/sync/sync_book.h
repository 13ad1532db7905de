#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SyncCounts {
    int Added = 0;      // contacts added to the book, conflict copies included
    int Updated = 0;    // contacts updated from their cards
    int Trashed = 0;    // contacts moved to the trash because their card was deleted
    int Written = 0;    // .vcf files written
    int Deleted = 0;    // .vcf files deleted
    int Conflicts = 0;

    bool operator==(const SyncCounts&) const = default;
};

struct SyncResult {
    SyncCounts Counts;
    std::vector<std::string> Report;  // UTF-8: cards skipped, texts cut, conflicts
};

// "Sincronizzato: A aggiunti alla rubrica, B aggiornati, ...".
std::string SyncSummary(const SyncCounts& counts);

// Two-way sync of the book file book (opened with password) and folder, a folder of one card a
// file, made when missing. The book's write lock is held for the whole run. Errors throw
// RunError; what was done before stays done and is in the sync state.
SyncResult SyncBook(const std::string& book, std::string_view password, const std::string& folder);

// The folder of the book's last sync, when it has a sync state.
std::optional<std::string> SyncFolderOf(const std::string& book);
