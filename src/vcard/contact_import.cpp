/*
 * Imports contacts into a book from one file, whose format is read off its beginning when not
 * given, or from a folder of .vcf files. An exchange file goes to ImportLines; card and CSV text
 * runs through ImportText, which hands each parsed contact to an Importer, and that commits it or
 * counts it as dropped. UnderTheBook holds the book around this second path and keeps the progress
 * ticker. The Importer puts each contact in state.RecordBuffer before the commit, so contacts have
 * to be taken one at a time.
 */
#include "vcard/contact_import.h"

#include "vcard/csv_reader.h"
#include "vcard/vcard_reader.h"
#include "vcard/vcard_text.h"

#include "base/extra_fields.h"
#include "base/text_lines.h"
#include "base/whole_files.h"
#include "book/commit.h"
#include "book/import_into_book.h"
#include "book/record_rows.h"
#include "store/book_files.h"
#include "store/record_blocks.h"
#include "table/contact_table.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool HoldsLongNumber(const ContactFromCard& c)
{
    return std::any_of(
        c.LongNumbers.begin(), c.LongNumbers.end(), [](const std::string& n) { return !n.empty(); });
}

// Whether record keeps each long number among its extra texts.
bool KeepsNumbers(const BookRecord& record, const ContactFromCard& c)
{
    const ExtraFieldTexts extras
        = UnpackExtraFields(record.PackedCaptions.View(), record.PackedValues.View());
    // An empty entry asks for nothing. The slot and caption do not matter, only that some extra
    // value equals the number exactly.
    return std::all_of(c.LongNumbers.begin(), c.LongNumbers.end(), [&](const std::string& n) {
        return n.empty() || std::find(extras.Values.begin(), extras.Values.end(), n) != extras.Values.end();
    });
}

// Takes contacts into the book during one hold on it and counts each in the result. It owns
// nothing it works on: all five references must outlive it.
class Importer {
public:
    Importer(BookState& state, ContactTable& table, BookFile& book, RecordAppender& appender,
        ContactImport& result)
        : state_(state)
        , table_(table)
        , book_(book)
        , appender_(appender)
        , result_(result)
    {
    }

    void Take(const ContactFromCard& contact)
    {
        state_.RecordBuffer = contact.Record;
        const bool longNumber = HoldsLongNumber(contact);
        if (longNumber) {
            // The contacts it is compared with are read from the file.
            appender_.Flush();
            if (IsDuplicateWithLongNumber(contact)) {
                ++result_.Dropped;
                return;
            }
        }
        // A contact with a long number has been compared above, so it is written without a second
        // check; for the others the check is left to CommitRecord.
        const CommitMode mode = longNumber ? CommitMode::Write : CommitMode::WriteUnlessDuplicate;
        if (CommitRecord(state_, table_, nullptr, mode, &book_, &appender_))
            ++result_.Added;
        else
            ++result_.Dropped;
    }

    // The lines of one card or row come in the order its fields were taken; the file's order
    // reads better.
    void Report(const std::string& prefix, std::vector<ReportLine>& lines)
    {
        // Stable, so that several remarks on one line keep the order they were made in.
        std::stable_sort(lines.begin(), lines.end(),
            [](const ReportLine& a, const ReportLine& b) { return a.Line < b.Line; });
        for (const ReportLine& r : lines)
            result_.Report.push_back(prefix + "riga " + std::to_string(r.Line) + ": " + r.Reason);
        // The parser goes on filling this same list for the next contact; lines left in it would
        // be reported twice.
        lines.clear();
    }

private:
    // A number too long for its field counts as that field: equal only to a contact that keeps
    // the same number.
    bool IsDuplicateWithLongNumber(const ContactFromCard& contact)
    {
        // The table is asked first, so the file is read only when some row has this key.
        const ContactKey key = KeyOfRecord(contact.Record);
        if (!table_.HasEqual(key))
            return false;
        // Several rows may share the key and differ in their long numbers, so the search goes on
        // until one keeps them all.
        for (int i = 0; i < table_.Count(); ++i) {
            const ContactRow& row = table_.Row(i);
            if (KeyOf(row) != key)
                continue;
            BookRecord stored;
            book_.Read(row.RecordNo, stored);
            // Unscrambles the record as it came from the file; its extra fields can be unpacked
            // only after this.
            ScrambleRecord(stored);
            if (KeepsNumbers(stored, contact))
                return true;
        }
        return false;
    }

    BookState& state_;
    ContactTable& table_;
    BookFile& book_;
    RecordAppender& appender_;
    ContactImport& result_;
};

using AtOffset = std::function<void(std::size_t)>;

// Feeds each contact of text to the importer as soon as it is parsed, then reports its lines under
// prefix. at may be empty; otherwise it gets the offset where the contact ended, once the contact
// has been taken.
void ImportText(std::string_view text, ContactFormat format, Importer& importer, const std::string& prefix,
    const std::array<std::string, 8>& groupNames, const AtOffset& at)
{
    std::vector<ReportLine> report;
    const auto take = [&](const ContactFromCard& contact, std::size_t end) {
        importer.Take(contact);
        importer.Report(prefix, report);
        if (at)
            at(end);
    };
    if (format == ContactFormat::Csv) {
        ForEachCsvContact(text, groupNames, report, take);
    } else {
        ContactBuilder builder(groupNames, report);
        ForEachVCard(text, report,
            [&](const VCard& card, std::size_t end) { take(ContactFromVCard(card, builder), end); });
    }
    // Lines added after the last contact, or by a text that has no contact, are still waiting
    // here.
    importer.Report(prefix, report);
}

// The whole import under one hold on the book; total is what the ticker counts to.
void UnderTheBook(BookState& state, ContactTable& table, ContactImport& result,
    const ExchangeProgress& progress, std::size_t total,
    const std::function<void(Importer&, ProgressTicker&)>& body)
{
    ProgressTicker ticker(progress, total);
    ImportIntoBook(state, table, [&](BookFile& book, RecordAppender& appender) {
        Importer importer(state, table, book, appender, result);
        body(importer, ticker);
    });
    ticker.Finished();
}

// The first 65536 bytes are tried for the format before the rest of a file is read.
constexpr std::size_t FormatHeadSize = 1 << 16;

std::string_view WithoutByteOrderMark(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
}

// Whether the format of a text that begins with head shows in head alone: its first line and the
// eleven bytes from its first one that is not blank lie inside it.
bool FormatShowsIn(std::string_view head)
{
    head = WithoutByteOrderMark(head);
    const std::size_t first = head.find_first_not_of(" \t\r\n");
    // Eleven is the length of "BEGIN:VCARD". After two blank bytes the head must hold at least 13
    // bytes, and a line end somewhere; with less, the caller reads the whole file before judging.
    return head.find('\n') != std::string_view::npos && first != std::string_view::npos
        && head.size() - first >= 11;
}

std::vector<fs::path> CardFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Compared in lower case, so "ANNA.VCF" is taken too. Subfolders are not searched.
        std::string extension = entry.path().extension().string();
        std::transform(
            extension.begin(), extension.end(), extension.begin(), [](char c) { return std::tolower(c); });
        if (extension == ".vcf" && entry.is_regular_file())
            files.push_back(entry.path());
    }
    // A directory lists its entries in no set order. Sorting makes the same folder import the same
    // way each time, which also settles which of two duplicates comes first.
    std::sort(files.begin(), files.end());
    return files;
}

// A card, CSV or exchange file. A format not given shows in the file's beginning, and an
// exchange file is read line by line: only a card or CSV file is read whole. No byte is read twice.
ContactImport ImportOneFile(BookState& state, ContactTable& table, const std::string& name,
    std::optional<ContactFormat> format, const ExchangeProgress& progress)
{
    FileText file(name);
    ContactFormat found = format.value_or(ContactFormat::Exchange);
    if (!format) {
        file.ReadUpTo(FormatHeadSize);
        if (!FormatShowsIn(file.Text()))
            file.ReadUpTo(std::string::npos);
        found = FormatOfText(file.Text());
    }
    if (found == ContactFormat::Exchange) {
        // The lines take over the file together with what was already read from it to find the
        // format.
        TextLines lines(std::move(file), '|');
        const ImportResult exchange = ImportLines(state, table, lines, progress);
        return { exchange.Result, exchange.Added, exchange.Dropped, {} };
    }
    file.ReadUpTo(std::string::npos);
    file.Close();
    // Kept here for the whole import, because ImportText works on a view of it.
    const std::string text = std::move(file.Text());
    ContactImport result;
    UnderTheBook(
        state, table, result, progress, text.size(), [&](Importer& importer, ProgressTicker& ticker) {
            // Offsets into a CSV text made UTF-8 may run past the file's size.
            ImportText(text, found, importer, "", state.GroupNames,
                [&](std::size_t end) { ticker.Stepped(std::min(end, text.size())); });
        });
    return result;
}

} // namespace

ContactFormat FormatOfText(std::string_view text)
{
    text = WithoutByteOrderMark(text);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && text.size() - first >= 11
        && EqualsNoCase(text.substr(first, 11), "BEGIN:VCARD"))
        return ContactFormat::VCard;
    const std::string_view firstLine = text.substr(0, text.find('\n'));
    // An exchange line has a byte below ':' and then a colon, as in "3:". The cast keeps bytes
    // above 127 from counting as negative, and so as below ':', where char is signed.
    const bool exchangeLine
        = firstLine.size() > 1 && static_cast<unsigned char>(firstLine[0]) < ':' && firstLine[1] == ':';
    // Exchange is also the answer for a text that matches nothing, an empty one included.
    return !exchangeLine && IsCsvHeader(firstLine) ? ContactFormat::Csv : ContactFormat::Exchange;
}

std::string ImportSummary(const ContactImport& result, Digits digits)
{
    return "Fatto: " + CountText(result.Added, "aggiunto", "aggiunti", digits) + ", "
        + CountText(result.Dropped, "doppio scartato", "doppi scartati", digits);
}

ContactImport ImportContacts(BookState& state, ContactTable& table, const ChooseFileName& chooseName,
    std::optional<ContactFormat> format, const ExchangeProgress& progress)
{
    ContactImport result;
    const ImportChoice choice = ChooseImportFile(state, chooseName);
    if (choice.Result != ImportResult::Done) {
        result.Result = choice.Result;
        return result;
    }
    const std::string& chosen = choice.Name;
    // A format not given counts as vCard here, so a folder can be chosen without naming one; with
    // any other format the name goes to ImportOneFile.
    const bool folder
        = fs::is_directory(chosen) && format.value_or(ContactFormat::VCard) == ContactFormat::VCard;
    if (!folder)
        return ImportOneFile(state, table, chosen, format, progress);
    const std::vector<fs::path> files = CardFiles(chosen);
    // All files share one hold on the book and one result. The ticker counts files, not bytes, so
    // ImportText gets no offset callback, and each report line starts with its file's name, as in
    // "anna.vcf: riga 3: ".
    UnderTheBook(
        state, table, result, progress, files.size(), [&](Importer& importer, ProgressTicker& ticker) {
            for (std::size_t i = 0; i < files.size(); ++i) {
                const std::string text = ReadWholeFile(files[i].string());
                ImportText(text, ContactFormat::VCard, importer, files[i].filename().string() + ": ",
                    state.GroupNames, {});
                ticker.Stepped(i + 1);
            }
        });
    return result;
}
