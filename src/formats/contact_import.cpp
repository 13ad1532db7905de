#include "formats/contact_import.h"

#include "formats/file_formats.h"

#include "base/ascii_text.h"
#include "base/extra_fields.h"
#include "base/line_source.h"
#include "base/report_reasons.h"
#include "base/run_error.h"
#include "base/text_lines.h"
#include "base/whole_files.h"
#include "base/windows1252.h"
#include "book/commit.h"
#include "book/contact_name.h"
#include "book/import_into_book.h"
#include "book/record_rows.h"
#include "store/book_files.h"
#include "store/record_blocks.h"
#include "table/contact_table.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool HoldsLongNumber(const IncomingContact& c)
{
    return std::any_of(
        c.LongNumbers.begin(), c.LongNumbers.end(), [](const std::string& n) { return !n.empty(); });
}

// Whether record keeps each long number among its extra texts.
bool KeepsNumbers(const BookRecord& record, const IncomingContact& c)
{
    const ExtraFieldTexts extras
        = UnpackExtraFields(record.PackedCaptions.View(), record.PackedValues.View());
    return std::all_of(c.LongNumbers.begin(), c.LongNumbers.end(), [&](const std::string& n) {
        return n.empty() || std::find(extras.Values.begin(), extras.Values.end(), n) != extras.Values.end();
    });
}

bool HoldsAField(const BookRecord& r)
{
    for (const std::string_view text : { r.Surname.View(), r.FirstName.View(), r.Phone.View(),
             r.Mobile.View(), r.Fax.View(), r.Mail.View() }) {
        if (!Trim(text).empty())
            return true;
    }
    return r.PackedValues.View().find_first_not_of('|') != std::string_view::npos;
}

class Importer {
public:
    Importer(
        BookState& state, ContactTable& table, BookFile& book, RecordAppender& appender, ImportResult& result)
        : state_(state)
        , table_(table)
        , book_(book)
        , appender_(appender)
        , result_(result)
        , report_(result.Report)
    {
    }

    // A contact and its report lines; one without any field of the book is left out.
    void Take(const IncomingContact& contact, const std::string& file, std::vector<ReportLine>& lines)
    {
        if (!HoldsAField(contact.Record)) {
            lines.push_back({ contact.Line, "contatto senza alcun campo della rubrica, saltato" });
            Report(file, lines);
            return;
        }
        Commit(contact);
        Report(file, lines, ContactName(contact.Record));
    }

    // The lines of one card or row come in the order its fields were taken; the file's order
    // reads better. Those about a contact name it: "riga 7 (Rossi Mario): ..." or, for a card
    // of a folder, "NAME.vcf (Rossi Mario): riga 7: ...".
    void Report(const std::string& file, std::vector<ReportLine>& lines, const std::string& name = {})
    {
        std::stable_sort(lines.begin(), lines.end(),
            [](const ReportLine& a, const ReportLine& b) { return a.Line < b.Line; });
        const std::string who = name.empty() ? std::string() : " (" + name + ")";
        for (const ReportLine& r : lines) {
            const std::string line = "riga " + std::to_string(r.Line);
            Report(file.empty() ? line + who + ": " + r.Reason : file + who + ": " + line + ": " + r.Reason);
        }
        lines.clear();
    }
    void Report(std::string line) { report_.Add(std::move(line)); }
    // The count of the lines the report did not keep, at its end.
    void Finish() { report_.Finish(); }

private:
    void Commit(const IncomingContact& contact)
    {
        const bool longNumber = HoldsLongNumber(contact);
        if (longNumber) {
            // The contacts it is compared with are read from the file.
            appender_.Flush();
            if (IsDuplicateWithLongNumber(contact)) {
                ++result_.Dropped;
                return;
            }
        }
        const CommitMode mode = longNumber ? CommitMode::Write : CommitMode::WriteUnlessDuplicate;
        if (CommitRecord(state_, table_, contact.Record, nullptr, mode, &book_, &appender_))
            ++result_.Added;
        else
            ++result_.Dropped;
    }

    // A number too long for its field counts as that field: equal only to a contact that keeps
    // the same number.
    bool IsDuplicateWithLongNumber(const IncomingContact& contact)
    {
        const ContactKey key = KeyOfRecord(contact.Record);
        if (!table_.HasEqual(key))
            return false;
        for (int i = 0; i < table_.Count(); ++i) {
            const ContactRow& row = table_.Row(i);
            if (KeyOf(row) != key)
                continue;
            const BookRecord stored = ReadRecord(book_, row.RecordNo);
            if (KeepsNumbers(stored, contact))
                return true;
        }
        return false;
    }

    BookState& state_;
    ContactTable& table_;
    BookFile& book_;
    RecordAppender& appender_;
    ImportResult& result_;
    BoundedReport report_;
};

using AtOffset = std::function<void(std::size_t)>;

// The cards or rows of lines, one at a time; returns how many were found.
std::size_t ImportLinesOf(LineSource& lines, ContactFormat format, Importer& importer,
    const std::string& file, const std::array<std::string, 8>& groupNames, const AtOffset& at)
{
    std::vector<ReportLine> report, contactReport;
    ContactBuilder builder(groupNames, contactReport, true);
    const auto take = [&](const IncomingContact& contact, std::size_t end) {
        importer.Report(file, report);
        importer.Take(contact, file, contactReport);
        if (at)
            at(end);
    };
    const std::size_t found = FormatReadAs(format).ReadContacts(
        lines, builder, report, take, [&] { importer.Report(file, report); });
    importer.Report(file, report);
    return found;
}

// The whole import under one hold on the book; total is what the ticker counts to.
void UnderTheBook(BookState& state, ContactTable& table, ImportResult& result,
    const ExchangeProgress& progress, std::size_t total,
    const std::function<void(Importer&, ProgressTicker&)>& body)
{
    ProgressTicker ticker(progress, total);
    ImportIntoBook(state, table, [&](BookFile& book, RecordAppender& appender) {
        Importer importer(state, table, book, appender, result);
        body(importer, ticker);
        importer.Finish();
    });
    ticker.Finished();
}

constexpr std::size_t FormatHeadSize = 1 << 16;

std::vector<fs::path> CardFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string extension = entry.path().extension().string();
        std::transform(
            extension.begin(), extension.end(), extension.begin(), [](char c) { return std::tolower(c); });
        if (extension == ".vcf" && entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The file's beginning, as far as its format shows: blank lines before its first text are read on
// over, up to a limit, as an exporter may write them.
void ReadFormatHead(FileText& file)
{
    constexpr std::size_t BlankLimit = 1 << 24;
    for (std::size_t head = FormatHeadSize;; head *= 2) {
        file.ReadUpTo(head);
        const std::string_view text = WithoutByteOrderMark(file.Text());
        const std::size_t first = text.find_first_not_of(" \t\r\n");
        const bool shown = first != std::string_view::npos && text.size() - first >= 11;
        if (shown || file.Text().size() < head || head >= BlankLimit)
            return;
    }
}

// A card, CSV or exchange file, read once, in blocks: a format not given shows in the file's
// beginning, and the lines go on from there.
ImportResult ImportOneFile(BookState& state, ContactTable& table, const std::string& name,
    std::optional<ContactFormat> format, const ExchangeProgress& progress)
{
    FileText file(name);
    if (!format)
        ReadFormatHead(file);
    const ContactFormat found = format.value_or(FormatOfText(file.Text()));
    if (found == ContactFormat::Exchange) {
        TextLines lines(std::move(file), '|');
        return ImportLines(state, table, lines, progress);
    }
    FileLineSource lines(file);
    ImportResult result;
    std::size_t cards = 0;
    UnderTheBook(
        state, table, result, progress, lines.Size(), [&](Importer& importer, ProgressTicker& ticker) {
            // A file that grows while it is read may run past the size it had.
            cards = ImportLinesOf(lines, found, importer, "", state.GroupNames,
                [&](std::size_t end) { ticker.Stepped(std::min<std::size_t>(end, lines.Size())); });
        });
    lines.Close();
    if (cards == 0)
        throw RunError(NoContactsMessage);
    return result;
}

ImportResult ImportFolder(
    BookState& state, ContactTable& table, const std::string& folder, const ExchangeProgress& progress)
{
    ImportResult result;
    const std::vector<fs::path> files = CardFiles(folder);
    std::size_t cards = 0;
    UnderTheBook(
        state, table, result, progress, files.size(), [&](Importer& importer, ProgressTicker& ticker) {
            for (std::size_t i = 0; i < files.size(); ++i) {
                FileText file(files[i].string());
                FileLineSource lines(file);
                const std::string fileName = files[i].filename().string();
                const std::size_t found
                    = ImportLinesOf(lines, ContactFormat::VCard, importer, fileName, state.GroupNames, {});
                lines.Close();
                if (found == 0)
                    importer.Report(fileName + ": nessuna scheda vCard nel file, ignorato");
                cards += found;
                ticker.Stepped(i + 1);
            }
        });
    if (cards == 0)
        throw RunError(NoContactsMessage);
    return result;
}

} // namespace

ImportResult ImportContacts(BookState& state, ContactTable& table, const ChooseFileName& chooseName,
    std::optional<ContactFormat> format, const ExchangeProgress& progress)
{
    const ImportChoice choice = ChooseImportFile(state, chooseName);
    if (choice.Result != ImportResult::Done) {
        ImportResult result;
        result.Result = choice.Result;
        return result;
    }
    const std::string& chosen = choice.Name;
    if (!fs::is_directory(chosen) || format == ContactFormat::Exchange)
        return ImportOneFile(state, table, chosen, format, progress);
    if (format == ContactFormat::Csv)
        throw RunError(CsvFolderMessage);
    return ImportFolder(state, table, chosen, progress);
}
