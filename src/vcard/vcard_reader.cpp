#include "vcard/vcard_reader.h"

#include "book/contact_builder.h"
#include "vcard/card_fields.h"
#include "vcard/own_fields.h"
#include "vcard/vcard_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace {

// Component n of a structured value (split on unescaped ";"), still escaped; none when the value
// has fewer.
std::optional<std::string_view> RawComponent(std::string_view value, std::size_t n)
{
    // For "Rossi;Mario;;;" and n = 1 the first separator stands at 5, so start becomes 6 and the
    // result is "Mario".
    std::size_t start = 0;
    for (; n > 0; --n) {
        const std::size_t end = FindUnescaped(value, ';', start);
        // The value ran out before component n: "Rossi" has no component 1, while "Rossi;" has an
        // empty one.
        if (end == value.size())
            return std::nullopt;
        start = end + 1;
    }
    return value.substr(start, FindUnescaped(value, ';', start) - start);
}

// Blank components leave no stray commas: ";;Via Roma 1;Milano;;;" comes out as "Via Roma 1,
// Milano".
std::string Joined(const std::vector<std::string>& parts)
{
    std::string joined;
    for (const std::string& part : parts) {
        const std::string_view trimmed = Trim(part);
        if (trimmed.empty())
            continue;
        if (!joined.empty())
            joined += ", ";
        joined += trimmed;
    }
    return joined;
}

// A "tel:" URI only where the card says the value is one: a text number may begin so too.
std::string_view Number(const VCardProperty& p, std::string& room)
{
    std::string_view number = UnescapeText(p.Value, room);
    if (EqualsNoCase(p.Parameter("VALUE"), "uri") && number.size() >= 4
        && EqualsNoCase(number.substr(0, 4), "tel:"))
        number.remove_prefix(4);
    return number;
}

// The X-ABLabel of p's group ("item1.X-ABLabel" for "item1.TEL"), or nullptr: phones write a
// number's kind there instead of in its TYPE.
const VCardProperty* LabelOf(const VCardProperty& p, const VCard& card)
{
    if (p.Group.empty())
        return nullptr;
    for (const VCardProperty& other : card.Properties) {
        if (other.Name == "X-ABLABEL" && EqualsNoCase(other.Group, p.Group))
            return &other;
    }
    return nullptr;
}

// Whether a label names a number of its group: it is not left out then.
bool LabelsATel(const VCardProperty& label, const VCard& card)
{
    return !label.Group.empty()
        && std::any_of(card.Properties.begin(), card.Properties.end(),
            [&](const VCardProperty& p) { return p.Name == "TEL" && EqualsNoCase(p.Group, label.Group); });
}

// A label of the phone's own (Mobile, HomeFAX) says the kind; a free one ("Ufficio") leaves it to
// the TYPE, a phone by default.
MainField KindOfTel(const VCardProperty& p, const VCard& card)
{
    if (const VCardProperty* label = LabelOf(p, card)) {
        std::string_view text = Trim(label->Value);
        if (text.size() >= 8 && text.starts_with("_$!<") && text.ends_with(">!$_"))
            text = text.substr(4, text.size() - 8);
        if (EqualsNoCase(text, "Mobile") || EqualsNoCase(text, "iPhone"))
            return MainField::Mobile;
        if (EqualsNoCase(text, "HomeFAX") || EqualsNoCase(text, "WorkFAX") || EqualsNoCase(text, "OtherFAX"))
            return MainField::Fax;
    }
    if (p.HasType("CELL"))
        return MainField::Mobile;
    if (p.HasType("FAX"))
        return MainField::Fax;
    return MainField::Phone;
}

// What a card says of itself, no text of the contact: nothing to report when it is left out.
bool IsAboutTheCard(std::string_view name)
{
    return name == "VERSION" || name == "PRODID" || name == "REV" || name == "UID" || name == "KIND"
        || name.starts_with("X-QUIBRO-");
}

void PropertyLeftOut(const VCardProperty& p, ContactBuilder& builder)
{
    builder.LeftOut(p.Line, p.Name, "proprietà che la rubrica non tiene, lasciata fuori");
}

void TakeName(const VCardProperty& p, ContactBuilder& builder, std::string& room)
{
    // The builder copies each text before room is used again.
    const auto surname = RawComponent(p.Value, 0);
    builder.Main(MainField::Surname, surname ? UnescapeText(*surname, room) : "", p.Line);
    const auto firstName = RawComponent(p.Value, 1);
    builder.Main(MainField::FirstName, firstName ? UnescapeText(*firstName, room) : "", p.Line);
    for (std::size_t n = 2; n < 5; ++n) {
        const auto other = RawComponent(p.Value, n);
        if (other && !Trim(*other).empty()) {
            builder.LeftOut(p.Line, "N", "secondi nomi, titoli e suffissi lasciati fuori");
            return;
        }
    }
}

void TakeOrganisation(const VCardProperty& p, ContactBuilder& builder)
{
    const std::vector<std::string> parts = SplitComponents(p.Value);
    builder.Organisation(parts.front(), Joined(parts), p.Line);
}

// room holds an unescaped value for as long as the builder reads it.
void TakeProperty(const VCardProperty& p, const VCard& card, ContactBuilder& builder, std::string& room)
{
    const std::string_view n = p.Name;
    if (n == "N") {
        TakeName(p, builder, room);
    } else if (n == "FN") {
        builder.Main(MainField::FullName, UnescapeText(p.Value, room), p.Line);
    } else if (n == "TEL") {
        builder.Main(KindOfTel(p, card), Number(p, room), p.Line);
    } else if (n == "EMAIL") {
        builder.Main(MainField::Mail, UnescapeText(p.Value, room), p.Line);
    } else if (n == "ADR") {
        builder.Extra(AddressCaption, Joined(SplitComponents(p.Value)), p.Line);
    } else if (n == "ORG") {
        TakeOrganisation(p, builder);
    } else if (n == "BDAY") {
        builder.Extra(BirthdayCaption, UnescapeText(p.Value, room), p.Line);
    } else if (n == "URL") {
        builder.Extra(WebCaption, p.Value, p.Line);
    } else if (n == "NOTE") {
        builder.Note(UnescapeText(p.Value, room), p.Line);
    } else if (n == GroupProperty) {
        int group = 0;
        const std::string_view v = Trim(p.Value);
        const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), group);
        if (error == std::errc() && end == v.data() + v.size() && group >= -128 && group <= 127)
            builder.Group(group);
    } else if (n != "CATEGORIES" && !IsAboutTheCard(n) && !(n == "X-ABLABEL" && LabelsATel(p, card))) {
        PropertyLeftOut(p, builder);
    }
}

} // namespace

IncomingContact ContactFromVCard(
    const VCard& card, const std::array<std::string, 8>& groupNames, std::vector<ReportLine>& report)
{
    ContactBuilder builder(groupNames, report);
    return ContactFromVCard(card, builder);
}

IncomingContact ContactFromVCard(const VCard& card, ContactBuilder& builder)
{
    builder.Start(card.Line);
    for (const ReportLine& fault : card.Faults)
        builder.Report(fault.Line, fault.Reason);
    // Our own writer's extra fields go back to their slots, also those whose caption another
    // program dropped.
    const std::array<bool, ExtraFieldCount> taken = TakeOwnFields(card, builder);
    const auto inOwnSlot = [&](const VCardProperty& p) {
        const std::vector<std::size_t> slots = OwnSlotsOf(p);
        return !slots.empty()
            && std::all_of(slots.begin(), slots.end(), [&](std::size_t s) { return taken[s]; });
    };
    std::string room;
    for (const VCardProperty& p : card.Properties) {
        if (inOwnSlot(p))
            continue;
        if (p.IsBinary())
            PropertyLeftOut(p, builder);
        else
            TakeProperty(p, card, builder, room);
    }
    // Last, as the group our own writer gives comes after them and wins.
    for (const VCardProperty& p : card.Properties) {
        if (builder.HasGroup())
            break;
        if (p.Name == "CATEGORIES" && !inOwnSlot(p) && !p.IsBinary()) {
            for (const std::string& category : SplitList(p.Value))
                builder.Category(category);
        }
    }
    return builder.Finish();
}
