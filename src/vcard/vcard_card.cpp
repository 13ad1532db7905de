#include "vcard_card.h"

#include "vcard_text.h"

#include "store/windows1252.h"

namespace {

constexpr std::size_t FoldOctets = 75;

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A property's value after quoted-printable and CHARSET are undone, as UTF-8.
void DecodeValue(VCardProperty& p)
{
    if (p.IsBinary())
        return;
    std::string bytes = EqualsNoCase(p.Parameter("ENCODING"), "QUOTED-PRINTABLE") ? DecodeQuotedPrintable(p.Value)
                                                                                    : std::move(p.Value);
    const std::string_view charset = p.Parameter("CHARSET");
    const bool utf8 = charset.empty() || EqualsNoCase(charset, "UTF-8");
    p.Value = utf8 && IsValidUtf8(bytes) ? std::move(bytes) : Utf8FromWindows1252(bytes);
    std::erase_if(p.Parameters, [](const VCardParameter& q) { return q.Name == "ENCODING" || q.Name == "CHARSET"; });
}

class CardCollector {
public:
    using Taker = std::function<void(const VCard&, std::size_t)>;

    CardCollector(const Taker& take, std::vector<ReportLine>& report) : take_(take), report_(report) {}

    void Take(const LogicalLine& line)
    {
        if (Trim(line.Text).empty())
            return;
        if (!inCard_) {
            if (IsBeginCard(line.Text))
                Begin(line.Line);
            else if (!strayReported_) {
                report_.push_back({line.Line, "testo fuori da una scheda vCard, ignorato"});
                strayReported_ = true;
            }
            return;
        }
        if (IsBeginCard(line.Text)) {
            Unfinished();
            Begin(line.Line);
        } else if (IsEndCard(line.Text)) {
            if (fault_.Reason.empty())
                take_(card_, line.End);
            else
                report_.push_back(fault_);
            inCard_ = false;
        } else if (fault_.Reason.empty()) {
            auto property = ParseContentLine(line.Text);
            if (!property) {
                fault_ = {line.Line, "riga che non è una proprietà vCard, scheda saltata"};
                return;
            }
            property->Line = line.Line;
            DecodeValue(*property);
            card_.Properties.push_back(std::move(*property));
        }
    }

    void Finish()
    {
        if (inCard_)
            Unfinished();
    }

private:
    static bool IsBeginCard(std::string_view text) { return EqualsNoCase(Trim(text), "BEGIN:VCARD"); }
    static bool IsEndCard(std::string_view text) { return EqualsNoCase(Trim(text), "END:VCARD"); }

    void Begin(std::size_t line)
    {
        card_.Properties.clear();
        card_.Line = line;
        fault_ = {};
        inCard_ = true;
        strayReported_ = false;
    }
    void Unfinished()
    {
        report_.push_back({card_.Line, "scheda senza END:VCARD, saltata"});
        inCard_ = false;
    }

    const Taker& take_;
    std::vector<ReportLine>& report_;
    VCard card_;
    ReportLine fault_;
    bool inCard_ = false;
    bool strayReported_ = false;
};

void AppendFolded(std::string& out, std::string_view line)
{
    std::size_t room = FoldOctets;
    while (line.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && IsContinuationByte(line[cut]))
            --cut;
        out += line.substr(0, cut);
        out += "\r\n ";
        line.remove_prefix(cut);
        room = FoldOctets - 1;
    }
    out += line;
    out += "\r\n";
}

bool NeedsQuotes(std::string_view value)
{
    return value.find_first_of(":;,") != std::string_view::npos;
}

void AppendProperty(std::string& out, std::string& line, const VCardProperty& p)
{
    line.clear();
    if (!p.Group.empty()) {
        line += p.Group;
        line += '.';
    }
    line += p.Name;
    for (const VCardParameter& q : p.Parameters) {
        line += ';';
        line += q.Name;
        line += '=';
        const bool quoted = NeedsQuotes(q.Value);
        if (quoted)
            line += '"';
        line += q.Value;
        if (quoted)
            line += '"';
    }
    line += ':';
    line += p.Value;
    AppendFolded(out, line);
}

} // namespace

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
            rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
        }
    }
    return false;
}

bool VCardProperty::IsBinary() const
{
    const std::string_view encoding = Parameter("ENCODING");
    return EqualsNoCase(encoding, "BASE64") || EqualsNoCase(encoding, "B") ||
           (Value.starts_with("data:") && Value.find(";base64,") != std::string::npos);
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
    ForEachVCard(text, report, [&](const VCard& card, std::size_t) { cards.push_back(card); });
    return cards;
}

void ForEachVCard(std::string_view text, std::vector<ReportLine>& report,
                  const std::function<void(const VCard& card, std::size_t endOffset)>& take)
{
    CardCollector collector(take, report);
    ForEachLogicalLine(text, [&](const LogicalLine& line) { collector.Take(line); });
    collector.Finish();
}

void AppendVCard(std::string& out, const VCard& card)
{
    out += "BEGIN:VCARD\r\n";
    std::string line;
    for (const VCardProperty& p : card.Properties)
        AppendProperty(out, line, p);
    out += "END:VCARD\r\n";
}

std::string SerializeVCard(const VCard& card)
{
    std::string out;
    AppendVCard(out, card);
    return out;
}
