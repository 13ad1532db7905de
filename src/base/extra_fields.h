#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The six extra fields, in a fixed order; a record packs their captions and their texts each
// followed by "|".
inline constexpr std::size_t ExtraFieldCount = 6;

// The captions the form gives the extra fields, in their order; a slot holding another caption
// was named by the user.
inline constexpr std::string_view FormCaptions[ExtraFieldCount]
    = { "Telefono 2", "Telefono 3", "Fax 2", "Cellulare 2", "Mail2", "Note" };

struct ExtraFieldTexts {
    std::array<std::string, ExtraFieldCount> Captions;
    std::array<std::string, ExtraFieldCount> Values;
};

// The text before the first "|" of rest, removed from rest together with its "|". With no "|"
// left the item is empty and rest stays as it is, so a last item without its "|" is lost.
std::string_view TakeItem(std::string_view& rest);

using ExtraFieldItems = std::array<std::string_view, ExtraFieldCount>;

// The six captions, pointing into packed. The packed captions count as closed by one more "|",
// so that their last item survives a cut at 80.
ExtraFieldItems CaptionItems(std::string_view packed);
// The six texts, pointing into packed, split as stored.
ExtraFieldItems ValueItems(std::string_view packed);

ExtraFieldTexts UnpackExtraFields(std::string_view packedCaptions, std::string_view packedValues);

struct PackedExtraFields {
    std::string Captions; // may exceed the 80 a record holds: the caller warns, then cuts
    std::string Values; // cut to 255
};

PackedExtraFields PackExtraFields(const ExtraFieldTexts& fields);
// The same written over packed, for a caller that packs many.
void PackExtraFields(const ExtraFieldTexts& fields, PackedExtraFields& packed);
