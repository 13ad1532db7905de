/*
 * Copies contacts to a sink in the table's order. The table gives only the record numbers; the
 * contents come from the book file through one reader.
 */
#include "book/export_rows.h"

#include "store/book_files.h"
#include "store/checked_book_lock.h"
#include "store/record_blocks.h"
#include "table/contact_table.h"

ExportResult ExportRows(BookState& state, const ContactTable& table, const ChooseFileName& chooseName,
    const OpenExportSink& open, const ExchangeProgress& progress)
{
    if (table.Count() == 0)
        return ExportResult::NothingToExport;
    const std::string chosen = chooseName();
    if (chosen.empty())
        return ExportResult::Cancelled;

    // Taken after the name is chosen, so that a waiting dialog does not hold the book.
    const CheckedBookLock lock(state, LockKind::Shared);
    const std::unique_ptr<ExportSink> sink = open(chosen);
    BookFile book(state.BookFileName);
    RecordReader reader(book);
    const std::size_t total = static_cast<std::size_t>(table.Count());
    ProgressTicker ticker(progress, total);
    for (std::size_t i = 0; i < total; ++i) {
        const std::uint16_t n = table.Row(static_cast<int>(i)).RecordNo;
        sink->Write(n, ReadRecord(reader, n));
        ticker.Stepped(i + 1);
    }
    book.Close();
    // Not reached when a read or write throws: the sink is then destroyed without Finish.
    sink->Finish();
    ticker.Finished();
    return ExportResult::Done;
}
