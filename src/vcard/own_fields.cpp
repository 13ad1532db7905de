#include "vcard/own_fields.h"

#include "vcard/card_dates.h"
#include "vcard/card_fields.h"
#include "vcard/vcard_text.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Whether typed, the birthday as the user wrote it, is still the date value holds: a program
// that changed the date left the old text behind.
bool IsTypedForm(std::string_view typed, std::string_view value)
{
    std::optional<std::string> iso = IsoDateOfItalian(typed);
    if (!iso)
        return false;
    std::erase(*iso, '-');
    std::string date(Trim(value));
    std::erase(date, '-');
    return *iso == date;
}

// The text an extra field of our own writer had, from the property that carries it.
std::string OwnText(const VCardProperty& p, std::string_view caption)
{
    if (p.Name == "ADR") {
        const auto parts = SplitComponents(p.Value);
        return parts.size() > 2 ? parts[2] : std::string();
    }
    if (p.Name == "URL")
        return p.Value;
    if (p.Name == "TEL")
        return UnescapeText(p.Value); // never a "tel:" URI from our writer
    if (p.Name == "BDAY" && IsTypedForm(p.Parameter(TextParameter), p.Value))
        return std::string(p.Parameter(TextParameter));
    std::string text = UnescapeText(p.Value);
    if (p.Name == "NOTE" && !caption.empty() && text.starts_with(caption)
        && std::string_view(text).substr(caption.size()).starts_with(": "))
        text.erase(0, caption.size() + 2);
    return text;
}

// The slots of our own writer's extra fields a property carries: its group ("quibro3.", as
// earlier versions wrote), or its X-QUIBRO-SLOT parameter ("3"; "6,1" for the lines of a NOTE).
} // namespace

std::vector<std::size_t> OwnSlotsOf(const VCardProperty& p)
{
    if (const auto slot = OwnSlot(p.Group))
        return { *slot };
    std::vector<std::size_t> slots;
    for (const char c : p.Parameter(SlotParameter)) {
        if (c >= '1' && c <= '6')
            slots.push_back(static_cast<std::size_t>(c - '1'));
        else if (c != ',')
            return {};
    }
    return slots;
}

namespace {

// A caption parameter as RFC 6868 writes it.
std::string CaptionOfParameter(std::string_view value)
{
    std::string caption;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '^' && i + 1 < value.size()
            && std::string_view("^'n").find(value[i + 1]) != std::string_view::npos) {
            ++i;
            caption += value[i] == '\'' ? '"' : value[i] == 'n' ? ' ' : '^';
        } else {
            caption += value[i];
        }
    }
    return caption;
}

struct OwnField {
    std::optional<std::string> Caption; // from X-QUIBRO-CAPTION
    std::optional<std::string> CaptionParameter; // from the value's property
    std::optional<std::string> Text;
    std::size_t Line = 0;
};

// The captions a NOTE of ours lists, a line each: "Note","Portinaio" as we write them,
// Note,Portinaio as a program that rewrote the card may; none without the parameter.
std::optional<std::vector<std::string>> NoteCaptions(const VCardProperty& note)
{
    for (const VCardParameter& q : note.Parameters) {
        if (q.Name != CaptionParameterName)
            continue;
        if (q.Quoted)
            return std::vector<std::string> { CaptionOfParameter(q.Value) };
        std::vector<std::string> captions;
        std::string item;
        bool quoted = false;
        for (const char c : q.Value) {
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                captions.push_back(CaptionOfParameter(item));
                item.clear();
            } else {
                item += c;
            }
        }
        captions.push_back(CaptionOfParameter(item));
        return captions;
    }
    return std::nullopt;
}

// The slot (index into slots) whose caption line starts with ("Portinaio: ..."), not yet filled.
std::optional<std::size_t> SlotOfLine(std::string_view line, const std::vector<std::size_t>& slots,
    const std::array<OwnField, ExtraFieldCount>& own, const std::vector<bool>& filled)
{
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const std::optional<std::string>& caption = own[slots[k]].Caption;
        if (!filled[k] && caption && line.starts_with(*caption)
            && line.substr(caption->size()).starts_with(": "))
            return k;
    }
    return std::nullopt;
}

// A line whose caption is nowhere said (a program dropped every caption): the caption in front.
void TakeGuessed(OwnField& field, std::string_view line)
{
    const std::size_t colon = line.find(": ");
    field.Caption
        = colon == std::string_view::npos ? std::string(NoteCaption) : std::string(line.substr(0, colon));
    field.Text = std::string(colon == std::string_view::npos ? line : line.substr(colon + 2));
}

// The lines of a NOTE of ours, each to the field whose caption it starts with; the first line,
// when the first field is captioned "Note", is that field's text, without caption. A line that
// matches no field (added or changed by another program) is never dropped: it goes to the
// "Note" field, or else to the last, with a report line.
void TakeNote(const VCardProperty& note, std::array<OwnField, ExtraFieldCount>& own, ContactBuilder& builder)
{
    const std::vector<std::size_t> slots = OwnSlotsOf(note);
    const std::optional<std::vector<std::string>> captions = NoteCaptions(note);
    for (std::size_t k = 0; captions && k < slots.size() && k < captions->size(); ++k) {
        if (!own[slots[k]].Caption)
            own[slots[k]].Caption = (*captions)[k];
    }
    const bool guessed = std::none_of(
        slots.begin(), slots.end(), [&](std::size_t slot) { return own[slot].Caption.has_value(); });
    const bool lead = !guessed && own[slots[0]].Caption && EqualsNoCase(*own[slots[0]].Caption, NoteCaption);
    const std::string text = UnescapeText(note.Value);
    std::vector<bool> filled(slots.size());
    filled[0] = lead; // its line has no caption in front
    std::vector<std::string_view> left;
    std::size_t start = 0;
    for (std::size_t i = 0; start <= text.size(); ++i) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        const std::optional<std::size_t> k = guessed ? std::nullopt : SlotOfLine(line, slots, own, filled);
        if (guessed && i < slots.size()) {
            TakeGuessed(own[slots[i]], line);
        } else if (k) {
            filled[*k] = true;
            own[slots[*k]].Text = std::string(line.substr(own[slots[*k]].Caption->size() + 2));
        } else if (i == 0 && lead) {
            own[slots[0]].Text = std::string(line);
        } else if (!Trim(line).empty()) {
            left.push_back(line);
        }
    }
    const auto noteSlot = std::find_if(slots.begin(), slots.end(),
        [&](std::size_t slot) { return own[slot].Caption && EqualsNoCase(*own[slot].Caption, NoteCaption); });
    OwnField& into = own[noteSlot != slots.end() ? *noteSlot : slots.back()];
    for (const std::string_view line : left) {
        const std::string_view caption = into.Caption ? std::string_view(*into.Caption) : NoteCaption;
        into.Text
            = into.Text.value_or("") + (into.Text && !into.Text->empty() ? " " : "") + std::string(line);
        if (!into.Caption)
            into.Caption = std::string(NoteCaption);
        builder.Report(note.Line,
            "\"NOTE\": riga di nessun campo, aggiunta al campo \"" + std::string(caption) + "\" → "
                + std::string(line));
    }
}

} // namespace

std::array<bool, ExtraFieldCount> TakeOwnFields(const VCard& card, ContactBuilder& builder)
{
    std::array<OwnField, ExtraFieldCount> own;
    const VCardProperty* note = nullptr;
    for (const VCardProperty& p : card.Properties) {
        const std::vector<std::size_t> slots = OwnSlotsOf(p);
        for (const std::size_t slot : slots) {
            if (own[slot].Line == 0)
                own[slot].Line = p.Line;
        }
        if (slots.empty())
            continue;
        OwnField& field = own[slots.front()];
        if (p.Name == CaptionProperty) {
            field.Caption = UnescapeText(p.Value);
        } else if (p.Name == "NOTE" && !OwnSlot(p.Group)) {
            note = &p;
        } else {
            field.Text = OwnText(p, field.Caption.value_or(""));
            if (!p.Parameter(CaptionParameterName).empty())
                field.CaptionParameter = CaptionOfParameter(p.Parameter(CaptionParameterName));
        }
    }
    if (note)
        TakeNote(*note, own, builder);
    // A slot whose caption was dropped on the way (by a program that drops what it does not
    // know) cannot say what its value is: its properties are read as any other's.
    std::array<bool, ExtraFieldCount> taken {};
    for (std::size_t slot = 0; slot < ExtraFieldCount; ++slot) {
        const OwnField& field = own[slot];
        const std::optional<std::string>& caption = field.Caption ? field.Caption : field.CaptionParameter;
        if (!caption)
            continue;
        builder.Own(slot, *caption, field.Text.value_or(""), field.Line);
        taken[slot] = true;
    }
    return taken;
}
