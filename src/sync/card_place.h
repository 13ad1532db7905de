#pragma once

#include "sync/sync_state.h"

#include "base/run_error.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A card as a listing of its place shows it.
struct ListedCard {
    std::string Name; // inside the place: a file name, or the last part of a card's address
    CardStamp Stamp; // its version: a file's identity and times, or a server's ETag
};

// The card changed (or came, or went) since it was listed: the write was not done.
struct CardChangedMeanwhile {
    std::string Name;
};

// The place would not take the card (a server's 403, 413, 415, 507): the run goes on without it.
class CardRefused : public RunError {
public:
    using RunError::RunError;
};

// A place that holds one card a name, which the sync keeps in step with the book: a folder of
// files or an address book on a server. Errors throw RunError.
class CardPlace {
public:
    virtual ~CardPlace() = default;

    // What the state calls the place: a folder's absolute path, an address book's URL.
    virtual const std::string& Where() const = 0;
    // Where a card comes from, as a conflict tells it: "dalla cartella", "dal server".
    virtual std::string_view From() const = 0;
    // Every card now there.
    virtual std::vector<ListedCard> List() = 0;
    // The cards the run is about to read, so that a server fetches them in a few requests.
    virtual void WillRead(const std::vector<std::string>&) { }
    virtual std::string Read(const std::string& name) = 0;
    // The card as it stands now; nothing when it is gone.
    virtual std::optional<ListedCard> LookAgain(const std::string& name) = 0;
    // Writes the card over the version seen (nothing: a new card, which takes no other's place);
    // the new version. Throws CardChangedMeanwhile and CardRefused.
    virtual CardStamp Write(const std::string& name, std::string_view text, const CardStamp* seen) = 0;
    // Deletes the version seen; a card already gone counts as deleted. Throws as Write.
    virtual void Delete(const std::string& name, const CardStamp& seen) = 0;
    // What was written is kept safe, before the state that names it.
    virtual void Flush() = 0;
};
