#include "exchange/exchange.h"

#include "base/text_lines.h"
#include "base/whole_files.h"
#include "exchange/exchange_format.h"

#include "base/phone_number.h"
#include "base/windows1252.h"
#include "book/commit.h"
#include "book/contact_name.h"
#include "book/export_rows.h"
#include "book/export_target.h"
#include "book/import_into_book.h"
#include "store/book_files.h"
#include "store/header.h"
#include "store/record_blocks.h"
#include "table/contact_table.h"

#include <algorithm>
#include <cctype>

namespace {

bool HoldsTxt(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name.find("TXT") != std::string::npos;
}

// The line as the format reads it, its "\r" taken off. A line cut by the reader stands whole:
// where its cut-off bytes held a "|", that one lies farther from any field's start than a field
// may reach, so a "|" right at the cut gives the same "Range check error".
std::string_view LineToRead(const TextLines& lines, std::string& longLine)
{
    static_assert(TextLines::LineLimit > ContactLineReach);
    std::string_view line = lines.Line();
    if (lines.Cut()) {
        if (!lines.WatchedCutOff())
            return line;
        // Built in the caller's string because the returned view must stay valid after this call.
        longLine.assign(line);
        longLine += '|';
        return longLine;
    }
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// A phone, mobile or fax number longer than its field: written shorter (FitNumber) or, when no
// form fits, cut as the format always did; reasons gets a line for each. fitted holds the texts.
void FitNumbers(
    ContactLineFields& fields, std::array<std::string, 3>& fitted, std::vector<std::string>& reasons)
{
    constexpr std::string_view Names[] = { "Telefono", "Cellulare", "Fax" };
    constexpr std::size_t Widths[] = { decltype(BookRecord::Phone)::Capacity,
        decltype(BookRecord::Mobile)::Capacity, decltype(BookRecord::Fax)::Capacity };
    for (std::size_t i = 0; i < 3; ++i) {
        std::string_view& number = fields.Main[i + 2];
        const FittedNumber fit = FitNumber(number, Widths[i]);
        if (fit.How == FittedNumber::AsWritten)
            continue;
        if (fit.How == FittedNumber::TooLong) {
            reasons.push_back("\"" + std::string(Names[i]) + "\" tagliato a " + std::to_string(Widths[i])
                + " caratteri, numero intero → " + Utf8FromWindows1252(number));
            continue;
        }
        fitted[i] = fit.Text;
        number = fitted[i];
        reasons.push_back(FittedNumberReason(Names[i], { fit.How, Utf8FromWindows1252(fit.Text) }));
    }
}

void ImportLine(BookState& state, ContactTable& table, BookFile& book, RecordAppender& appender,
    std::string_view line, std::size_t lineNumber, ImportResult& result)
{
    switch (KindOfLine(line)) {
    case LineKind::Skipped:
        break;
    case LineKind::Groups: {
        // The contacts of the lines before go first, so that an error leaves them in the book.
        appender.Flush();
        const auto names = GroupNamesFromLine(line);
        std::copy(names.begin(), names.end(), state.GroupNames.begin());
        ApplyGroupNames(state);
        WriteRecord(book, 0, HeaderRecord(state));
        break;
    }
    case LineKind::Contact: {
        // A duplicate is dropped before any record is made of it; a full book drops it too.
        ContactLineFields fields = FieldsOfContactLine(line);
        std::array<std::string, 3> fitted;
        std::vector<std::string> reasons;
        FitNumbers(fields, fitted, reasons);
        if (table.HasEqual(KeyOfFields(fields))) {
            ++result.Dropped;
            break;
        }
        BookRecord record;
        RecordFromFields(fields, record);
        const std::string who = "riga " + std::to_string(lineNumber) + " (" + ContactName(record) + "): ";
        CommitRecord(state, table, record, nullptr, CommitMode::Write, &book, &appender);
        ++result.Added;
        for (const std::string& reason : reasons)
            result.Report.push_back(who + reason);
        break;
    }
    }
}

// The group line first, then a line a contact.
class ExchangeSink : public ExportSink {
public:
    ExchangeSink(const std::string& target, const std::array<std::string, 8>& groupNames)
        : out_(target, AtLink::Replace)
    {
        AppendGroupLine(line_, groupNames);
        out_.Write(line_);
    }
    void Write(std::uint16_t, const BookRecord& record) override
    {
        line_.clear();
        AppendContactLine(line_, record);
        out_.Write(line_);
    }
    void Finish() override { out_.Commit(); }

private:
    SaveFile out_;
    std::string line_;
};

} // namespace

std::string ExportFileName(std::string_view chosen)
{
    std::string name = CutFileName(chosen);
    // The letters count anywhere in the name and in either case, so "mytxtfile" gets no extension
    // while "contacts" becomes "contacts.txt".
    if (!HoldsTxt(name))
        name += ".txt";
    return name;
}

ExportResult ExportBook(BookState& state, const ContactTable& table, const ChooseFileName& chooseName,
    const ExchangeProgress& progress)
{
    const auto open = [&](const std::string& chosen) -> std::unique_ptr<ExportSink> {
        const std::string target = ExportFileName(chosen);
        RefuseBookAsTarget(state, target);
        return std::make_unique<ExchangeSink>(target, state.GroupNames);
    };
    return ExportRows(state, table, chooseName, open, progress);
}

ImportResult ImportFile(
    BookState& state, ContactTable& table, const ChooseFileName& chooseName, const ExchangeProgress& progress)
{
    const ImportChoice choice = ChooseImportFile(state, chooseName);
    if (choice.Result != ImportResult::Done) {
        ImportResult result;
        result.Result = choice.Result;
        return result;
    }
    TextLines lines(choice.Name, '|');
    return ImportLines(state, table, lines, progress);
}

ImportResult ImportLines(
    BookState& state, ContactTable& table, TextLines& lines, const ExchangeProgress& progress)
{
    ImportResult result;
    ProgressTicker ticker(progress, lines.Size());
    ImportIntoBook(state, table, [&](BookFile& book, RecordAppender& appender) {
        std::string longLine;
        for (std::size_t number = 1; lines.Next(); ++number) {
            ImportLine(state, table, book, appender, LineToRead(lines, longLine), number, result);
            ticker.Stepped(lines.Done());
        }
    });
    lines.Close();
    ticker.Finished();
    return result;
}
