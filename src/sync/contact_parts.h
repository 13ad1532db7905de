#pragma once

#include "store/book_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// FNV-1a, 64 bits: enough to tell a changed text from an unchanged one, and stable across runs
// and machines, since it is kept in the sync state.
std::uint64_t Digest(std::string_view bytes);

// The parts of a contact that map to parts of a card, in this order.
enum class ContactPart : std::size_t {
    Group,
    Surname,
    FirstName,
    Phone,
    Mobile,
    Fax,
    Mail,
    Extra1,  // an extra field's caption and text together; Extra1 to Extra6 in ExtraFields order
};
inline constexpr std::size_t ContactPartCount = 13;

// A digest of every part of a contact, so that a later sync can tell which parts changed
// without keeping the contact's texts anywhere but in the book.
using PartDigests = std::array<std::uint32_t, ContactPartCount>;

PartDigests DigestParts(const BookRecord& record);

// One digest of the whole contact, for finding it again after its record number changed.
std::uint64_t ContactDigest(const PartDigests& parts);

// Bit i set: part i differs.
std::uint32_t ChangedParts(const PartDigests& before, const PartDigests& now);

// base with the parts in mask (bit i: part i) taken from from.
BookRecord WithParts(const BookRecord& base, const BookRecord& from, std::uint32_t mask);
