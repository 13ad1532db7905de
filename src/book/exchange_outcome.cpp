/*
 * Settles whether an import may begin, and words the closing line of an import or export with
 * counts from CountText.
 */
#include "book/exchange_outcome.h"

ImportChoice ChooseImportFile(const BookState& state, const ChooseFileName& chooseName)
{
    // Tested before asking, so that no file is picked when there is no book to take it.
    if (state.BookFileName.empty())
        return { ImportResult::NoBookOpen, {} };
    std::string chosen = chooseName();
    if (chosen.empty())
        return { ImportResult::Cancelled, {} };
    // Done here says only that a name was chosen.
    return { ImportResult::Done, std::move(chosen) };
}

std::string ImportSummary(const ImportResult& result, Digits digits)
{
    return std::string(DoneMessage) + ": " + CountText(result.Added, "aggiunto", "aggiunti", digits) + ", "
        + CountText(result.Dropped, "doppio scartato", "doppi scartati", digits);
}

std::string ExportSummary(int contacts, std::string_view file, Digits digits)
{
    return std::string(DoneMessage) + ": "
        + CountText(contacts, "contatto esportato", "contatti esportati", digits) + " in "
        + std::string(file);
}
