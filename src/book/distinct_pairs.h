#pragma once

#include "store/book_record.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct BookState;

// What tells a contact again in the pairs the user said are not one person: a digest of its six
// main fields, which stays when emptying the trash renumbers the book. A contact changed since
// is offered again.
using DistinctDigest = std::uint64_t;
DistinctDigest DigestOf(const BookRecord& plain);

// The pairs kept apart for one book, in the file DistinctPairsName beside it: one line a pair,
// the two digests in hexadecimal, the smaller first. No text of a contact is in it.
class DistinctPairs {
public:
    // The pairs of book; none when the file is missing. A file that is not such a list stops the
    // command with a message naming it.
    static DistinctPairs Load(const std::string& book);

    bool Empty() const { return pairs_.empty(); }
    bool Has(DistinctDigest a, DistinctDigest b) const;
    void Add(DistinctDigest a, DistinctDigest b);
    std::string Text() const;

private:
    std::set<std::pair<DistinctDigest, DistinctDigest>> pairs_;
};

// Remembers every pair of the contacts given (unscrambled records) as not one person: under the
// open book's write lock, after its change check, the file read again and written whole.
void KeepApart(BookState& state, const std::vector<BookRecord>& contacts);
