#include "vcard/vcard_writer.h"

#include "vcard/card_fields.h"
#include "vcard/vcard_text.h"

#include "base/extra_fields.h"
#include "base/windows1252.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

bool ContainsNoCase(std::string_view text, std::string_view word)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [&](char a, char b) {
        return lower(a) == lower(b);
    }) != text.end();
}

bool LooksLikeMail(std::string_view value)
{
    return value.find('@') != std::string_view::npos && value.find(' ') == std::string_view::npos;
}

bool LooksLikeNumber(std::string_view value)
{
    const auto digits
        = std::count_if(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits >= 3 && value.find_first_not_of("0123456789 +-/().") == std::string_view::npos;
}

bool IsDate(std::string_view value)
{
    return !value.empty() && value.find_first_not_of("0123456789-") == std::string_view::npos;
}

// Where a card's properties go: into a VCard, or straight into text (an export of many cards).
// The value is appended to the string Begin returns; End closes the property.
class PropertySink {
public:
    virtual ~PropertySink() = default;
    // At most one parameter; an empty parameter name is none.
    virtual std::string& Begin(std::string_view group, std::string_view name, std::string_view parameter = {},
        std::string_view parameterValue = {})
        = 0;
    virtual void End() = 0;
};

class CardSink : public PropertySink {
public:
    CardSink() { card_.Properties.reserve(16); }
    std::string& Begin(std::string_view group, std::string_view name, std::string_view parameter,
        std::string_view parameterValue) override
    {
        VCardProperty& p = card_.Properties.emplace_back();
        p.Group = group;
        p.Name = name;
        if (!parameter.empty())
            p.Parameters.push_back({ std::string(parameter), std::string(parameterValue) });
        return p.Value;
    }
    void End() override { }
    VCard Take() { return std::move(card_); }

private:
    VCard card_;
};

class TextSink : public PropertySink {
public:
    explicit TextSink(std::string& out)
        : out_(out)
    {
    }
    std::string& Begin(std::string_view group, std::string_view name, std::string_view parameter,
        std::string_view parameterValue) override
    {
        start_ = AppendPropertyHead(out_, group, name);
        if (!parameter.empty())
            AppendParameter(out_, parameter, parameterValue);
        out_ += ':';
        return out_;
    }
    void End() override { EndPropertyLine(out_, start_); }

private:
    std::string& out_;
    std::size_t start_ = 0;
};

// Texts come as the record holds them (Windows-1252) and go out as UTF-8.
class CardBuilder {
public:
    CardBuilder(PropertySink& sink, VCardVersion version)
        : sink_(sink)
        , version_(version)
    {
    }

    void AddAscii(std::string_view name, std::string_view value, std::string_view group = {})
    {
        sink_.Begin(group, name) += value;
        sink_.End();
    }
    // One escaped text, or prefix, the text and suffix as a structured value.
    void AddText(std::string_view name, std::string_view text, std::string_view group = {},
        std::string_view prefix = {}, std::string_view suffix = {})
    {
        std::string& out = sink_.Begin(group, name);
        out += prefix;
        AppendEscapedFromWindows1252(out, text);
        out += suffix;
        sink_.End();
    }
    void AddTel(std::string_view type, std::string_view number, std::string_view group = {})
    {
        AppendEscapedFromWindows1252(sink_.Begin(group, "TEL", "TYPE", type), number);
        sink_.End();
    }
    void AddMail(std::string_view mail, std::string_view group = {})
    {
        if (version_ == VCardVersion::V3)
            AppendEscapedFromWindows1252(sink_.Begin(group, "EMAIL", "TYPE", "internet"), mail);
        else
            AppendEscapedFromWindows1252(sink_.Begin(group, "EMAIL"), mail);
        sink_.End();
    }
    void AddFormattedName(const BookRecord& r);
    void AddName(const BookRecord& r)
    {
        std::string& out = sink_.Begin({}, "N");
        AppendEscapedFromWindows1252(out, r.Surname.View());
        out += ';';
        AppendEscapedFromWindows1252(out, r.FirstName.View());
        out += ";;;";
        sink_.End();
    }
    void AddExtra(std::size_t slot, std::string_view caption, std::string_view value);

private:
    PropertySink& sink_;
    VCardVersion version_;
};

// "first name surname"; a contact without names is called by its mail or a number.
void CardBuilder::AddFormattedName(const BookRecord& r)
{
    std::string& out = sink_.Begin({}, "FN");
    const std::string_view first = r.FirstName.View();
    const std::string_view surname = r.Surname.View();
    if (!Trim(first).empty() || !Trim(surname).empty()) {
        AppendEscapedFromWindows1252(out, first);
        if (!first.empty() && !surname.empty())
            out += ' ';
        AppendEscapedFromWindows1252(out, surname);
        return sink_.End();
    }
    for (std::string_view other : { r.Mail.View(), r.Phone.View(), r.Mobile.View(), r.Fax.View() }) {
        if (!Trim(other).empty()) {
            AppendEscapedFromWindows1252(out, other);
            return sink_.End();
        }
    }
    out += '-';
    sink_.End();
}

// caption and value are Windows-1252: the kind is found from their ASCII letters alone.
void CardBuilder::AddExtra(std::size_t slot, std::string_view caption, std::string_view value)
{
    std::string group(OwnGroupPrefix); // short enough to need no heap
    group += static_cast<char>('1' + slot);
    AddText(CaptionProperty, caption, group);
    if (value.empty())
        return;
    switch (KindOfExtraField(caption, value)) {
    case ExtraKind::Phone:
        return AddTel("voice", value, group);
    case ExtraKind::Mobile:
        return AddTel("cell", value, group);
    case ExtraKind::Fax:
        return AddTel("fax", value, group);
    case ExtraKind::Mail:
        return AddMail(value, group);
    case ExtraKind::Address:
        return AddText("ADR", value, group, ";;", ";;;;");
    case ExtraKind::Company:
        return AddText("ORG", value, group);
    case ExtraKind::Web:
        AppendUtf8FromWindows1252(sink_.Begin(group, "URL"), value);
        return sink_.End();
    case ExtraKind::Birthday:
        if (version_ == VCardVersion::V4 && !IsDate(value)) {
            AppendEscapedFromWindows1252(sink_.Begin(group, "BDAY", "VALUE", "text"), value);
            return sink_.End();
        }
        return AddText("BDAY", value, group);
    case ExtraKind::Note: {
        std::string& out = sink_.Begin(group, "NOTE");
        if (!caption.empty()) {
            AppendEscapedFromWindows1252(out, caption);
            out += ": ";
        }
        AppendEscapedFromWindows1252(out, value);
        return sink_.End();
    }
    }
}

} // namespace

ExtraKind KindOfExtraField(std::string_view caption, std::string_view value)
{
    if (EqualsNoCase(caption, AddressCaption))
        return ExtraKind::Address;
    if (EqualsNoCase(caption, CompanyCaption))
        return ExtraKind::Company;
    if (EqualsNoCase(caption, BirthdayCaption))
        return ExtraKind::Birthday;
    if (EqualsNoCase(caption, WebCaption))
        return ExtraKind::Web;
    if (ContainsNoCase(caption, "fax"))
        return ExtraKind::Fax;
    if (ContainsNoCase(caption, "cell") || ContainsNoCase(caption, "mobil"))
        return ExtraKind::Mobile;
    if (ContainsNoCase(caption, "tel") || ContainsNoCase(caption, "phone"))
        return ExtraKind::Phone;
    if (ContainsNoCase(caption, "mail") || LooksLikeMail(value))
        return ExtraKind::Mail;
    return LooksLikeNumber(value) ? ExtraKind::Phone : ExtraKind::Note;
}

std::string ContactUidPrefix(std::string_view bookFileName)
{
    std::string prefix = "quibro-";
    for (char c : bookFileName) {
        const auto b = static_cast<unsigned char>(c);
        prefix += HexDigits[b >> 4];
        prefix += HexDigits[b & 15];
    }
    return prefix + "-";
}

std::string ContactUid(std::string_view bookFileName, std::uint16_t recordNo)
{
    return ContactUidPrefix(bookFileName) + std::to_string(recordNo);
}

namespace {

void BuildCard(PropertySink& sink, const BookRecord& record, const std::array<std::string, 8>& groupNames,
    std::string_view uid, VCardVersion version)
{
    CardBuilder card(sink, version);
    card.AddAscii("VERSION", version == VCardVersion::V4 ? "4.0" : "3.0");
    card.AddAscii("UID", uid);
    card.AddFormattedName(record);
    card.AddName(record);
    if (record.Phone.Length > 0)
        card.AddTel("voice", record.Phone.View());
    if (record.Mobile.Length > 0)
        card.AddTel("cell", record.Mobile.View());
    if (record.Fax.Length > 0)
        card.AddTel("fax", record.Fax.View());
    if (record.Mail.Length > 0)
        card.AddMail(record.Mail.View());
    const int group = record.Group;
    const std::string_view category = group >= TrashGroup ? TrashCategory
        : group >= 0                                      ? Trim(groupNames[group])
                                                          : std::string_view();
    if (!category.empty())
        card.AddText("CATEGORIES", category);
    char number[8];
    const auto written = std::to_chars(number, number + sizeof number, group);
    card.AddAscii(GroupProperty, std::string_view(number, static_cast<std::size_t>(written.ptr - number)));
    const ExtraFieldItems captions = CaptionItems(record.PackedCaptions.View());
    const ExtraFieldItems values = ValueItems(record.PackedValues.View());
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        if (captions[i] != FormCaptions[i] || !values[i].empty())
            card.AddExtra(i, captions[i], values[i]);
    }
}

} // namespace

VCard CardFromRecord(const BookRecord& record, const std::array<std::string, 8>& groupNames,
    std::string_view uid, VCardVersion version)
{
    CardSink sink;
    BuildCard(sink, record, groupNames, uid, version);
    return sink.Take();
}

void AppendVCardOfRecord(std::string& out, const BookRecord& record,
    const std::array<std::string, 8>& groupNames, std::string_view uid, VCardVersion version)
{
    out += "BEGIN:VCARD\r\n";
    TextSink sink(out);
    BuildCard(sink, record, groupNames, uid, version);
    out += "END:VCARD\r\n";
}

std::string WriteVCard(const BookRecord& record, const std::array<std::string, 8>& groupNames,
    std::string_view uid, VCardVersion version)
{
    std::string out;
    AppendVCardOfRecord(out, record, groupNames, uid, version);
    return out;
}
