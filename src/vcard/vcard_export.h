#pragma once

// Export of the table's contacts as vCards: all in one file, or one UID.vcf a contact into a
// folder (a "vdir", as other tools read it).
//
//   ExportVCards(state, table, [&] { return CardFile {path, VCardVersion::V4}; });

#include "vcard/vcard_writer.h"

#include "book/exchange_outcome.h"
#include "book/progress_ticker.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class ContactTable;

// The chosen name cut as an exchange file's is, with ".vcf" added when its last part has no
// extension; an existing folder is kept as it is.
std::string VCardFileName(std::string_view chosen);

inline constexpr const char* CardExportOverBookMessage
    = "Esportazione su una rubrica (.pab) non ammessa: scegliere un file .vcf";

// Where and how to write; an empty name is Cancel.
struct CardFile {
    std::string Name;
    VCardVersion Version = VCardVersion::V4;
};
using ChooseCardFile = std::function<CardFile()>;

// The UID a contact already has elsewhere (its card in a synced folder), or "" for the one made
// from the book's name and the record number.
using UidLookup = std::function<std::string(std::uint16_t recordNo, const BookRecord& record)>;
// Where the known UIDs come from, asked only once a file is chosen.
using UidLookupSource = std::function<UidLookup()>;

// Every table row in display order, read again from the open book under a shared lock. Contacts
// in a shown trash go out with the category "Cestino". A file that is a book is never replaced
// (CardExportOverBookMessage). Cards in a folder are written as the sync writes them, and Done
// only once the folder's file system has been flushed.
ExportResult ExportVCards(BookState& state, const ContactTable& table, const ChooseCardFile& chooseFile,
    const ExchangeProgress& progress = {}, const UidLookupSource& uidLookupSource = {});
