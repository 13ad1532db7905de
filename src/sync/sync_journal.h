#pragma once

#include "sync/sync_state.h"

#include "base/unique_fd.h"

#include <string>
#include <vector>

// What a sync is about to do to a card, or to a contact from its card, written down before it
// does it: a run killed after the card was written and before the state was saved leaves here
// what the next run needs to know that card for its own, and not take it for a change of the
// other side. Kept beside the state, one line an entry, and removed once the state is saved.
class SyncJournal {
public:
    // The journal of book's sync with where, the place of cards as the state names it.
    SyncJournal(const std::string& book, std::string where);
    SyncJournal(const SyncJournal&) = delete;
    SyncJournal& operator=(const SyncJournal&) = delete;

    // The entries an earlier run planned for the same place, oldest first; a line cut short by a
    // kill is left out.
    std::vector<SyncEntry> Planned() const;
    // Written through to the file before the caller goes on.
    void Plan(const SyncEntry& entry);
    // Once the state that holds the run's work is saved.
    void Remove();

private:
    // The entry lines, when the journal is of this place.
    std::string Lines() const;

    std::string path_;
    std::string where_;
    UniqueFd fd_;
};
