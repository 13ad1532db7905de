#pragma once

#include "sync/contact_parts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FileText;

// Where a card stood after the last sync: a file with the same identity, size and modification
// time, or a server's card with the same ETag, has not changed since, and is not read again.
struct CardStamp {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = -1;
    std::int64_t ModifiedNs = 0;
    std::string ETag; // a server's; empty for a file

    bool operator==(const CardStamp&) const = default;
};

struct stat;
// Also the stamp of the state file itself.
CardStamp StampOf(const struct stat& st);

// One contact as both sides stood after the last sync.
struct SyncEntry {
    std::uint16_t RecordNo = 0;
    PartDigests Parts {}; // the contact's parts in the book
    // The parts of the contact its card gives, which differ from the book's where a card was
    // linked as equal or holds more than the book: a change of the card is what differs from
    // these.
    PartDigests CardParts {};
    std::string Uid;
    std::string FileName; // inside the folder; kept while the contact is in the trash
    bool HasCard = false; // false: in the trash, its card deleted
    CardStamp Stamp;
    std::uint64_t CardDigest = 0; // of the card file's bytes
    std::string ETag; // the server's for the card, as last seen; empty for a folder

    bool operator==(const SyncEntry&) const = default;
};

struct SyncState {
    std::string Folder; // absolute; for a server, the address book's URL
    std::vector<SyncEntry> Entries; // by record number
    // For a server: the address the user gave, the user, the authority file, the collection's
    // sync token of the last run (empty: none offered). Server empty: a folder.
    std::string Server;
    std::string User;
    std::string CaFile;
    std::string SyncToken;
};

struct LoadedSyncState {
    enum { Absent, Damaged, Loaded } Outcome = Absent;
    SyncState State;
    CardStamp File; // the file that was read
    // Kept open with the state, so that no file made later takes its inode number: an equal
    // stamp then means this very file.
    std::shared_ptr<const FileText> Opened;
};

// A damaged file is reported by the caller and counts as no state: the next run is a first
// sync, which loses nothing.
LoadedSyncState LoadSyncState(const std::string& path);
// known, loaded before the book was locked, while the file is still the one it was read from (or
// still absent); else the state read again, as another program may have synced since.
LoadedSyncState LoadSyncStateAgain(const std::string& path, LoadedSyncState known);
// Written as a whole through a temporary file.
void SaveSyncState(const std::string& path, const SyncState& state);

// One entry as a line of the state, with its line end, and back.
std::string SyncEntryLine(const SyncEntry& entry);
bool ReadSyncEntryLine(std::string_view line, SyncEntry& entry);
