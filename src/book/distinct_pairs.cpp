/*
 * Keeps pairs of contact digests in an ordered set and carries them to and from a text file.
 * KeepApart loads the file, adds each pair of the given contacts and writes the set back, while
 * Has answers from the set in memory. Add and Has order the two digests the same way, so neither
 * depends on which contact comes first.
 */
#include "book/distinct_pairs.h"

#include "base/whole_files.h"
#include "book/typed_record.h"
#include "store/book_files.h"
#include "store/checked_book_lock.h"

#include <cerrno>
#include <charconv>
#include <sys/stat.h>

namespace {

constexpr std::size_t DigestDigits = 16;

void AppendHex(std::string& out, DistinctDigest digest)
{
    char digits[DigestDigits];
    // Filled from the last digit back, four bits at a time, so a small digest keeps its leading
    // zeros: 255 becomes fourteen zeros and "ff".
    for (std::size_t i = DigestDigits; i-- > 0; digest >>= 4)
        digits[i] = "0123456789abcdef"[digest & 15];
    out.append(digits, DigestDigits);
}

bool ParseHex(std::string_view text, DistinctDigest& digest)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), digest, 16);
    return text.size() == DigestDigits && error == std::errc() && end == text.data() + text.size();
}

std::pair<DistinctDigest, DistinctDigest> Ordered(DistinctDigest a, DistinctDigest b)
{
    return a < b ? std::pair { a, b } : std::pair { b, a };
}

} // namespace

// FNV-1a over each field's length and bytes, so that no two splits of the same bytes meet.
DistinctDigest DigestOf(const BookRecord& plain)
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    ForEachMainField(plain, [&add](int, const auto& field) {
        const std::string_view text = field.View();
        // With the length first, "ab" and "c" feed 2ab1c while "a" and "bc" feed 1a2bc.
        add(static_cast<unsigned char>(text.size()));
        for (const char c : text)
            add(static_cast<unsigned char>(c));
    });
    return hash;
}

DistinctPairs DistinctPairs::Load(const std::string& book)
{
    DistinctPairs loaded;
    const std::string name = DistinctPairsName(book);
    struct stat st { };
    // Only a missing file means no pairs; other stat failures go on to the read.
    if (::stat(name.c_str(), &st) != 0 && errno == ENOENT)
        return loaded;
    const std::string text = ReadWholeFile(name);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // A last line without its newline is still read; an empty line fails the length test of 33
        // characters.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        DistinctDigest a = 0, b = 0;
        if (line.size() != 2 * DigestDigits + 1 || line[DigestDigits] != ' '
            || !ParseHex(line.substr(0, DigestDigits), a) || !ParseHex(line.substr(DigestDigits + 1), b))
            throw RunError("File dei contatti distinti non leggibile, da eliminare: " + name);
        loaded.Add(a, b);
    }
    return loaded;
}

bool DistinctPairs::Has(DistinctDigest a, DistinctDigest b) const
{
    return pairs_.contains(Ordered(a, b));
}

void DistinctPairs::Add(DistinctDigest a, DistinctDigest b)
{
    pairs_.insert(Ordered(a, b));
}

std::string DistinctPairs::Text() const
{
    std::string text;
    for (const auto& [a, b] : pairs_) {
        AppendHex(text, a);
        text += ' ';
        AppendHex(text, b);
        text += '\n';
    }
    return text;
}

void KeepApart(BookState& state, const std::vector<BookRecord>& contacts)
{
    // Held from the load to the commit, so that pairs saved by another KeepApart in between are
    // not overwritten.
    const CheckedBookLock lock(state, LockKind::Exclusive);
    DistinctPairs pairs = DistinctPairs::Load(state.BookFileName);
    // Three contacts give the pairs 0-1, 0-2 and 1-2; fewer than two add none, and the file is
    // still rewritten.
    for (std::size_t i = 0; i < contacts.size(); ++i)
        for (std::size_t j = i + 1; j < contacts.size(); ++j)
            pairs.Add(DigestOf(contacts[i]), DigestOf(contacts[j]));
    SaveFile file(DistinctPairsName(state.BookFileName), AtLink::Follow);
    file.Write(pairs.Text());
    file.Commit();
}
