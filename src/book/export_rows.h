#pragma once

// The one loop of every export, whatever the format writes.

#include "book/exchange_outcome.h"
#include "book/progress_ticker.h"
#include "store/book_record.h"
#include "store/book_state.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ContactTable;

// Where an export's contacts go, opened under the book's lock.
class ExportSink {
public:
    virtual ~ExportSink() = default;
    virtual void Write(std::uint16_t recordNo, const BookRecord& record) = 0;
    // After the last contact, the book already closed: what makes the written whole.
    virtual void Finish() = 0;
};
using OpenExportSink = std::function<std::unique_ptr<ExportSink>(const std::string& chosen)>;

// Nothing asked for an empty table; Cancelled for an empty name. Else, under a shared lock on the
// book, open makes the sink for the chosen name (and refuses a target that is a book), every
// table row in display order is read again from the book and written, and the sink finished.
ExportResult ExportRows(BookState& state, const ContactTable& table, const ChooseFileName& chooseName,
    const OpenExportSink& open, const ExchangeProgress& progress);
