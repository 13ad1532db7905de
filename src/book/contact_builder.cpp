#include "book/contact_builder.h"

#include "base/ascii_text.h"
#include "book/contact_captions.h"

#include "base/phone_number.h"
#include "base/windows1252.h"

#include <algorithm>

namespace {

constexpr std::size_t CaptionsLimit = 80;
constexpr std::size_t ValuesLimit = 255;

std::size_t Index(MainField field)
{
    return static_cast<std::size_t>(field);
}

constexpr std::string_view FieldNames[]
    = { "Cognome", "Nome", "Nome", "Telefono", "Cellulare", "Fax", "Mail" };

// Written over line, so that its room is used again.
void AssignOneLine(std::string& line, std::string_view text)
{
    line.assign(text);
    if (std::none_of(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }))
        return;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::erase(line, '\r');
}

std::string OneLine(std::string_view text)
{
    std::string line;
    AssignOneLine(line, text);
    return line;
}

std::size_t PackedSize(const std::array<std::string, ExtraFieldCount>& items)
{
    std::size_t size = 0;
    for (const std::string& item : items)
        size += item.size() + 1;
    return size;
}

std::string Quoted(std::string_view what)
{
    return "\"" + std::string(what) + "\"";
}

} // namespace

void ContactBuilder::Start(std::size_t line)
{
    line_ = line;
    organisation_ = {};
    for (MainText& text : main_) {
        text.Text.clear();
        text.Line = 0;
        text.Given = false;
    }
    further_ = {};
    extras_.clear();
    ownGroup_.reset();
    categoryGroup_.reset();
}

void ContactBuilder::Main(MainField field, std::string_view text, std::size_t line)
{
    // An empty name still takes its field: a second N is reported as a second name.
    const bool name = field == MainField::Surname || field == MainField::FirstName;
    MainText& slot = main_[Index(field)];
    if (!slot.Given) {
        AssignOneLine(slot.Text, text);
        if (slot.Text.empty() && !name)
            return;
        slot.Line = line;
        slot.Given = true;
        return;
    }
    const std::string value = OneLine(text);
    if (!value.empty() || name)
        Further(field, value, line);
}

// The second phone, fax, mobile or mail has a field of the form; more go anywhere free.
void ContactBuilder::Further(MainField field, std::string_view text, std::size_t line)
{
    const int n = ++further_[Index(field)];
    std::optional<std::size_t> slot;
    std::string_view caption;
    switch (field) {
    case MainField::Phone:
        caption = PhoneCaption;
        slot = n <= 2 ? std::optional<std::size_t>(n - 1) : std::nullopt;
        break;
    case MainField::Fax:
        caption = FaxCaption;
        slot = n == 1 ? std::optional<std::size_t>(2) : std::nullopt;
        break;
    case MainField::Mobile:
        caption = MobileCaption;
        slot = n == 1 ? std::optional<std::size_t>(3) : std::nullopt;
        break;
    case MainField::Mail:
        caption = MailCaption;
        slot = n == 1 ? std::optional<std::size_t>(4) : std::nullopt;
        break;
    default:
        report_.push_back({ line, "secondo nome " + Quoted(text) + " lasciato fuori" });
        return;
    }
    extras_.push_back(
        { slot ? std::string(FormCaptions[*slot]) : std::string(caption), std::string(text), line, slot });
}

void ContactBuilder::Organisation(std::string_view name, std::string_view whole, std::size_t line)
{
    if (!organisation_.Given && !Trim(name).empty())
        organisation_ = { OneLine(Trim(name)), line, true };
    Extra(CompanyCaption, whole, line);
}

void ContactBuilder::Extra(std::string_view caption, std::string_view text, std::size_t line)
{
    const std::string value = OneLine(text);
    if (!value.empty())
        extras_.push_back({ std::string(caption), value, line, std::nullopt });
}

void ContactBuilder::Own(std::size_t slot, std::string_view caption, std::string_view text, std::size_t line)
{
    // A caption is one line too: a card's NOTE gives each field a line of its own.
    extras_.push_back({ OneLine(caption), OneLine(text), line, slot, true });
}

void ContactBuilder::Note(std::string_view text, std::size_t line)
{
    const std::string value = OneLine(text);
    const bool noteTaken
        = std::any_of(extras_.begin(), extras_.end(), [](const ExtraEntry& e) { return e.Slot == 5u; });
    if (!value.empty())
        extras_.push_back({ std::string(noteTaken ? NoteCaption : FormCaptions[5]), value, line,
            noteTaken ? std::nullopt : std::optional<std::size_t>(5) });
}

void ContactBuilder::Category(std::string_view name)
{
    if (categoryGroup_)
        return;
    const std::string_view trimmed = Trim(name);
    if (EqualsNoCase(trimmed, TrashCategory)) {
        categoryGroup_ = TrashGroup;
        return;
    }
    const std::string inBook = Windows1252FromUtf8(trimmed);
    for (int g = 0; g < TrashGroup; ++g) {
        if (!inBook.empty() && Trim(groupNames_[static_cast<std::size_t>(g)]) == inBook)
            categoryGroup_ = g;
    }
    if (categoryGroup_)
        return;
    for (int g = TrashGroup - 1; g >= 0; --g) {
        if (!inBook.empty() && EqualsNoCase(Trim(groupNames_[static_cast<std::size_t>(g)]), inBook))
            categoryGroup_ = g;
    }
}

// Windows-1252 for the book, written over bytes so that its room is used again; a character it
// cannot hold becomes "?" and is reported.
void ContactBuilder::ForBook(std::string& bytes, std::string_view utf8, std::string_view what,
    std::size_t line, std::string_view whatPrefix)
{
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        bytes.assign(utf8);
        return;
    }
    bytes = Windows1252FromUtf8(utf8);
    if (Utf8FromWindows1252(bytes) != utf8)
        report_.push_back({ line,
            Quoted(std::string(whatPrefix) + std::string(what))
                + ": caratteri non ammessi sostituiti con \"?\"" });
}

template <std::size_t N>
void ContactBuilder::Store(CountedString<N>& field, MainField which, std::string_view what)
{
    const MainText& text = main_[Index(which)];
    std::string& bytes = bytes_;
    ForBook(bytes, text.Text, what, text.Line);
    if (bytes.size() > N)
        report_.push_back({ text.Line, Quoted(what) + " tagliato a " + std::to_string(N) + " caratteri" });
    field.Assign(bytes);
}

// A cut number would ring somebody else: too long even without spaces, it stays out of its field
// and is kept whole among the extra fields.
template <std::size_t N>
void ContactBuilder::StoreNumber(
    CountedString<N>& field, MainField which, std::string_view what, std::string& longNumber)
{
    const MainText& text = main_[Index(which)];
    std::string& bytes = bytes_;
    ForBook(bytes, text.Text, what, text.Line);
    const FittedNumber fitted = FitNumber(bytes, N);
    if (fitted.How != FittedNumber::TooLong) {
        if (fitted.How != FittedNumber::AsWritten)
            report_.push_back({ text.Line, FittedNumberReason(what, fitted) });
        field.Assign(fitted.Text);
        return;
    }
    field.Assign("");
    longNumber = Windows1252FromUtf8(text.Text);
    report_.push_back({ text.Line,
        "numero " + Quoted(what) + " troppo lungo per il suo campo ("
            + std::to_string(CompactNumber(bytes).size())
            + " caratteri): tenuto intero fra i campi aggiuntivi" });
    extras_.insert(extras_.begin(), { std::string(what), text.Text, text.Line, std::nullopt });
}

// Whole, or with cut a text (not a number, mail or address of the web) cut to the room left;
// false, with nothing reported, when it does not fit.
bool ContactBuilder::Place(ExtraFieldTexts& fields, std::size_t slot, const ExtraEntry& entry, bool cut)
{
    const std::size_t reported = report_.size();
    std::string& caption = caption_;
    std::string& value = bytes_;
    ForBook(caption, entry.Caption, entry.Caption, entry.Line, "didascalia ");
    ForBook(value, entry.Text, entry.Caption, entry.Line);
    if (caption.find('|') != std::string::npos || value.find('|') != std::string::npos) {
        std::replace(caption.begin(), caption.end(), '|', '/');
        std::replace(value.begin(), value.end(), '|', '/');
        report_.push_back({ entry.Line, Quoted(entry.Caption) + ": \"|\" sostituito con \"/\"" });
    }
    const std::size_t captions = PackedSize(fields.Captions) - fields.Captions[slot].size() + caption.size();
    const std::size_t otherValues = PackedSize(fields.Values) - fields.Values[slot].size();
    const std::size_t room = ValuesLimit - std::min(otherValues, ValuesLimit);
    const auto isText = [&] {
        const ExtraKind kind = KindOfExtraField(entry.Caption, entry.Text);
        return kind == ExtraKind::Note || kind == ExtraKind::Address || kind == ExtraKind::Company;
    };
    if (captions > CaptionsLimit || (value.size() > room && !(cut && room > 0 && isText()))) {
        report_.erase(report_.begin() + static_cast<std::ptrdiff_t>(reported), report_.end());
        return false;
    }
    if (value.size() > room) {
        value.resize(room);
        report_.push_back(
            { entry.Line, Quoted(entry.Caption) + " tagliato a " + std::to_string(room) + " caratteri" });
    }
    fields.Captions[slot].assign(caption);
    fields.Values[slot].assign(value);
    return true;
}

// Our own slots first, then the form's slot each field asks for, then the first free one; last,
// what did not fit whole goes in cut where it is a text.
// The fields placed, the unused ones under the form's captions, packed into record (packed is
// room kept from one contact to the next).
static void PackIntoRecord(ExtraFieldTexts& fields, const std::array<bool, ExtraFieldCount>& used,
    PackedExtraFields& packed, BookRecord& record)
{
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        if (!used[i])
            fields.Captions[i] = FormCaptions[i];
    }
    // Beside long captions of the card's own, the empty fields go without the form's: cut at
    // what the record holds, the captions would lose their last "|" and a field.
    if (PackedSize(fields.Captions) > CaptionsLimit) {
        for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
            if (!used[i])
                fields.Captions[i].clear();
        }
    }
    PackExtraFields(fields, packed);
    record.PackedCaptions.Assign(packed.Captions);
    record.PackedValues.Assign(packed.Values);
}

void ContactBuilder::PlaceExtras(BookRecord& record)
{
    ExtraFieldTexts& fields = fields_;
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        fields.Captions[i].clear();
        fields.Values[i].clear();
    }
    std::array<bool, ExtraFieldCount> used {};
    std::vector<bool>& handled = handled_;
    handled.assign(extras_.size(), false);
    std::vector<std::size_t>& tooLong = tooLong_;
    tooLong.clear();
    const auto leftOut = [&](std::size_t i) {
        report_.push_back({ extras_[i].Line,
            Quoted(extras_[i].Caption) + " lasciato fuori: i campi aggiuntivi sono pieni" });
    };
    const auto place = [&](std::size_t i, std::size_t slot) {
        handled[i] = true;
        if (Place(fields, slot, extras_[i], false))
            used[slot] = true;
        else
            tooLong.push_back(i);
    };
    const auto wanted = [&](std::size_t i) {
        const std::optional<std::size_t> slot = extras_[i].Slot;
        return slot && *slot < ExtraFieldCount && !used[*slot] ? slot : std::nullopt;
    };
    const auto firstFree
        = [&] { return static_cast<std::size_t>(std::find(used.begin(), used.end(), false) - used.begin()); };
    for (const bool own : { true, false }) {
        for (std::size_t i = 0; i < extras_.size(); ++i) {
            if (extras_[i].Own == own && wanted(i))
                place(i, *wanted(i));
        }
    }
    for (std::size_t i = 0; i < extras_.size(); ++i) {
        if (handled[i])
            continue;
        if (firstFree() == ExtraFieldCount)
            leftOut(i);
        else
            place(i, firstFree());
    }
    for (const std::size_t i : tooLong) {
        const std::size_t slot = wanted(i).value_or(firstFree());
        if (slot < ExtraFieldCount && Place(fields, slot, extras_[i], true))
            used[slot] = true;
        else
            leftOut(i);
    }
    PackIntoRecord(fields, used, packed_, record);
}

// A card without names is filed by its display name ("Mustermann, Heiko", or "Heiko Mustermann":
// the last word is the surname), else by its organisation, also when the display name is the
// organisation's. A card of our own writer keeps its
// names as they were, empty too; so does a card whose display name is only its mail or a number
// of it, or "-", as our writer calls a contact without names, when a program has dropped our
// own properties.
void ContactBuilder::NamesFromOthers()
{
    MainText& surname = main_[Index(MainField::Surname)];
    MainText& firstName = main_[Index(MainField::FirstName)];
    if (ownGroup_ || !Trim(surname.Text).empty() || !Trim(firstName.Text).empty())
        return;
    const MainText& full = main_[Index(MainField::FullName)];
    const std::string_view shown = Trim(full.Text);
    // A company's card often gives its name twice, as display name and organisation.
    if (shown.empty() || (organisation_.Given && shown == Trim(organisation_.Text))) {
        surname = organisation_;
        return;
    }
    const bool noName = shown == "-"
        || std::any_of(main_.begin() + Index(MainField::Phone), main_.end(),
            [&](const MainText& m) { return m.Given && Trim(m.Text) == shown; });
    if (noName)
        return;
    const std::size_t comma = shown.find(',');
    const std::size_t space = shown.rfind(' ');
    std::string_view family = shown, given;
    if (comma != std::string_view::npos) {
        family = Trim(shown.substr(0, comma));
        given = Trim(shown.substr(comma + 1));
    } else if (space != std::string_view::npos) {
        family = shown.substr(space + 1);
        given = Trim(shown.substr(0, space));
    }
    surname = { std::string(family), full.Line, true };
    firstName = { std::string(given), full.Line, true };
}

IncomingContact ContactBuilder::Finish()
{
    IncomingContact contact;
    contact.Line = line_;
    BookRecord& r = contact.Record;
    NamesFromOthers();
    r.Group = static_cast<std::int8_t>(ownGroup_.value_or(categoryGroup_.value_or(0)));
    Store(r.Surname, MainField::Surname, FieldNames[Index(MainField::Surname)]);
    Store(r.FirstName, MainField::FirstName, FieldNames[Index(MainField::FirstName)]);
    StoreNumber(r.Phone, MainField::Phone, PhoneCaption, contact.LongNumbers[0]);
    StoreNumber(r.Mobile, MainField::Mobile, MobileCaption, contact.LongNumbers[1]);
    StoreNumber(r.Fax, MainField::Fax, FaxCaption, contact.LongNumbers[2]);
    Store(r.Mail, MainField::Mail, FieldNames[Index(MainField::Mail)]);
    PlaceExtras(r);
    return contact;
}
