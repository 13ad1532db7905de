#pragma once

#include "store/book_record.h"
#include "vcard/card_parts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// FNV-1a, 64 bits: enough to tell a changed text from an unchanged one, and stable across runs
// and machines, since it is kept in the sync state.
std::uint64_t Digest(std::string_view bytes);

// A digest of every part of a contact, so that a later sync can tell which parts changed
// without keeping the contact's texts anywhere but in the book.
using PartDigests = std::array<std::uint32_t, ContactPartCount>;

PartDigests DigestParts(const BookRecord& record);

// One digest of the whole contact, for finding it again after its record number changed.
std::uint64_t ContactDigest(const PartDigests& parts);

// Bit i set: part i differs.
std::uint32_t ChangedParts(const PartDigests& before, const PartDigests& now);

// The phone, mobile and fax parts in which a and b hold one number, in any of its forms
// ("+39 347 123 4567" and "3471234567").
std::uint32_t SameNumberParts(const BookRecord& a, const BookRecord& b);

// base with the parts in mask (bit i: part i) taken from from.
BookRecord WithParts(const BookRecord& base, const BookRecord& from, std::uint32_t mask);
