#include "vcard/vcard_card.h"

#include "vcard/vcard_text.h"

#include "base/charsets.h"
#include "base/line_source.h"
#include "base/report_reasons.h"
#include "base/windows1252.h"

#include <algorithm>
#include <utility>

namespace {

// A table, as this runs for every byte of every property name.
struct NameChars {
    bool Is[256] = {};
    constexpr NameChars()
    {
        for (int c = 0; c < 256; ++c)
            Is[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                || c == '.' || c == '_';
    }
};

bool IsNameChar(char c)
{
    static constexpr NameChars nameChars;
    // char may be signed, and a byte above 127 would then give a negative index.
    return nameChars.Is[static_cast<unsigned char>(c)];
}

// Encodings that a vCard 2.1 writes as a bare parameter.
bool IsBareEncoding(std::string_view upper)
{
    // The comparison minds case, so text has to come in upper case.
    return upper == "QUOTED-PRINTABLE" || upper == "BASE64" || upper == "8BIT" || upper == "7BIT";
}

// text in upper case written over to; a card's properties come in the same order card after
// card, so the name is mostly there already.
void AssignUpper(std::string& to, std::string_view text)
{
    const bool same = to.size() == text.size()
        && std::equal(
            text.begin(), text.end(), to.begin(), [](char a, char b) { return UpperAscii(a) == b; });
    if (same)
        return;
    to.assign(text);
    for (char& c : to)
        c = UpperAscii(c);
}

// Written over what q held, so that its strings are not made again for every property.
void TakeParameter(std::string_view text, VCardParameter& q)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        const std::string upper = UpperCase(Trim(text));
        q.Name.assign(IsBareEncoding(upper) ? "ENCODING" : "TYPE");
        q.Value.assign(Trim(text));
        q.Quoted = false;
        return;
    }
    std::string_view value = Trim(text.substr(equals + 1));
    // One quoted value loses its quotes; a list of quoted values ("a","b") keeps them.
    q.Quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"'
        && value.find('"', 1) == value.size() - 1;
    if (q.Quoted)
        value = value.substr(1, value.size() - 2);
    AssignUpper(q.Name, Trim(text.substr(0, equals)));
    if (q.Value != value)
        q.Value.assign(value);
}

// "group.NAME;PARAM=value;BARE:value" into a property (names upper case, value as written),
// written over what p held; false when the line is no property.
bool ParseContentLine(std::string_view line, VCardProperty& p)
{
    std::size_t i = 0;
    std::size_t dot = std::string_view::npos; // the last "." of the name
    for (; i < line.size() && IsNameChar(line[i]); ++i) {
        if (line[i] == '.')
            dot = i;
    }
    if (i == 0 || i == line.size() || (line[i] != ':' && line[i] != ';'))
        return false;
    const std::string_view name = line.substr(0, i);
    AssignUpper(p.Name, dot == std::string_view::npos ? name : name.substr(dot + 1));
    if (dot == std::string_view::npos)
        p.Group.clear();
    else
        p.Group.assign(name.substr(0, dot));
    if (p.Name.empty())
        return false;
    std::size_t parameters = 0;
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
            return false;
        if (end > start) {
            if (parameters == p.Parameters.size())
                p.Parameters.emplace_back();
            TakeParameter(line.substr(start, end - start), p.Parameters[parameters++]);
        }
        i = end;
    }
    p.Parameters.resize(parameters);
    p.Value.assign(line.substr(i + 1));
    return true;
}

// A property's value after quoted-printable and CHARSET are undone, as UTF-8: the bytes of the
// value first, then its charset, so that a byte of a two-byte character is never taken for "\"
// or ";" (values are split and unescaped later). False for a charset the C library does not know:
// its value is read as UTF-8 or Windows-1252.
bool DecodeValue(VCardProperty& p, CharsetDecoder& charsets, std::string& room)
{
    // Without an encoding or a character set a value in UTF-8 stays as it is.
    const bool plain = std::none_of(p.Parameters.begin(), p.Parameters.end(), [](const VCardParameter& q) {
        return q.Name == std::string_view("ENCODING") || q.Name == std::string_view("CHARSET");
    });
    if ((plain && IsValidUtf8(p.Value)) || p.IsBinary())
        return true;
    if (EqualsNoCase(p.Parameter("ENCODING"), "QUOTED-PRINTABLE"))
        p.Value = DecodeQuotedPrintable(p.Value);
    const std::string_view charset = Trim(p.Parameter("CHARSET"));
    const bool named = !charset.empty() && !EqualsNoCase(charset, "UTF-8");
    const bool known = named && charsets.ToUtf8(charset, p.Value, room);
    if (known)
        p.Value.swap(room);
    else if (!IsValidUtf8(p.Value))
        p.Value = Utf8FromWindows1252(p.Value);
    std::erase_if(
        p.Parameters, [](const VCardParameter& q) { return q.Name == "ENCODING" || q.Name == "CHARSET"; });
    return known || !named;
}

bool IsBeginCard(std::string_view text)
{
    return !text.empty() && (text[0] | 0x20) == 'b' && EqualsNoCase(Trim(text), "BEGIN:VCARD");
}

bool IsEndCard(std::string_view text)
{
    return !text.empty() && (text[0] | 0x20) == 'e' && EqualsNoCase(Trim(text), "END:VCARD");
}

// Enough for any card a person keeps; past them a card from a broken or hostile file would hold
// the memory of the whole file.
constexpr std::size_t MaxDepth = 8;
constexpr std::size_t MaxProperties = 4096;
// A card's report lines; those after are counted by reason.
constexpr std::size_t MaxFaults = 20;

class CardCollector {
public:
    using Taker = std::function<void(const VCard&, std::size_t)>;

    CardCollector(const Taker& take, std::vector<ReportLine>& report)
        : take_(take)
        , report_(report)
    {
    }

    void Take(const LogicalLine& line)
    {
        end_ = line.End;
        if (Trim(line.Text).empty())
            return;
        const bool property = depth_ > 0 && !IsBeginCard(line.Text) && !IsEndCard(line.Text);
        if (!property)
            afterProperty_ = false;
        if (IsBeginCard(line.Text) && depth_ < MaxDepth) {
            Begin(line.Line);
        } else if (depth_ == 0) {
            if (!strayReported_)
                report_.push_back({ line.Line, "testo fuori da una scheda vCard, ignorato" });
            strayReported_ = true;
        } else if (IsEndCard(line.Text)) {
            End();
        } else {
            TakeProperty(line);
        }
    }

    // A card still open at the end is taken as far as it goes.
    std::size_t Finish()
    {
        while (depth_ > 0) {
            Fault(Current(), Current().Card.Line, "scheda senza END:VCARD, letta fino alla fine");
            Current().Card.PassedOver = true;
            End();
        }
        return found_;
    }

private:
    struct OpenCard {
        VCard Card;
        std::size_t Used = 0; // properties; those after are room kept from a card before
        std::vector<ReasonCount> FaultsLeftOut; // past MaxFaults
        std::size_t LastFault = 0;
    };

    static void Fault(OpenCard& card, std::size_t line, std::string_view reason)
    {
        if (card.Card.Faults.size() < MaxFaults) {
            card.Card.Faults.push_back({ line, std::string(reason) });
            return;
        }
        card.LastFault = line;
        auto found = std::find_if(card.FaultsLeftOut.begin(), card.FaultsLeftOut.end(),
            [&](const ReasonCount& r) { return r.Reason == reason; });
        if (found == card.FaultsLeftOut.end())
            found = card.FaultsLeftOut.insert(found, { std::string(reason), 0 });
        ++found->Count;
    }

    OpenCard& Current() { return open_[depth_ - 1]; }

    void Begin(std::size_t line)
    {
        if (depth_ == open_.size())
            open_.emplace_back();
        OpenCard& card = open_[depth_++];
        card.Used = 0;
        card.Card.Line = line;
        card.Card.Faults.clear();
        card.FaultsLeftOut.clear();
        card.Card.PassedOver = false;
        strayReported_ = false;
        ++found_;
    }

    void End()
    {
        OpenCard& card = Current();
        card.Card.Properties.resize(card.Used);
        for (const ReasonCount& reason : card.FaultsLeftOut)
            card.Card.Faults.push_back({ card.LastFault, LinesLeftOut(reason.Count, reason.Reason) });
        take_(card.Card, end_);
        --depth_;
    }

    void TakeProperty(const LogicalLine& line)
    {
        OpenCard& card = Current();
        if (card.Used == MaxProperties) {
            Fault(card, line.Line, "troppe proprietà nella scheda, lasciata fuori");
            card.Card.PassedOver = true;
            return;
        }
        // The properties of the card before are written over, so that their strings are not
        // made again for every card.
        if (card.Used == card.Card.Properties.size())
            card.Card.Properties.emplace_back();
        VCardProperty& property = card.Card.Properties[card.Used];
        if (!ParseContentLine(line.Text, property)) {
            Fault(card, line.Line, "riga che non è una proprietà vCard, ignorata");
            card.Card.PassedOver = true;
            if (std::exchange(afterProperty_, false))
                DropContinuationMark(card.Card.Properties[card.Used - 1].Value);
            return;
        }
        property.Line = line.Line;
        if (!DecodeValue(property, charsets_, room_))
            Fault(card, line.Line, "set di caratteri sconosciuto, testo letto come UTF-8 o Windows-1252");
        ++card.Used;
        afterProperty_ = true;
    }

    // Some phones go on with a value on the next line after a lone "\", unfolded: that line is
    // passed over, and the mark that pointed to it goes too.
    static void DropContinuationMark(std::string& value)
    {
        const std::size_t text = value.find_last_not_of('\\');
        const std::size_t marks = value.size() - (text == std::string::npos ? 0 : text + 1);
        if (marks % 2 == 1)
            value.pop_back();
    }

    const Taker& take_;
    std::vector<ReportLine>& report_;
    std::vector<OpenCard> open_; // the cards open, the innermost last; room kept past depth_
    std::size_t depth_ = 0;
    std::size_t found_ = 0;
    std::size_t end_ = 0; // offset after the last line taken
    bool strayReported_ = false;
    bool afterProperty_ = false; // the line before was a property of the card open
    CharsetDecoder charsets_;
    std::string room_;
};

void AppendProperty(std::string& out, const VCardProperty& p)
{
    // The position returned here is needed again by AppendPropertyValue, so the parameters have to
    // be appended between the two calls.
    const std::size_t start = AppendPropertyHead(out, p.Group, p.Name);
    for (const VCardParameter& q : p.Parameters)
        AppendParameter(out, q.Name, q.Value);
    AppendPropertyValue(out, start, p.Value);
}

} // namespace

// The first match counts. The view points into the property and is void once its parameters
// change.
std::string_view VCardProperty::Parameter(std::string_view name) const
{
    for (const VCardParameter& q : Parameters) {
        if (q.Name == name)
            return q.Value;
    }
    return {};
}

bool VCardProperty::HasType(std::string_view type) const
{
    for (const VCardParameter& q : Parameters) {
        if (q.Name != "TYPE")
            continue;
        std::string_view rest = q.Value;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            if (EqualsNoCase(Trim(rest.substr(0, comma)), type))
                return true;
            // Steps past the comma, or to the end after the last item: "HOME,WORK" is compared as
            // "HOME" and then as "WORK".
            rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
        }
    }
    return false;
}

bool VCardProperty::IsBinary() const
{
    const std::string_view encoding = Parameter("ENCODING");
    return EqualsNoCase(encoding, "BASE64") || EqualsNoCase(encoding, "B")
        || (Value.starts_with("data:") && Value.find(";base64,") != std::string::npos);
}

VCardProperty* VCard::Find(std::string_view name)
{
    for (VCardProperty& p : Properties) {
        if (p.Name == name)
            return &p;
    }
    return nullptr;
}

const VCardProperty* VCard::Find(std::string_view name) const
{
    // The other overload changes nothing, so the cast merely lets both share one loop.
    return const_cast<VCard*>(this)->Find(name);
}

std::string_view VCard::Version() const
{
    const VCardProperty* version = Find("VERSION");
    return version ? Trim(version->Value) : std::string_view("3.0");
}

std::vector<VCard> ParseVCards(std::string_view text, std::vector<ReportLine>& report)
{
    std::vector<VCard> cards;
    // The copy is needed, as the collector writes the next card over this one.
    ForEachVCard(text, report, [&](const VCard& card, std::size_t) { cards.push_back(card); });
    return cards;
}

std::size_t ForEachVCard(LineSource& lines, std::vector<ReportLine>& report,
    const std::function<void(const VCard& card, std::size_t endOffset)>& take)
{
    CardCollector collector(take, report);
    ForEachLogicalLine(lines, [&](const LogicalLine& line) { collector.Take(line); });
    return collector.Finish();
}

std::size_t ForEachVCard(std::string_view text, std::vector<ReportLine>& report,
    const std::function<void(const VCard& card, std::size_t endOffset)>& take)
{
    TextLineSource lines(text);
    return ForEachVCard(lines, report, take);
}

// Writes just the properties the card holds; no VERSION is added when there is none.
void AppendVCard(std::string& out, const VCard& card)
{
    out += "BEGIN:VCARD\r\n";
    for (const VCardProperty& p : card.Properties)
        AppendProperty(out, p);
    out += "END:VCARD\r\n";
}

std::string SerializeVCard(const VCard& card)
{
    std::string out;
    AppendVCard(out, card);
    return out;
}
