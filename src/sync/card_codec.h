#pragma once

// The contacts of the sync as cards and back, through the vCard writer and reader.

#include "store/book_record.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using BookGroupNames = std::array<std::string, 8>;

struct CardContact {
    bool Readable = false;
    BookRecord Record {}; // unscrambled, texts cut to their fields
    std::string Uid; // as the card has it, or empty
};

// The contact of the card file name; what the reader cut, changed or left out is added to
// report as "NAME: riga L: reason".
CardContact ReadCardContact(std::string_view text, const std::string& name, const BookGroupNames& groupNames,
    std::vector<std::string>& report);

std::string NewCardText(const BookRecord& record, const BookGroupNames& groupNames, std::string_view uid);

// True when ReadCardContact gives back every part of record from its NewCardText, so that the
// card need not be read again to learn them: no text holds a line break (the card's lines are
// cut there) and the extra fields pack again within the record's fields.
bool NewCardReadsBack(const BookRecord& record);

// The card with the properties of the contact parts in changedParts (bit i: ContactPart i)
// written from record; every other property, and the UID, stays as it was.
std::string UpdatedCardText(std::string_view text, const BookRecord& record, const BookGroupNames& groupNames,
    std::uint32_t changedParts);

// The same card under another UID.
std::string CardTextWithUid(std::string_view text, std::string_view uid);

// A new UID of letters, digits and "-", random, so that the file UID.vcf keeps its name on a
// server.
std::string NewUid();
