#include "exchange/exchange_format.h"

#include "base/extra_fields.h"
#include "store/header.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::size_t GroupLineGroups = 7;
constexpr std::size_t GroupStride = GroupNameLength + 1;
constexpr std::size_t MinimumLineLength = 6;
// A longer field before its "|" stops the import with "Range check error".
constexpr std::size_t LongestField = 254;

template <std::size_t N> void AppendField(std::string& out, const CountedString<N>& field)
{
    out += field.View();
    out += '|';
}

// Eight bytes from p, the first as the lowest.
std::uint64_t Load8(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// Bit k set where byte k of word is "|". The compare is exact (no carry runs from one byte into
// the next), and the multiply gathers the bytes' high bits into one byte.
std::uint64_t BarBits(std::uint64_t word)
{
    constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t x = word ^ 0x7C7C7C7C7C7C7C7CULL;
    const std::uint64_t high = ~(((x & Low7) + Low7) | x | Low7);
    return ((high >> 7) * 0x0102040810204080ULL) >> 56;
}

// The "|" of a text one after the other. A contact line's fields are short, so one call to find
// each would cost more than looking at all their bytes: those are compared many at a time, and
// the "|" of 64 bytes come as the bits of one word.
class BarFinder {
public:
    explicit BarFinder(std::string_view text)
        : text_(text)
    {
    }

    // The position of the next "|", or npos.
    std::size_t Next()
    {
        while (bits_ == 0) {
            if (next_ >= text_.size())
                return std::string_view::npos;
            base_ = next_;
            next_ += 64;
            bits_ = BitsFrom(base_);
        }
        const std::size_t at = base_ + static_cast<std::size_t>(std::countr_zero(bits_));
        bits_ &= bits_ - 1;
        return at;
    }

private:
    std::uint64_t BitsFrom(std::size_t from) const
    {
        std::uint64_t bits = 0;
        const std::size_t size = text_.size();
#if defined(__SSE2__)
        // Where the processor compares 16 bytes at once, a whole 64 takes four steps.
        if (from + 64 <= size) {
            const __m128i bar = _mm_set1_epi8('|');
            for (std::size_t i = 0; i < 64; i += 16) {
                const __m128i bytes
                    = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_.data() + from + i));
                bits |= std::uint64_t {
                    static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, bar)))
                } << i;
            }
            return bits;
        }
#endif
        for (std::size_t i = 0; i < 64 && from + i < size; i += 8) {
            const std::size_t at = from + i;
            std::uint64_t word;
            if (at + 8 <= size) {
                word = Load8(text_.data() + at);
            } else if (size >= 8) {
                // The last eight bytes, those before at shifted out: no byte past the text is read.
                word = Load8(text_.data() + size - 8) >> (8 * (at + 8 - size));
            } else {
                char bytes[8] = {};
                std::memcpy(bytes, text_.data() + at, size - at);
                word = Load8(bytes);
            }
            bits |= BarBits(word) << i;
        }
        return bits;
    }

    std::string_view text_;
    std::size_t next_ = 0, base_ = 0;
    std::uint64_t bits_ = 0;
};

// Up to N items of text, each up to its "|", none longer than a field may be: the positions of
// their "|", and how many the text holds.
template <std::size_t N> std::size_t FindItems(std::string_view text, std::array<std::size_t, N>& bars)
{
    BarFinder finder(text);
    std::size_t found = 0;
    for (std::size_t from = 0; found < N; ++found) {
        const std::size_t bar = finder.Next();
        if (bar == std::string_view::npos)
            break;
        if (bar - from > LongestField)
            ThrowRangeError();
        bars[found] = bar;
        from = bar + 1;
    }
    return found;
}

// As Assign of the six items from first joined, each with its "|", where an item the text lacks
// is empty: cut to what the record holds.
template <std::size_t N, std::size_t Items>
void AssignPacked(CountedString<N>& packed, std::string_view text, const std::array<std::size_t, Items>& bars,
    std::size_t found, std::size_t first)
{
    const std::size_t end = std::clamp(found, first, first + ExtraFieldCount);
    const std::size_t from = first == 0 || end == first ? 0 : bars[first - 1] + 1;
    const std::size_t held = end == first ? 0 : bars[end - 1] + 1 - from;
    const std::size_t n = std::min(held, N);
    const std::size_t missing = std::min(first + ExtraFieldCount - end, N - n);
    packed.Assign(text.substr(from, n));
    std::memset(packed.Chars + n, '|', missing);
    packed.Length = static_cast<std::uint8_t>(n + missing);
}

template <class Field> std::string_view CutAs(std::string_view text)
{
    return text.substr(0, std::min(text.size(), Field::Capacity));
}

} // namespace

void AppendGroupLine(std::string& out, const std::array<std::string, 8>& groupNames)
{
    out += "#:";
    for (std::size_t i = 0; i < GroupLineGroups; ++i) {
        out += PadGroupName(groupNames[i]);
        out += '#';
    }
    out += LineEnd;
}

void AppendContactLine(std::string& out, const BookRecord& record)
{
    out += std::to_string(record.Group);
    out += ':';
    AppendField(out, record.Surname);
    AppendField(out, record.FirstName);
    AppendField(out, record.Phone);
    AppendField(out, record.Mobile);
    AppendField(out, record.Fax);
    AppendField(out, record.Mail);
    out += record.PackedCaptions.View();
    out += record.PackedValues.View();
    out += LineEnd;
}

LineKind KindOfLine(std::string_view line)
{
    if (line.size() < MinimumLineLength || static_cast<unsigned char>(line[0]) >= ':' || line[1] != ':')
        return LineKind::Skipped;
    return line[0] == '#' ? LineKind::Groups : LineKind::Contact;
}

std::array<std::string, 7> GroupNamesFromLine(std::string_view line)
{
    std::array<std::string, 7> names;
    for (std::size_t i = 0; i < GroupLineGroups; ++i) {
        const std::size_t at = GroupStride * i + 2;
        names[i] = PadGroupName(line.substr(std::min(at, line.size()), GroupNameLength));
    }
    return names;
}

// Item by item as each is taken up to its "|": with no "|" left, an item is empty and the rest
// stays, so a last item without its "|" is lost.
ContactLineFields FieldsOfContactLine(std::string_view line)
{
    const std::string_view rest = line.substr(2);
    std::array<std::size_t, 6> bars;
    const std::size_t found = FindItems(rest, bars);
    const auto item = [&](std::size_t i) {
        const std::size_t from = i == 0 ? 0 : bars[i - 1] + 1;
        return i < found ? rest.substr(from, bars[i] - from) : rest.substr(0, 0);
    };
    const std::string_view extra = found == bars.size() ? rest.substr(bars.back() + 1) : rest.substr(0, 0);
    // Text too short to hold a field too long needs no look for the extra fields' "|".
    if (extra.size() > LongestField) {
        std::array<std::size_t, 2 * ExtraFieldCount> extraBars;
        FindItems(extra, extraBars);
    }
    return { static_cast<std::int8_t>(static_cast<unsigned char>(line[0]) - '0'),
        { item(0), item(1), item(2), item(3), item(4), item(5) }, extra };
}

ContactKey KeyOfFields(const ContactLineFields& fields)
{
    using R = BookRecord;
    const auto& f = fields.Main;
    return { CutAs<decltype(R::Surname)>(f[0]), CutAs<decltype(R::FirstName)>(f[1]),
        CutAs<decltype(R::Phone)>(f[2]), CutAs<decltype(R::Mobile)>(f[3]), CutAs<decltype(R::Fax)>(f[4]),
        CutAs<decltype(R::Mail)>(f[5]) };
}

void RecordFromFields(const ContactLineFields& fields, BookRecord& record)
{
    const auto& f = fields.Main;
    record.Group = fields.Group;
    record.Surname.Assign(f[0]);
    record.FirstName.Assign(f[1]);
    record.Phone.Assign(f[2]);
    record.Mobile.Assign(f[3]);
    record.Fax.Assign(f[4]);
    record.Mail.Assign(f[5]);
    std::array<std::size_t, 2 * ExtraFieldCount> bars;
    const std::size_t found = FindItems(fields.Extra, bars);
    AssignPacked(record.PackedCaptions, fields.Extra, bars, found, 0);
    AssignPacked(record.PackedValues, fields.Extra, bars, found, ExtraFieldCount);
}
