#include "vcard_writer.h"

#include "card_fields.h"
#include "vcard_text.h"

#include "store/extra_fields.h"
#include "store/windows1252.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

bool ContainsNoCase(std::string_view text, std::string_view word)
{
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

bool LooksLikeMail(std::string_view value)
{
    return value.find('@') != std::string_view::npos && value.find(' ') == std::string_view::npos;
}

bool LooksLikeNumber(std::string_view value)
{
    const auto digits = std::count_if(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits >= 3 && value.find_first_not_of("0123456789 +-/().") == std::string_view::npos;
}

bool IsDate(std::string_view value)
{
    return !value.empty() && value.find_first_not_of("0123456789-") == std::string_view::npos;
}

class CardBuilder {
public:
    explicit CardBuilder(VCardVersion version) : version_(version) {}

    VCardProperty& Add(std::string_view name, std::string value, std::string group = {})
    {
        VCardProperty& p = card_.Properties.emplace_back();
        p.Group = std::move(group);
        p.Name = name;
        p.Value = std::move(value);
        return p;
    }
    void AddTel(std::string_view type, std::string_view number, std::string group = {})
    {
        Add("TEL", EscapeText(number), std::move(group)).Parameters.push_back({"TYPE", std::string(type)});
    }
    void AddMail(std::string_view mail, std::string group = {})
    {
        VCardProperty& p = Add("EMAIL", EscapeText(mail), std::move(group));
        if (version_ == VCardVersion::V3)
            p.Parameters.push_back({"TYPE", "internet"});
    }
    void AddExtra(std::size_t slot, std::string_view caption, std::string_view value);
    VCard Take() { return std::move(card_); }

private:
    VCardVersion version_;
    VCard card_;
};

void CardBuilder::AddExtra(std::size_t slot, std::string_view caption, std::string_view value)
{
    const std::string group = std::string(OwnGroupPrefix) + std::to_string(slot + 1);
    Add(CaptionProperty, EscapeText(caption), group);
    if (value.empty())
        return;
    switch (KindOfExtraField(caption, value)) {
    case ExtraKind::Phone: return AddTel("voice", value, group);
    case ExtraKind::Mobile: return AddTel("cell", value, group);
    case ExtraKind::Fax: return AddTel("fax", value, group);
    case ExtraKind::Mail: return AddMail(value, group);
    case ExtraKind::Address: Add("ADR", ";;" + EscapeText(value) + ";;;;", group); return;
    case ExtraKind::Company: Add("ORG", EscapeText(value), group); return;
    case ExtraKind::Web: Add("URL", std::string(value), group); return;
    case ExtraKind::Birthday: {
        VCardProperty& p = Add("BDAY", EscapeText(value), group);
        if (version_ == VCardVersion::V4 && !IsDate(value))
            p.Parameters.push_back({"VALUE", "text"});
        return;
    }
    case ExtraKind::Note:
        Add("NOTE", EscapeText(caption.empty() ? std::string(value) : std::string(caption) + ": " + std::string(value)),
            group);
        return;
    }
}

// "first name surname"; a contact without names is called by its mail or a number.
std::string FormattedName(const std::string& first, const std::string& surname, const BookRecord& r)
{
    std::string name = first.empty() || surname.empty() ? first + surname : first + " " + surname;
    for (std::string_view other : {r.Mail.View(), r.Phone.View(), r.Mobile.View(), r.Fax.View()}) {
        if (!Trim(name).empty())
            break;
        name = Utf8FromWindows1252(other);
    }
    return Trim(name).empty() ? "-" : name;
}

std::string TrimmedUtf8(std::string_view windows1252)
{
    return std::string(Trim(Utf8FromWindows1252(windows1252)));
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

VCard CardFromRecord(const BookRecord& record, const std::array<std::string, 8>& groupNames, std::string_view uid,
                     VCardVersion version)
{
    CardBuilder card(version);
    card.Add("VERSION", version == VCardVersion::V4 ? "4.0" : "3.0");
    card.Add("UID", std::string(uid));
    const std::string surname = Utf8FromWindows1252(record.Surname.View());
    const std::string first = Utf8FromWindows1252(record.FirstName.View());
    card.Add("FN", EscapeText(FormattedName(first, surname, record)));
    card.Add("N", EscapeText(surname) + ";" + EscapeText(first) + ";;;");
    if (record.Phone.Length > 0)
        card.AddTel("voice", Utf8FromWindows1252(record.Phone.View()));
    if (record.Mobile.Length > 0)
        card.AddTel("cell", Utf8FromWindows1252(record.Mobile.View()));
    if (record.Fax.Length > 0)
        card.AddTel("fax", Utf8FromWindows1252(record.Fax.View()));
    if (record.Mail.Length > 0)
        card.AddMail(Utf8FromWindows1252(record.Mail.View()));
    const int group = record.Group;
    const std::string category =
        group >= TrashGroup ? std::string(TrashCategory) : group >= 0 ? TrimmedUtf8(groupNames[group]) : "";
    if (!category.empty())
        card.Add("CATEGORIES", EscapeText(category));
    card.Add(GroupProperty, std::to_string(group));
    const ExtraFieldTexts extras = UnpackExtraFields(record.PackedCaptions.View(), record.PackedValues.View());
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        if (!extras.Captions[i].empty() || !extras.Values[i].empty())
            card.AddExtra(i, Utf8FromWindows1252(extras.Captions[i]), Utf8FromWindows1252(extras.Values[i]));
    }
    return card.Take();
}

std::string WriteVCard(const BookRecord& record, const std::array<std::string, 8>& groupNames, std::string_view uid,
                       VCardVersion version)
{
    return SerializeVCard(CardFromRecord(record, groupNames, uid, version));
}

VCard MergeCard(const VCard& kept, const VCard& fresh)
{
    static constexpr std::string_view BookOwned[] = {"VERSION", "UID", "FN", "N", "TEL", "EMAIL", "CATEGORIES",
                                                     "NOTE", CaptionProperty, GroupProperty};
    VCard merged = fresh;
    for (const VCardProperty& p : kept.Properties) {
        const bool owned = std::find(std::begin(BookOwned), std::end(BookOwned), p.Name) != std::end(BookOwned) ||
                           fresh.Find(p.Name) != nullptr || p.Group.starts_with(OwnGroupPrefix);
        if (!owned)
            merged.Properties.push_back(p);
    }
    return merged;
}
