#pragma once

// One contact of a book as a vCard.
//
//   const std::string uid = ContactUid(state.BookFileName, row.RecordNo);
//   std::string text = WriteVCard(record, state.GroupNames, uid, VCardVersion::V4);
//
// record is an unscrambled contact (Windows-1252 texts); groupNames are the book's names as
// BookState holds them. The card has VERSION, UID, FN, N, TEL (voice, cell, fax), EMAIL and
// CATEGORIES, and each extra field as the property its caption or text says (TEL, EMAIL, ADR,
// ORG, BDAY, URL, else a NOTE "Caption: text"). Every extra field that is not simply empty under
// its form caption also carries its slot and caption in a private property of the same property
// group ("quibro3.X-QUIBRO-CAPTION:Fax 2"), and the
// group number is kept in X-QUIBRO-GROUP, so that ContactFromVCard puts everything back where it
// was. A sync that keeps a card's other properties writes with MergeCardParts (vcard_merge.h).

#include "vcard/vcard_card.h"

#include "store/book_record.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum class VCardVersion { V4, V3 };

// Letters, digits and "-": the book's name and the record number, so stable while the contact
// stays in its book, and distinct for two equal contacts.
std::string ContactUid(std::string_view bookFileName, std::uint16_t recordNo);
// The part of ContactUid before the record number, the same for every contact of the book.
std::string ContactUidPrefix(std::string_view bookFileName);

VCard CardFromRecord(const BookRecord& record, const std::array<std::string, 8>& groupNames,
    std::string_view uid, VCardVersion version);

// SerializeVCard(CardFromRecord(...)), written straight into out (no VCard made on the way).
void AppendVCardOfRecord(std::string& out, const BookRecord& record,
    const std::array<std::string, 8>& groupNames, std::string_view uid, VCardVersion version);
std::string WriteVCard(const BookRecord& record, const std::array<std::string, 8>& groupNames,
    std::string_view uid, VCardVersion version);
