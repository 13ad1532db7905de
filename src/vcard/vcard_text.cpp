#include "vcard/vcard_text.h"

#include "base/line_source.h"
#include "base/windows1252.h"

#include <algorithm>
#include <cstdint>

namespace {

// The value 0 to 15 of a hex digit in either case, or -1, which the decoder uses to recognise a
// malformed sequence.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = UpperAscii(c);
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The parameters of a line: what lies between the name and the first ":" outside quotes; empty
// for a line without any.
std::string_view Parameters(std::string_view line)
{
    // Only the name before the first ":" or ";" is walked: a value is often long, a name short.
    std::size_t semicolon = 0;
    while (semicolon < line.size() && line[semicolon] != ':' && line[semicolon] != ';')
        ++semicolon;
    // The name ended at ":" or at the end of the line, so no parameter can follow.
    if (semicolon == line.size() || line[semicolon] == ':')
        return {};
    // A colon in quotes belongs to a parameter value: for TEL;X="a:b":1 the result is ;X="a:b" and
    // not the part up to the first colon.
    bool quoted = false;
    for (std::size_t i = semicolon; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return line.substr(semicolon, i - semicolon);
    }
    return {};
}

bool ContainsNoCase(std::string_view text, std::string_view upperWord)
{
    return std::search(text.begin(), text.end(), upperWord.begin(), upperWord.end(), [](char a, char b) {
        return UpperAscii(a) == b;
    }) != text.end();
}

} // namespace

void ForEachLogicalLine(LineSource& lines, const std::function<void(const LogicalLine&)>& take)
{
    std::string_view next;
    bool more = lines.Next(next);
    if (more && next.starts_with("\xEF\xBB\xBF"))
        next.remove_prefix(3);
    std::size_t number = 1; // of next
    LogicalLine logical;
    std::string joined; // the source's room is used again for the line after
    while (more) {
        logical.Line = number;
        joined.assign(next.substr(0, LogicalLineLimit));
        const std::string_view parameters = Parameters(joined);
        const bool quotedPrintable = ContainsNoCase(parameters, "QUOTED-PRINTABLE");
        const bool base64 = ContainsNoCase(parameters, "BASE64");
        bool softBreak = quotedPrintable && next.ends_with('=');
        std::uint64_t end = lines.Done();
        for (more = lines.Next(next), ++number; more; more = lines.Next(next), ++number) {
            const bool folded = !next.empty() && (next[0] == ' ' || next[0] == '\t');
            const bool moreBase64 = base64 && !next.empty() && next.find(':') == std::string_view::npos;
            if (!folded && !softBreak && !moreBase64)
                break;
            // Past the limit the value is cut; its lines are still passed over.
            const std::size_t room = LogicalLineLimit - std::min(joined.size(), LogicalLineLimit);
            if (folded)
                joined += next.substr(1, room);
            else if (softBreak)
                joined.append("\r\n").append(next.substr(0, room));
            else
                joined += Trim(next).substr(0, room);
            softBreak = quotedPrintable && next.ends_with('=');
            end = lines.Done();
        }
        logical.Text = joined;
        logical.End = static_cast<std::size_t>(end);
        take(logical);
    }
}

void ForEachLogicalLine(std::string_view text, const std::function<void(const LogicalLine&)>& take)
{
    TextLineSource lines(text);
    ForEachLogicalLine(lines, take);
}

std::string EscapeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text);
    return out;
}

namespace {

// Bytes that end a run of plain ones: what is escaped and, for a Windows-1252 text, the bytes
// from 0x80 on, which become two or three bytes of UTF-8.
struct StopBytes {
    bool Stop[256] = {};
    constexpr explicit StopBytes(bool high)
    {
        for (const unsigned char c : { '\\', ',', ';', '\r', '\n' })
            Stop[c] = true;
        for (int c = 0x80; high && c < 256; ++c)
            Stop[c] = true;
    }
};

// Runs of plain characters go in whole; most texts are one run.
template <bool FromWindows1252> void AppendEscapedText(std::string& out, std::string_view text)
{
    static constexpr StopBytes stops(FromWindows1252);
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t run = i;
        while (run < text.size() && !stops.Stop[static_cast<unsigned char>(text[run])])
            ++run;
        out.append(text.data() + i, run - i);
        if (run == text.size())
            return;
        const char c = text[run];
        i = run + 1;
        if (static_cast<unsigned char>(c) >= 0x80) {
            AppendUtf8FromWindows1252(out, text.substr(run, 1));
        } else if (c == '\n' || c == '\r') {
            out += "\\n";
            if (c == '\r' && i < text.size() && text[i] == '\n')
                ++i;
        } else {
            out += '\\';
            out += c;
        }
    }
}

} // namespace

void AppendEscaped(std::string& out, std::string_view text)
{
    AppendEscapedText<false>(out, text);
}

void AppendEscapedFromWindows1252(std::string& out, std::string_view windows1252)
{
    AppendEscapedText<true>(out, windows1252);
}

std::string UnescapeText(std::string_view value)
{
    if (value.find('\\') == std::string_view::npos)
        return std::string(value);
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        // The pair is consumed together, so an escaped backslash followed by "n" gives a backslash
        // and an "n", not a line break.
        out += next == 'n' || next == 'N' ? '\n' : next;
    }
    return out;
}

// The result points into value or into room, so it holds only while that string is unchanged; a
// second call with the same room may overwrite the first result.
std::string_view UnescapeText(std::string_view value, std::string& room)
{
    if (value.find('\\') == std::string_view::npos)
        return value;
    room = UnescapeText(value);
    return room;
}

std::size_t FindUnescaped(std::string_view value, char separator, std::size_t start)
{
    for (std::size_t i = start; i < value.size(); ++i) {
        // Steps over the escaped character as well: in "a\;b;c" the search from 0 passes the
        // semicolon at 2 and returns 4. After a final backslash i runs past the end, and the size
        // is returned.
        if (value[i] == '\\')
            ++i;
        else if (value[i] == separator)
            return i;
    }
    return value.size();
}

namespace {

// Splits first and unescapes each piece afterwards; the other way round an escaped separator would
// divide its item. The result has at least one item: an empty value gives one empty string, and
// "a;" gives "a" and an empty one.
std::vector<std::string> SplitOn(std::string_view value, char separator)
{
    std::vector<std::string> items;
    // Escaped separators are counted too, so this may reserve more than is needed.
    items.reserve(static_cast<std::size_t>(std::count(value.begin(), value.end(), separator)) + 1);
    for (std::size_t start = 0;;) {
        const std::size_t end = FindUnescaped(value, separator, start);
        items.push_back(UnescapeText(value.substr(start, end - start)));
        if (end == value.size())
            return items;
        start = end + 1;
    }
}

} // namespace

std::vector<std::string> SplitComponents(std::string_view value)
{
    return SplitOn(value, ';');
}

std::vector<std::string> SplitList(std::string_view value)
{
    return SplitOn(value, ',');
}

std::string DecodeQuotedPrintable(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '=') {
            out += value[i];
            continue;
        }
        std::size_t end = i + 1;
        if (end < value.size() && value[end] == '\r')
            ++end;
        if (end < value.size() && value[end] == '\n') {
            i = end; // soft line break
            continue;
        }
        const int high = i + 1 < value.size() ? HexDigit(value[i + 1]) : -1;
        const int low = i + 2 < value.size() ? HexDigit(value[i + 2]) : -1;
        if (high < 0 || low < 0) {
            out += '=';
            continue;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

namespace {

// Counts the octets of a physical line without its CR LF.
constexpr std::size_t FoldOctets = 75;

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A value that starts with a quote is quoted already (a list of quoted values).
bool NeedsQuotes(std::string_view value)
{
    return !value.starts_with('"')
        && std::any_of(value.begin(), value.end(), [](char c) { return c == ':' || c == ';' || c == ','; });
}

} // namespace

// The start is an offset and not a pointer, since out may move while the rest of the line is
// appended.
std::size_t AppendPropertyHead(std::string& out, std::string_view group, std::string_view name)
{
    const std::size_t start = out.size();
    if (!group.empty()) {
        out += group;
        out += '.';
    }
    out += name;
    return start;
}

void AppendParameter(std::string& out, std::string_view name, std::string_view value)
{
    out += ';';
    out += name;
    out += '=';
    const bool quoted = NeedsQuotes(value);
    if (quoted)
        out += '"';
    out += value;
    if (quoted)
        out += '"';
}

// The value goes out as it is, so a text must have been escaped before; a raw line break would
// split the property.
void AppendPropertyValue(std::string& out, std::size_t start, std::string_view value)
{
    out += ':';
    out += value;
    EndPropertyLine(out, start);
}

// A line of 75 octets or fewer, the usual case, is only ended. A longer one gets "\r\n " put in
// where each physical line is full, never inside a UTF-8 sequence.
void EndPropertyLine(std::string& out, std::size_t start)
{
    std::size_t line = start;
    std::size_t room = FoldOctets;
    // An ASCII line of 160 octets is cut after 75; the remaining 85 exceed 74, so another cut
    // leaves 11.
    while (out.size() - line > room) {
        std::size_t cut = line + room;
        // A cut before a continuation byte would split a character, so it moves back to the lead
        // byte: a two-byte character at octets 75 and 76 goes whole to the next line.
        while (cut > line && IsContinuationByte(out[cut]))
            --cut;
        // No character starts in the whole line (the text is not UTF-8): cut where it is full,
        // or the same bytes would be folded again and again.
        if (cut == line)
            cut = line + room;
        out.insert(cut, "\r\n ");
        line = cut + 3;
        // The space that opens a continuation line counts towards its 75 octets.
        room = FoldOctets - 1;
    }
    out += "\r\n";
}
