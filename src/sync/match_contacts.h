#pragma once

#include "sync/contact_parts.h"

#include <cstdint>
#include <vector>

// A contact as the matching sees it: where it is and what it holds.
struct MatchKey {
    std::uint16_t RecordNo = 0;
    PartDigests Parts {};
    bool Expendable = false; // a state entry of a trashed contact, which emptying the trash erases
};

struct ContactMatch {
    // For each state entry, the index of its contact in the book's list, or -1: gone.
    std::vector<int> BookIndexOf;
    // False when too few contacts were found again by their texts for the state to be this
    // book's: none, or fewer than half of those out of the trash.
    bool Belongs = true;
};

// Finds the contacts of the last sync (state, by record number) in the book as it is now (book,
// by record number). Emptying the trash moves records down but keeps their order; other
// programs change contacts in place and append new ones. So contacts equal in every part are
// paired first, in order; between those, contacts with the same names; what is left in a
// stretch is paired in order when both sides hold as many, or by record number where the
// numbers have not moved.
ContactMatch MatchContacts(const std::vector<MatchKey>& state, const std::vector<MatchKey>& book);
