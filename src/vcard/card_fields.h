#pragma once

// What the vCard writer and the readers agree on: the captions the readers give and the private
// properties that carry an extra field's slot and caption.

#include "base/extra_fields.h"
#include "book/contact_captions.h"

#include <cstddef>
#include <optional>
#include <string_view>

inline constexpr std::string_view OwnGroupPrefix = "quibro"; // "quibro1" to "quibro6"

// 0 to 5 for "quibro1" to "quibro6", else none.
inline std::optional<std::size_t> OwnSlot(std::string_view group)
{
    if (group.size() != OwnGroupPrefix.size() + 1 || !group.starts_with(OwnGroupPrefix))
        return std::nullopt;
    const char digit = group.back();
    if (digit < '1' || digit > '6')
        return std::nullopt;
    return static_cast<std::size_t>(digit - '1');
}
inline constexpr std::string_view CaptionProperty = "X-QUIBRO-CAPTION";
// Parameters of an extra field's standard property: its slot ("3"; a NOTE lists the slot of each
// of its lines, "6,1"), its caption, and the text as typed where the value is written otherwise
// (a birthday as a date).
inline constexpr std::string_view SlotParameter = "X-QUIBRO-SLOT";
inline constexpr std::string_view CaptionParameterName = "X-QUIBRO-CAPTION";
inline constexpr std::string_view TextParameter = "X-QUIBRO-TEXT";
inline constexpr std::string_view GroupProperty = "X-QUIBRO-GROUP";

// A slot left with its form caption (FormCaptions) and no text needs no private property: a
// reader gives every slot it does not fill that caption.
