/*
 * Turns a book record into a vCard, either as a VCard object or as text appended to a string.
 * BuildCard alone decides which properties go out and in what order; it passes them through a
 * CardBuilder, which knows the differences between the versions, to a PropertySink, which stores
 * or writes them. Record texts are converted from Windows-1252 to UTF-8 and escaped before they
 * reach a sink. Extra fields travel in numbered groups with their captions, from which the card
 * reader puts them back in their slots.
 */
#include "vcard/vcard_writer.h"

#include "vcard/card_fields.h"
#include "vcard/vcard_text.h"

#include "base/extra_fields.h"
#include "base/windows1252.h"

#include <algorithm>

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// Lowers both sides, so the word may be given in any case; only ASCII letters are folded.
bool ContainsNoCase(std::string_view text, std::string_view word)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

bool LooksLikeMail(std::string_view value)
{
    return value.find('@') != std::string_view::npos && value.find(' ') == std::string_view::npos;
}

// Needs three digits and nothing but dialling characters: "02 1234" passes, "12" has too few
// digits and "int. 123" has letters.
bool LooksLikeNumber(std::string_view value)
{
    const auto digits = std::count_if(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits >= 3 && value.find_first_not_of("0123456789 +-/().") == std::string_view::npos;
}

// Looks at the characters only, not at the calendar: "1980-05-12" and "--0512" pass, "12 maggio"
// does not.
bool IsDate(std::string_view value)
{
    return !value.empty() && value.find_first_not_of("0123456789-") == std::string_view::npos;
}

// Where a card's properties go: into a VCard, or straight into text (an export of many cards).
class PropertySink {
public:
    virtual ~PropertySink() = default;
    // At most one parameter; an empty parameter name is none.
    virtual void Add(std::string_view group, std::string_view name, std::string_view value,
                     std::string_view parameter = {}, std::string_view parameterValue = {}) = 0;
};

class CardSink : public PropertySink {
public:
    CardSink() { card_.Properties.reserve(16); }
    // The defaults for the parameter are declared on the base only, so they apply to calls through
    // a PropertySink reference, as CardBuilder makes them.
    void Add(std::string_view group, std::string_view name, std::string_view value, std::string_view parameter,
             std::string_view parameterValue) override
    {
        VCardProperty& p = card_.Properties.emplace_back();
        p.Group = group;
        p.Name = name;
        p.Value = value;
        if (!parameter.empty())
            p.Parameters.push_back({std::string(parameter), std::string(parameterValue)});
    }
    // Moves the card out, so it is called once, after the last Add.
    VCard Take() { return std::move(card_); }

private:
    VCard card_;
};

class TextSink : public PropertySink {
public:
    explicit TextSink(std::string& out) : out_(out) {}
    void Add(std::string_view group, std::string_view name, std::string_view value, std::string_view parameter,
             std::string_view parameterValue) override
    {
        // The start is kept until the value is in place, since folding has to measure the line
        // from its group and name on.
        const std::size_t start = AppendPropertyHead(out_, group, name);
        if (!parameter.empty())
            AppendParameter(out_, parameter, parameterValue);
        AppendPropertyValue(out_, start, value);
    }

private:
    // Not owned: the string must outlive the sink, and what it already holds stays in front.
    std::string& out_;
};

class CardBuilder {
public:
    CardBuilder(PropertySink& sink, VCardVersion version) : sink_(sink), version_(version) {}

    // Takes a value already in its written form; escaping is left to the caller, because
    // structured values and URLs need different treatment.
    void Add(std::string_view name, std::string_view value, std::string_view group = {}) { sink_.Add(group, name, value); }
    void AddTel(std::string_view type, std::string_view number, std::string_view group = {})
    {
        // The escaped text is a temporary that ends with this statement, so a sink has to copy or
        // write the value during the call, as both do.
        sink_.Add(group, "TEL", EscapeText(number), "TYPE", type);
    }
    void AddMail(std::string_view mail, std::string_view group = {})
    {
        if (version_ == VCardVersion::V3)
            sink_.Add(group, "EMAIL", EscapeText(mail), "TYPE", "internet");
        else
            sink_.Add(group, "EMAIL", EscapeText(mail));
    }
    void AddExtra(std::size_t slot, std::string_view caption, std::string_view value);

private:
    PropertySink& sink_;
    VCardVersion version_;
};

// Writes one extra field as a caption and, if there is a value, the property that suits its kind,
// both in the slot's group. The reader finds the slot by that group and the value by its caption,
// so the caption goes out even when the value is empty.
void CardBuilder::AddExtra(std::size_t slot, std::string_view caption, std::string_view value)
{
    // Slot 0 becomes "1". The number is a single character, so slots from 9 on would no longer
    // give a digit.
    const std::string group = std::string(OwnGroupPrefix) + static_cast<char>('1' + slot);
    Add(CaptionProperty, EscapeText(caption), group);
    if (value.empty())
        return;
    switch (KindOfExtraField(caption, value)) {
    case ExtraKind::Phone: return AddTel("voice", value, group);
    case ExtraKind::Mobile: return AddTel("cell", value, group);
    case ExtraKind::Fax: return AddTel("fax", value, group);
    case ExtraKind::Mail: return AddMail(value, group);
    // The text fills the third of the seven ADR components. Semicolons within it are escaped and
    // cannot shift the others, and the reader takes back the same component.
    case ExtraKind::Address: return Add("ADR", ";;" + EscapeText(value) + ";;;;", group);
    case ExtraKind::Company: return Add("ORG", EscapeText(value), group);
    // A URL is not escaped; the reader takes it raw as well.
    case ExtraKind::Web: return Add("URL", value, group);
    case ExtraKind::Birthday:
        // In version 4.0 a birthday that is free text has to be declared as such; version 3.0 gets
        // the value without a parameter.
        if (version_ == VCardVersion::V4 && !IsDate(value))
            return sink_.Add(group, "BDAY", EscapeText(value), "VALUE", "text");
        return Add("BDAY", EscapeText(value), group);
    case ExtraKind::Note:
        // The caption is put in front so that programs that ignore the caption property still show
        // it; our reader removes it again.
        return Add("NOTE", EscapeText(caption.empty() ? std::string(value) : std::string(caption) + ": " + std::string(value)),
                   group);
    }
}

// Most texts are ASCII, which needs no conversion.
std::string Utf8(std::string_view windows1252)
{
    if (std::all_of(windows1252.begin(), windows1252.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(windows1252);
    return Utf8FromWindows1252(windows1252);
}

// "first name surname"; a contact without names is called by its mail or a number.
std::string FormattedName(const std::string& first, const std::string& surname, const BookRecord& r)
{
    // The space goes in only between two names: "Mario" and "Rossi" give "Mario Rossi", a single
    // name stands alone.
    std::string name = first.empty() || surname.empty() ? first + surname : first + " " + surname;
    for (std::string_view other : {r.Mail.View(), r.Phone.View(), r.Mobile.View(), r.Fax.View()}) {
        // Checked before each substitute, so the first one that is not blank is kept. A name made
        // only of blanks counts as none.
        if (!Trim(name).empty())
            break;
        name = Utf8(other);
    }
    // FN is mandatory in a vCard, so a contact with nothing to show still gets a character.
    return Trim(name).empty() ? "-" : name;
}

std::string TrimmedUtf8(std::string_view windows1252)
{
    // Trim returns a view of the temporary, which is copied before the statement ends and the
    // temporary goes.
    return std::string(Trim(Utf8(windows1252)));
}

} // namespace

// The order of the tests decides. The fixed captions have to match whole and come first, then
// words inside the caption, and the value last: "Telefono cellulare" is Mobile because "cell" is
// tried before "tel", and "Tel/Fax" is Fax.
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
    // With a caption that says nothing, such as "Casa", "02 1234567" becomes a phone and "vista
    // mare" a note.
    return LooksLikeNumber(value) ? ExtraKind::Phone : ExtraKind::Note;
}

// Depends only on its arguments, so the same record of a book gets the same UID at each export,
// while a renamed book gives new ones. Hex keeps the name plain ASCII without separators: "a.pab"
// and record 12 end in "612e706162-12".
std::string ContactUid(std::string_view bookFileName, std::uint16_t recordNo)
{
    std::string uid = "quibro-";
    for (char c : bookFileName) {
        const auto b = static_cast<unsigned char>(c);
        uid += HexDigits[b >> 4];
        uid += HexDigits[b & 15];
    }
    return uid + "-" + std::to_string(recordNo);
}

namespace {

void BuildCard(PropertySink& sink, const BookRecord& record, const std::array<std::string, 8>& groupNames,
               std::string_view uid, VCardVersion version)
{
    CardBuilder card(sink, version);
    // Version 4.0 requires VERSION directly after BEGIN, so it has to stay the first property.
    card.Add("VERSION", version == VCardVersion::V4 ? "4.0" : "3.0");
    card.Add("UID", uid);
    const std::string surname = Utf8(record.Surname.View());
    const std::string first = Utf8(record.FirstName.View());
    card.Add("FN", EscapeText(FormattedName(first, surname, record)));
    // Surname first, the reverse of FN. Each name is escaped before the join, so a semicolon in a
    // name does not start a new component.
    card.Add("N", EscapeText(surname) + ";" + EscapeText(first) + ";;;");
    if (record.Phone.Length > 0)
        card.AddTel("voice", Utf8(record.Phone.View()));
    if (record.Mobile.Length > 0)
        card.AddTel("cell", Utf8(record.Mobile.View()));
    if (record.Fax.Length > 0)
        card.AddTel("fax", Utf8(record.Fax.View()));
    if (record.Mail.Length > 0)
        card.AddMail(Utf8(record.Mail.View()));
    const int group = record.Group;
    // Groups from TrashGroup on share one category and negative ones have none. Any other group
    // indexes the eight names, so TrashGroup must not exceed 8.
    const std::string category =
        group >= TrashGroup ? std::string(TrashCategory) : group >= 0 ? TrimmedUtf8(groupNames[group]) : "";
    if (!category.empty())
        card.Add("CATEGORIES", EscapeText(category));
    // The number goes out even without a category, so our reader restores the group when its name
    // is blank or has changed.
    card.Add(GroupProperty, std::to_string(group));
    const ExtraFieldTexts extras = UnpackExtraFields(record.PackedCaptions.View(), record.PackedValues.View());
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        // Leaves a slot out only if its caption is the form's own and its value is empty; a
        // changed caption is kept even without a value.
        if (extras.Captions[i] != FormCaptions[i] || !extras.Values[i].empty())
            card.AddExtra(i, Utf8(extras.Captions[i]), Utf8(extras.Values[i]));
    }
}

} // namespace

VCard CardFromRecord(const BookRecord& record, const std::array<std::string, 8>& groupNames, std::string_view uid,
                     VCardVersion version)
{
    CardSink sink;
    BuildCard(sink, record, groupNames, uid, version);
    return sink.Take();
}

// BEGIN and END are written here, as BuildCard also serves a VCard object, which gets properties
// only. Earlier content of out stays, so cards can be appended one after another.
void AppendVCardOfRecord(std::string& out, const BookRecord& record, const std::array<std::string, 8>& groupNames,
                         std::string_view uid, VCardVersion version)
{
    out += "BEGIN:VCARD\r\n";
    TextSink sink(out);
    BuildCard(sink, record, groupNames, uid, version);
    out += "END:VCARD\r\n";
}

std::string WriteVCard(const BookRecord& record, const std::array<std::string, 8>& groupNames, std::string_view uid,
                       VCardVersion version)
{
    std::string out;
    AppendVCardOfRecord(out, record, groupNames, uid, version);
    return out;
}

