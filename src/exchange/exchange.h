#pragma once

#include "book/exchange_outcome.h"
#include "book/progress_ticker.h"
#include "store/book_state.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ContactTable;
class TextLines;

// CutFileName, with ".txt" appended unless it holds "TXT" in any case anywhere.
std::string ExportFileName(std::string_view chosen);

// Writes the group names and the contact of every table row, in display order, read again
// from the open book. The book directory stays the current directory.
ExportResult ExportBook(BookState& state, const ContactTable& table, const ChooseFileName& chooseName,
    const ExchangeProgress& progress = {});

// Appends the contacts of the chosen file to the open book, dropping those the table already
// holds; a group line renames the groups and rewrites the header at once. Errors throw
// RunError; what was imported before stays in the book.
ImportResult ImportFile(BookState& state, ContactTable& table, const ChooseFileName& chooseName,
    const ExchangeProgress& progress = {});
// The same from the lines of an open file, the book open.
ImportResult ImportLines(
    BookState& state, ContactTable& table, TextLines& lines, const ExchangeProgress& progress);
