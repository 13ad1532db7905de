#pragma once

#include "sync/sync_state.h"

#include "base/run_error.h"

#include <string>
#include <vector>

// A folder of vCard files, one card each (a "vdir"), as vdirsyncer keeps it.

struct ListedCard {
    std::string Name; // inside the folder
    CardStamp Stamp;
};

// The folder's absolute path, whether or not it exists.
std::string CardFolderPath(const std::string& folder);

// The folder of the last sync is gone: "Cartella di sincronizzazione non trovata: FOLDER".
class SyncFolderMissing : public RunError {
public:
    explicit SyncFolderMissing(const std::string& folder);
    std::string Folder;
};

// Makes the folder (and its parents) when missing. A folder that held cards at the last sync
// is not made again: gone (moved, on a disk not mounted), it would read as every card deleted,
// and SyncFolderMissing is thrown.
void PrepareCardFolder(const std::string& folder, bool heldCards);

// The regular files whose names end in ".vcf", in no particular order.
std::vector<ListedCard> ListCards(const std::string& folder);

std::string ReadCard(const std::string& folder, const std::string& name);

// Written as WriteFolderFile does, not flushed; returns the new file's stamp.
CardStamp WriteCard(const std::string& folder, const std::string& name, std::string_view text);

// A card already gone counts as deleted.
void DeleteCard(const std::string& folder, const std::string& name);
