#include "vcard/vcard_writer.h"

#include "vcard/card_dates.h"
#include "vcard/card_fields.h"
#include "vcard/vcard_text.h"

#include "base/extra_fields.h"
#include "base/windows1252.h"
#include "store/header.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// Looks at the characters only, not at the calendar: "1980-05-12" and "--0512" pass, "12 maggio"
// does not.
bool IsDate(std::string_view value)
{
    return !value.empty() && value.find_first_not_of("0123456789-") == std::string_view::npos;
}

// Where a card's properties go: into a VCard, or straight into text (an export of many cards).
// A property is Begin, its parameters, then its value appended to the string Value returns, and
// End.
class PropertySink {
public:
    virtual ~PropertySink() = default;
    virtual void Begin(std::string_view group, std::string_view name) = 0;
    virtual void Parameter(std::string_view name, std::string_view value) = 0;
    virtual std::string& Value() = 0;
    virtual void End() = 0;
};

class CardSink : public PropertySink {
public:
    CardSink() { card_.Properties.reserve(16); }
    void Begin(std::string_view group, std::string_view name) override
    {
        VCardProperty& p = card_.Properties.emplace_back();
        p.Group = group;
        p.Name = name;
    }
    void Parameter(std::string_view name, std::string_view value) override
    {
        card_.Properties.back().Parameters.push_back({ std::string(name), std::string(value) });
    }
    std::string& Value() override { return card_.Properties.back().Value; }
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
    void Begin(std::string_view group, std::string_view name) override
    {
        start_ = AppendPropertyHead(out_, group, name);
    }
    void Parameter(std::string_view name, std::string_view value) override
    {
        AppendParameter(out_, name, value);
    }
    std::string& Value() override
    {
        out_ += ':';
        return out_;
    }
    void End() override { EndPropertyLine(out_, start_); }

private:
    std::string& out_;
    std::size_t start_ = 0;
};

// A caption as a parameter value (UTF-8): a double quote and a caret as RFC 6868 writes them.
std::string CaptionParameter(std::string_view caption)
{
    std::string utf8;
    for (const char c : caption) {
        if (c == '^')
            utf8 += "^^";
        else if (c == '"')
            utf8 += "^'";
        else
            utf8 += c;
    }
    return Utf8FromWindows1252(utf8);
}

// Texts come as the record holds them (Windows-1252) and go out as UTF-8. An extra field's
// property carries its slot ("X-QUIBRO-SLOT=3") and caption as parameters, never a property
// group, which some readers keep aside unseen.
class CardBuilder {
public:
    CardBuilder(PropertySink& sink, VCardVersion version)
        : sink_(sink)
        , version_(version)
    {
    }

    void AddAscii(std::string_view name, std::string_view value, std::string_view group = {})
    {
        sink_.Begin(group, name);
        sink_.Value() += value;
        sink_.End();
    }
    void AddText(std::string_view name, std::string_view text, std::string_view group = {})
    {
        sink_.Begin(group, name);
        AppendEscapedFromWindows1252(sink_.Value(), text);
        sink_.End();
    }
    void AddTel(std::string_view type, std::string_view number)
    {
        sink_.Begin({}, "TEL");
        sink_.Parameter("TYPE", type);
        Value(number);
    }
    void AddMail(std::string_view mail)
    {
        sink_.Begin({}, "EMAIL");
        if (version_ == VCardVersion::V3)
            sink_.Parameter("TYPE", "internet");
        Value(mail);
    }
    void AddFormattedName(const BookRecord& r);
    void AddName(const BookRecord& r)
    {
        sink_.Begin({}, "N");
        std::string& out = sink_.Value();
        AppendEscapedFromWindows1252(out, r.Surname.View());
        out += ';';
        AppendEscapedFromWindows1252(out, r.FirstName.View());
        out += ";;;";
        sink_.End();
    }
    void AddExtra(std::size_t slot, std::string_view caption, std::string_view value);
    // The one NOTE of the card: the "Note" field's text alone, then each other note as
    // "Caption: text", a line each.
    void AddNotes();

private:
    void Value(std::string_view text)
    {
        AppendEscapedFromWindows1252(sink_.Value(), text);
        sink_.End();
    }
    // The property of an extra field, its slot and caption given; the value follows.
    void BeginExtra(
        std::string_view name, std::size_t slot, std::string_view caption, std::string_view type = {})
    {
        sink_.Begin({}, name);
        if (!type.empty())
            sink_.Parameter("TYPE", type);
        const char number = static_cast<char>('1' + slot);
        sink_.Parameter(SlotParameter, { &number, 1 });
        sink_.Parameter(CaptionParameterName, CaptionParameter(caption));
    }
    void AddBirthday(std::size_t slot, std::string_view caption, std::string_view value);

    struct NoteLine {
        std::size_t Slot;
        std::string_view Caption, Text;
    };

    PropertySink& sink_;
    VCardVersion version_;
    std::vector<NoteLine> notes_;
};

// "first name surname"; a contact without names is called by its mail or a number.
void CardBuilder::AddFormattedName(const BookRecord& r)
{
    sink_.Begin({}, "FN");
    std::string& out = sink_.Value();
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

// A day, month and year the Italian way as an ISO date (4.0: its basic form), the text as typed
// in a parameter so that it comes back as it was; anything else as text.
void CardBuilder::AddBirthday(std::size_t slot, std::string_view caption, std::string_view value)
{
    const std::optional<std::string> iso = IsoDateOfItalian(value);
    const bool date = iso || IsDate(value);
    BeginExtra("BDAY", slot, caption);
    if (!date && version_ == VCardVersion::V4)
        sink_.Parameter("VALUE", "text");
    if (iso)
        sink_.Parameter(TextParameter, Utf8FromWindows1252(value));
    std::string written = iso.value_or(std::string(value));
    if (iso && version_ == VCardVersion::V4)
        std::erase(written, '-');
    Value(written);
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
        BeginExtra("TEL", slot, caption, "voice");
        return Value(value);
    case ExtraKind::Mobile:
        BeginExtra("TEL", slot, caption, "cell");
        return Value(value);
    case ExtraKind::Fax:
        BeginExtra("TEL", slot, caption, "fax");
        return Value(value);
    case ExtraKind::Mail:
        BeginExtra("EMAIL", slot, caption, version_ == VCardVersion::V3 ? "internet" : "");
        return Value(value);
    case ExtraKind::Address: {
        BeginExtra("ADR", slot, caption);
        std::string& out = sink_.Value();
        out += ";;";
        AppendEscapedFromWindows1252(out, value);
        out += ";;;;";
        return sink_.End();
    }
    case ExtraKind::Company:
        BeginExtra("ORG", slot, caption);
        return Value(value);
    case ExtraKind::Web:
        BeginExtra("URL", slot, caption);
        AppendUtf8FromWindows1252(sink_.Value(), value);
        return sink_.End();
    case ExtraKind::Birthday:
        return AddBirthday(slot, caption, value);
    case ExtraKind::Note:
        notes_.push_back({ slot, caption, value });
    }
}

void CardBuilder::AddNotes()
{
    if (notes_.empty())
        return;
    // The first field captioned "Note" leads, without its caption.
    const auto lead = std::find_if(
        notes_.begin(), notes_.end(), [](const NoteLine& n) { return EqualsNoCase(n.Caption, NoteCaption); });
    if (lead != notes_.end())
        std::rotate(notes_.begin(), lead, lead + 1);
    // The captions too, so that a program that drops our X- properties cannot lose them.
    std::string slots;
    std::string captions;
    for (const NoteLine& n : notes_) {
        if (!slots.empty()) {
            slots += ',';
            captions += ',';
        }
        slots += static_cast<char>('1' + n.Slot);
        captions += '"' + CaptionParameter(n.Caption) + '"';
    }
    sink_.Begin({}, "NOTE");
    sink_.Parameter(SlotParameter, slots);
    sink_.Parameter(CaptionParameterName, captions);
    std::string& out = sink_.Value();
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        if (i > 0)
            out += "\\n";
        if (i > 0 || lead == notes_.end()) {
            AppendEscapedFromWindows1252(out, notes_[i].Caption);
            out += ": ";
        }
        AppendEscapedFromWindows1252(out, notes_[i].Text);
    }
    sink_.End();
    notes_.clear();
}

} // namespace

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
    const int group = record.Group;
    const std::string_view named = group >= TrashGroup ? TrashCategory
        : group >= 0                                   ? Trim(groupNames[group])
                                                       : std::string_view();
    // A group never named has only its default name, which the user never typed.
    const std::string_view category = named == DefaultGroupName(group) ? std::string_view() : named;
    char number[8];
    const auto written = std::to_chars(number, number + sizeof number, group);
    const std::string_view groupNumber(number, static_cast<std::size_t>(written.ptr - number));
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
    if (!category.empty())
        card.AddText("CATEGORIES", category);
    card.AddAscii(GroupProperty, groupNumber);
    const ExtraFieldItems captions = CaptionItems(record.PackedCaptions.View());
    const ExtraFieldItems values = ValueItems(record.PackedValues.View());
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        if (captions[i] != FormCaptions[i] || !values[i].empty())
            card.AddExtra(i, captions[i], values[i]);
    }
    card.AddNotes();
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
