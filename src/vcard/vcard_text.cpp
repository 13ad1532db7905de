#include "vcard_text.h"

#include <cctype>

namespace {

char Upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = Upper(c);
    return upper;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = Upper(c);
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

// The property part (before the first ":" outside quotes) of a line, in upper case.
std::string UpperHead(std::string_view line)
{
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return UpperCase(line.substr(0, i));
    }
    return {};
}

// Encodings that a vCard 2.1 writes as a bare parameter.
bool IsBareEncoding(std::string_view upper)
{
    return upper == "QUOTED-PRINTABLE" || upper == "BASE64" || upper == "8BIT" || upper == "7BIT";
}

VCardParameter ParameterOf(std::string_view text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        const std::string upper = UpperCase(Trim(text));
        return {IsBareEncoding(upper) ? "ENCODING" : "TYPE", std::string(Trim(text))};
    }
    std::string_view value = Trim(text.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return {UpperCase(Trim(text.substr(0, equals))), std::string(value)};
}

class LineSplitter {
public:
    explicit LineSplitter(std::string_view text) : rest_(text), start_(text.data())
    {
        if (rest_.starts_with("\xEF\xBB\xBF"))
            rest_.remove_prefix(3);
    }
    bool AtEnd() const { return rest_.empty(); }
    std::string_view Peek() const
    {
        std::string_view line = rest_.substr(0, rest_.find('\n'));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }
    void Skip()
    {
        const std::size_t end = rest_.find('\n');
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        ++number_;
    }
    std::size_t Number() const { return number_; }
    std::size_t Offset() const { return static_cast<std::size_t>(rest_.data() - start_); }

private:
    std::string_view rest_;
    const char* start_;
    std::size_t number_ = 1;
};

} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    }
    return true;
}

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return text.substr(0, 0);
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const std::size_t more = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : 0;
        if (more == 0 || b == 0xC0 || b == 0xC1 || i + more >= bytes.size())
            return false;
        for (std::size_t k = 1; k <= more; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += more + 1;
    }
    return true;
}

void ForEachLogicalLine(std::string_view text, const std::function<void(const LogicalLine&)>& take)
{
    LineSplitter lines(text);
    LogicalLine logical;
    while (!lines.AtEnd()) {
        logical.Line = lines.Number();
        logical.Text = lines.Peek();
        lines.Skip();
        const std::string head = UpperHead(logical.Text);
        const bool quotedPrintable = head.find("QUOTED-PRINTABLE") != std::string::npos;
        const bool base64 = head.find("BASE64") != std::string::npos;
        while (!lines.AtEnd()) {
            const std::string_view next = lines.Peek();
            if (!next.empty() && (next[0] == ' ' || next[0] == '\t'))
                logical.Text += next.substr(1);
            else if (quotedPrintable && logical.Text.ends_with('='))
                logical.Text += "\r\n" + std::string(next);
            else if (base64 && !next.empty() && next.find(':') == std::string_view::npos)
                logical.Text += Trim(next);
            else
                break;
            lines.Skip();
        }
        logical.End = lines.Offset();
        take(logical);
    }
}

std::optional<VCardProperty> ParseContentLine(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && IsNameChar(line[i]))
        ++i;
    if (i == 0 || i == line.size() || (line[i] != ':' && line[i] != ';'))
        return std::nullopt;
    VCardProperty p;
    const std::string_view name = line.substr(0, i);
    const std::size_t dot = name.rfind('.');
    p.Name = UpperCase(dot == std::string_view::npos ? name : name.substr(dot + 1));
    if (dot != std::string_view::npos)
        p.Group = name.substr(0, dot);
    if (p.Name.empty())
        return std::nullopt;
    while (line[i] == ';') {
        const std::size_t start = i + 1;
        bool quoted = false;
        std::size_t end = start;
        for (; end < line.size(); ++end) {
            if (line[end] == '"')
                quoted = !quoted;
            else if (!quoted && (line[end] == ';' || line[end] == ':'))
                break;
        }
        if (end == line.size())
            return std::nullopt;
        if (end > start)
            p.Parameters.push_back(ParameterOf(line.substr(start, end - start)));
        i = end;
    }
    p.Value = line.substr(i + 1);
    return p;
}

std::string EscapeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == ',' || c == ';') {
            out += '\\';
            out += c;
        } else if (c == '\n' || c == '\r') {
            out += "\\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string UnescapeText(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        out += next == 'n' || next == 'N' ? '\n' : next;
    }
    return out;
}

namespace {

std::vector<std::string> SplitOn(std::string_view value, char separator)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] == '\\') {
            ++i;
        } else if (i == value.size() || value[i] == separator) {
            items.push_back(UnescapeText(value.substr(start, i - start)));
            start = i + 1;
        }
    }
    return items;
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
            i = end;  // soft line break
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
