#include "vcard/own_fields.h"

#include "vcard/card_fields.h"
#include "vcard/vcard_text.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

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
    if (p.Name == "BDAY" && !p.Parameter(TextParameter).empty())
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

// Line k of a NOTE of ours for the field of slot: the first line, when that field is captioned
// "Note", has no caption in front; the others "Caption: text". A caption lost on the way (a
// program that drops X- properties) is read from the line.
void TakeNoteLine(OwnField& field, std::string_view line, bool first)
{
    if (field.Caption) {
        const std::string& caption = *field.Caption;
        const bool lead = first && EqualsNoCase(caption, NoteCaption);
        if (!lead && line.starts_with(caption) && line.substr(caption.size()).starts_with(": "))
            line.remove_prefix(caption.size() + 2);
        field.Text = std::string(line);
        return;
    }
    const std::size_t colon = line.find(": ");
    field.Caption
        = colon == std::string_view::npos ? std::string(NoteCaption) : std::string(line.substr(0, colon));
    field.Text = std::string(colon == std::string_view::npos ? line : line.substr(colon + 2));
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
    if (note) {
        const std::string text = UnescapeText(note->Value);
        const std::vector<std::size_t> slots = OwnSlotsOf(*note);
        std::size_t start = 0;
        for (std::size_t k = 0; k < slots.size() && start <= text.size(); ++k) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            TakeNoteLine(own[slots[k]], std::string_view(text).substr(start, end - start), k == 0);
            start = end + 1;
        }
    }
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
