#include "exchange/exchange.h"

#include "base/whole_files.h"
#include "exchange/exchange_format.h"

#include "book/commit.h"
#include "exchange/export_target.h"
#include "store/book_command.h"
#include "store/book_files.h"
#include "store/header.h"
#include "table/contact_table.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::size_t NameLimit = 255;

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool HoldsTxt(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name.find("TXT") != std::string::npos;
}

} // namespace

std::string CutFileName(std::string_view chosen)
{
    std::size_t size = chosen.size();
    if (size > NameLimit) {
        size = NameLimit;
        while (size > 0 && IsContinuationByte(chosen[size]))
            --size;
    }
    return std::string(chosen.substr(0, size));
}

std::string ExportFileName(std::string_view chosen)
{
    std::string name = CutFileName(chosen);
    if (!HoldsTxt(name))
        name += ".txt";
    return name;
}

ExportResult ExportBook(BookState& state, const ContactTable& table, const ChooseFileName& chooseName,
                        const ExchangeProgress& progress)
{
    if (table.Count() == 0)
        return ExportResult::NothingToExport;
    const std::string chosen = chooseName();
    if (chosen.empty())
        return ExportResult::Cancelled;

    const std::string target = ExportFileName(chosen);
    const BookCommand command(state, LockKind::Shared);
    RefuseBookAsTarget(state, target);
    SaveFile out(target);
    BookFile book(state.BookFileName);
    std::string line;
    AppendGroupLine(line, state.GroupNames);
    out.Write(line);
    ProgressTicker ticker(progress, static_cast<std::size_t>(table.Count()));
    for (int i = 0; i < table.Count(); ++i) {
        ReadRecord(state, book, table.Row(i).RecordNo);
        line.clear();
        AppendContactLine(line, state.RecordBuffer);
        out.Write(line);
        ticker.Stepped(static_cast<std::size_t>(i) + 1);
    }
    book.Close();
    out.Commit();
    ticker.Finished();
    return ExportResult::Done;
}

ImportResult ImportFile(BookState& state, ContactTable& table, const ChooseFileName& chooseName,
                        const ExchangeProgress& progress)
{
    ImportResult result;
    if (state.BookFileName.empty()) {
        result.Result = ImportResult::NoBookOpen;
        return result;
    }
    const std::string chosen = chooseName();
    if (chosen.empty()) {
        result.Result = ImportResult::Cancelled;
        return result;
    }

    const std::string text = ReadWholeFile(chosen);
    const BookCommand command(state, LockKind::Exclusive);
    command.ExpectHeader();
    BookFile book(state.BookFileName);
    TableBatch batch(table);
    ProgressTicker ticker(progress, text.size());
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        switch (KindOfLine(line)) {
        case LineKind::Skipped:
            break;
        case LineKind::Groups: {
            const auto names = GroupNamesFromLine(line);
            std::copy(names.begin(), names.end(), state.GroupNames.begin());
            ApplyGroupNames(state, true);
            WriteRecord(state, book, 0);
            break;
        }
        case LineKind::Contact:
            RecordFromContactLine(line, state.RecordBuffer);
            if (CommitRecord(state, table, nullptr, CommitMode::WriteUnlessDuplicate, &book))
                ++result.Added;
            else
                ++result.Dropped;
            break;
        }
        ticker.Stepped(text.size() - rest.size());
    }
    book.Close();
    ticker.Finished();
    return result;
}
