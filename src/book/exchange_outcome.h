#pragma once

// What an export or an import of any format comes to, and the one line that tells it.

#include "base/count_words.h"
#include "store/book_state.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Asks for the file's name; an empty answer is Cancel.
using ChooseFileName = std::function<std::string()>;

// What the window says of an exchange file done, and what begins each summary.
inline constexpr const char* DoneMessage = "Fatto";
inline constexpr const char* NothingToExportMessage = "Nessun dato da esportare !!";

enum class ExportResult {
    NothingToExport, // the table has no rows: NothingToExportMessage; nothing asked
    Cancelled,
    Done, // DoneMessage
};

struct ImportResult {
    enum Outcome {
        NoBookOpen, // NoBookOpenMessage; nothing asked or read
        Cancelled,
        Done, // DoneMessage
    } Result
        = Done;
    int Added = 0;
    int Dropped = 0; // equal to a contact already in the table
    // Each card, row, property or column left out, each text cut or changed, in UTF-8:
    // "riga L (Rossi Mario): reason", L the physical line, the contact named where the line is
    // about one; for a folder "NAME.vcf (Rossi Mario): riga L: reason".
    std::vector<std::string> Report;
};

// The file an import reads, asked only when a book is open: Done with its name, or the outcome
// that ends the import before anything is read.
struct ImportChoice {
    ImportResult::Outcome Result = ImportResult::Done;
    std::string Name;
};
ImportChoice ChooseImportFile(const BookState& state, const ChooseFileName& chooseName);

// "Fatto: A aggiunti, D doppi scartati", each count in the singular when 1.
std::string ImportSummary(const ImportResult& result, Digits digits);
// "Fatto: N contatti esportati in FILE", the count in the singular when 1.
std::string ExportSummary(int contacts, std::string_view file, Digits digits);
