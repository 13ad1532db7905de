#pragma once

#include "base/count_words.h"
#include "exchange/progress_ticker.h"
#include "store/book_state.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ContactTable;
class TextLines;

// Asks for the exchange file's name; an empty answer is Cancel.
using ChooseFileName = std::function<std::string()>;

// The chosen name cut to 255 bytes, never inside a UTF-8 sequence.
std::string CutFileName(std::string_view chosen);
// CutFileName, with ".txt" appended unless it holds "TXT" in any case anywhere.
std::string ExportFileName(std::string_view chosen);

// "Fatto: N contatti esportati in FILE", the count in the singular when 1.
std::string ExportSummary(int contacts, std::string_view file, Digits digits);

enum class ExportResult {
    NothingToExport, // the table has no rows: "Nessun dato da esportare !!"; nothing asked
    Cancelled,
    Done, // "Fatto"
};

// Writes the group names and the contact of every table row, in display order, read again
// from the open book. The book directory stays the current directory.
ExportResult ExportBook(BookState& state, const ContactTable& table, const ChooseFileName& chooseName,
    const ExchangeProgress& progress = {});

struct ImportResult {
    enum Outcome {
        NoBookOpen, // "Nessuna rubrica attiva. Aprire o creare rubrica"; nothing asked or read
        Cancelled,
        Done, // "Fatto"
    } Result
        = Done;
    int Added = 0;
    int Dropped = 0; // equal to a contact already in the table
    // Each number written shorter or cut to fit its field, in UTF-8: "riga L (Rossi Mario): ..."
    std::vector<std::string> Report;
};

// The file an import reads, asked only when a book is open: Done with its name, or the outcome
// that ends the import before anything is read.
struct ImportChoice {
    ImportResult::Outcome Result = ImportResult::Done;
    std::string Name;
};
ImportChoice ChooseImportFile(const BookState& state, const ChooseFileName& chooseName);

// Appends the contacts of the chosen file to the open book, dropping those the table already
// holds; a group line renames the groups and rewrites the header at once. Errors throw
// RunError; what was imported before stays in the book.
ImportResult ImportFile(BookState& state, ContactTable& table, const ChooseFileName& chooseName,
    const ExchangeProgress& progress = {});
// The same from the lines of an open file, the book open.
ImportResult ImportLines(
    BookState& state, ContactTable& table, TextLines& lines, const ExchangeProgress& progress);
