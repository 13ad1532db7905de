#pragma once

// Import of a vCard file, a folder of .vcf files, a CSV file or an exchange file into the open
// book, with the exchange file's rules: every contact through CommitRecord with duplicates
// dropped, one open book file and one table batch.
//
//   ImportResult result = ImportContacts(state, table, [&] { return path; }, std::nullopt);
//   // result.Added, result.Dropped, result.Report ("riga 12: ...", "Rossi.vcf: riga 3: ...")

#include "exchange/exchange.h"
#include "formats/file_formats.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A vCard or CSV import that finds no card or row at all.
inline constexpr const char* NoContactsMessage = "Formato non riconosciuto: nessun contatto nel file";
inline constexpr const char* CsvFolderMessage = "Un'importazione CSV legge un file, non una cartella";

// The chosen file (or folder of .vcf files) in format, or in the format its content shows, read
// in memory that does not grow with the file. The rest of a file is imported past a card or row
// that cannot be read. Errors throw RunError (NoContactsMessage for a vCard or CSV import that
// finds nothing, CsvFolderMessage for a CSV import of a folder); what was imported before stays
// in the book.
ImportResult ImportContacts(BookState& state, ContactTable& table, const ChooseFileName& chooseName,
    std::optional<ContactFormat> format, const ExchangeProgress& progress = {});
