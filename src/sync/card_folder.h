#pragma once

#include "sync/card_place.h"
#include "sync/conflict_words.h"

#include "base/run_error.h"

#include <string>
#include <vector>

// A folder of vCard files, one card each (a "vdir"), as vdirsyncer keeps it.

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

// The folder (absolute) as a place of cards: what any program wrote counts, and a write goes
// over whatever is there.
class CardFolder : public CardPlace {
public:
    explicit CardFolder(std::string folder);

    const std::string& Where() const override { return folder_; }
    std::string_view From() const override { return FromFolder; }
    // The regular files whose names end in ".vcf", in no particular order.
    std::vector<ListedCard> List() override;
    std::string Read(const std::string& name) override;
    std::optional<ListedCard> LookAgain(const std::string& name) override;
    // Written as WriteFolderFile does, not flushed.
    CardStamp Write(const std::string& name, std::string_view text, const CardStamp* seen) override;
    void Delete(const std::string& name, const CardStamp& seen) override;
    void Flush() override;

private:
    std::string folder_;
};
