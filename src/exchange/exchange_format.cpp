#include "exchange/exchange_format.h"

#include "base/extra_fields.h"
#include "store/header.h"

#include <algorithm>

namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::size_t GroupLineGroups = 7;
constexpr std::size_t GroupStride = GroupNameLength + 1;
constexpr std::size_t MinimumLineLength = 6;
// A longer field before its "|" stops the import with "Range check error".
constexpr std::size_t LongestField = 254;

template <std::size_t N>
void AppendField(std::string& out, const CountedString<N>& field)
{
    out += field.View();
    out += '|';
}

std::string_view TakeField(std::string_view& rest)
{
    const std::string_view field = TakeItem(rest);
    if (field.size() > LongestField)
        ThrowRangeError();
    return field;
}

// Six fields, each appended with its "|"; Assign then cuts the whole as the record holds it.
template <std::size_t N>
void TakePackedFields(std::string_view& rest, CountedString<N>& packed)
{
    std::string joined;
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        joined += TakeField(rest);
        joined += '|';
    }
    packed.Assign(joined);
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

void RecordFromContactLine(std::string_view line, BookRecord& record)
{
    record.Group = static_cast<std::int8_t>(static_cast<unsigned char>(line[0]) - '0');
    std::string_view rest = line.substr(2);
    record.Surname.Assign(TakeField(rest));
    record.FirstName.Assign(TakeField(rest));
    record.Phone.Assign(TakeField(rest));
    record.Mobile.Assign(TakeField(rest));
    record.Fax.Assign(TakeField(rest));
    record.Mail.Assign(TakeField(rest));
    TakePackedFields(rest, record.PackedCaptions);
    TakePackedFields(rest, record.PackedValues);
}
