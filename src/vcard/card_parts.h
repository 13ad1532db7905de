#pragma once

#include <cstddef>
#include <cstdint>

// The parts of a contact that map to properties of a card, each its own bit in a mask. A sync
// rewrites a card's properties part by part, so that what the book did not change stays as it
// was in the card.
enum class ContactPart : std::size_t {
    Group, // CATEGORIES and X-QUIBRO-GROUP
    Surname, // N and FN, with the first name
    FirstName,
    Phone, // the first TEL that is neither a mobile nor a fax
    Mobile, // the first TEL of type cell
    Fax, // the first TEL of type fax
    Mail, // the first EMAIL
    Extra1, // an extra field's own properties ("quibro1." to "quibro6."); Extra1 to Extra6
};
inline constexpr std::size_t ContactPartCount = 13;
inline constexpr std::size_t ExtraFieldSlots = 6;

constexpr std::uint32_t PartBit(ContactPart part)
{
    return 1u << static_cast<std::size_t>(part);
}

constexpr std::uint32_t ExtraBit(std::size_t slot)
{
    return 1u << (static_cast<std::size_t>(ContactPart::Extra1) + slot);
}
