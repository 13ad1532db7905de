/*
 * Ties each file format to its functions in one constant table, Formats, which the lookups, the
 * dialog texts and the detection all scan from the top, so the order of rows decides which match
 * wins. A null function pointer or an empty filter marks what a row does not offer. An export runs
 * from ExportContacts through the chosen row's Write, where small adapters fit the exchange and
 * vCard writers to one signature. Detection runs from FormatOfText through the rows' Shows
 * functions and ends at the exchange format when none holds.
 */
#include "formats/file_formats.h"

#include "base/ascii_text.h"
#include "csv/csv_reader.h"
#include "exchange/exchange.h"
#include "table/contact_table.h"
#include "vcard/vcard_reader.h"

#include <algorithm>

namespace {

// The text after the blank lines and the "#" comment lines some exporters write before their first
// card (an exchange file's first line may start with "#:"); comments tells whether there were any.
std::string_view PastComments(std::string_view text, bool& comments)
{
    // Each pass drops blanks, then one comment line up to its line break, which the next pass
    // drops as a blank. "# a\r\n\r\nBEGIN:VCARD" takes two passes.
    for (;;) {
        const std::size_t first = text.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos)
            return {};
        text.remove_prefix(first);
        if (text[0] != '#' || text.starts_with("#:"))
            return text;
        // Set before the line end is looked for, so a head cut off inside its first comment line
        // still counts as having comments.
        comments = true;
        const std::size_t end = text.find_first_of("\r\n");
        if (end == std::string_view::npos)
            return {};
        text.remove_prefix(end);
    }
}

// BEGIN:VCARD first (after blank lines and "#" comment lines), or comment lines alone.
bool ShowsVCard(std::string_view head)
{
    bool comments = false;
    const std::string_view first = PastComments(head, comments);
    // An empty or blank head leaves comments false and is no vCard; only a head used up by comment
    // lines passes the second test.
    return (first.size() >= 11 && EqualsNoCase(first.substr(0, 11), "BEGIN:VCARD"))
        || (comments && first.empty());
}

// A first line of known column names separated by "," or ";", unless it starts as an exchange
// file's lines do, with a group number and ":".
bool ShowsCsv(std::string_view head)
{
    const std::string_view firstLine = head.substr(0, head.find_first_of("\r\n"));
    // The cast keeps bytes above 0x7f from comparing as negative where char is signed: 0xC3 stays
    // 195, not below ':' (58). "1:" at the start makes an exchange line, "Nome;" does not.
    const bool exchangeLine
        = firstLine.size() > 1 && static_cast<unsigned char>(firstLine[0]) < ':' && firstLine[1] == ':';
    return !exchangeLine && IsCsvHeader(firstLine);
}

ExportResult WriteExchange(BookState& state, const ContactTable& table, const std::string& chosen,
    const ExchangeProgress& progress, const UidLookupSource&)
{
    // ExportBook asks for its file name through a callback; the name already chosen is handed
    // back.
    return ExportBook(
        state, table, [&] { return chosen; }, progress);
}

// The version is a template parameter so that each instance is a plain function whose address fits
// FormatWriter; a lambda capturing it could not be stored there.
template <VCardVersion Version>
ExportResult WriteVCards(BookState& state, const ContactTable& table, const std::string& chosen,
    const ExchangeProgress& progress, const UidLookupSource& uidLookupSource)
{
    return ExportVCards(
        state, table,
        [&] {
            return CardFile { chosen, Version };
        },
        progress, uidLookupSource);
}

std::size_t ReadVCards(LineSource& lines, ContactBuilder& builder, std::vector<ReportLine>& report,
    const TakeContact& take, const std::function<void()>&)
{
    // Each card becomes a contact inside the callback and goes to take at once with its end
    // offset, so no list of cards builds up here.
    return ForEachVCard(lines, report,
        [&](const VCard& card, std::size_t end) { take(ContactFromVCard(card, builder), end); });
}

// In the order the tool's usage lists them; the save dialog puts FirstInDialog ahead.
const FileFormat Formats[] = {
    { ExchangeOption, "", "Testo", "*.txt", ContactFormat::Exchange, WriteExchange, nullptr, ExportFileName },
    { "vcard", "vCard 4.0 (*.vcf)", "vCard", "*.vcf", ContactFormat::VCard, WriteVCards<VCardVersion::V4>,
        ReadVCards, VCardFileName, ShowsVCard },
    // 3.0 first in the dialog: what phones read best.
    { "vcard3", "vCard 3.0 (*.vcf)", "vCard", "*.vcf", std::nullopt, WriteVCards<VCardVersion::V3>, nullptr,
        VCardFileName, nullptr, true },
    { "csv", "", "CSV", "*.csv", ContactFormat::Csv, nullptr, ForEachCsvContact, nullptr, ShowsCsv },
};

} // namespace

std::span<const FileFormat> FileFormats()
{
    return Formats;
}

const FileFormat& FormatOfOption(std::string_view option)
{
    const auto row = std::find_if(
        std::begin(Formats), std::end(Formats), [&](const FileFormat& f) { return f.Option == option; });
    // An option no row has falls back to the first row, the exchange format, so that row must stay
    // first.
    return row == std::end(Formats) ? Formats[0] : *row;
}

const FileFormat& FormatReadAs(ContactFormat format)
{
    // Dereferenced without a test for the end: each ContactFormat value needs a row that reads it.
    // The "vcard3" row reads nothing, so VCard finds "vcard".
    return *std::find_if(
        std::begin(Formats), std::end(Formats), [&](const FileFormat& f) { return f.Reads == format; });
}

std::string FormatOptions(bool written)
{
    std::string options;
    for (const FileFormat& f : Formats) {
        // With written true this leaves "exchange|vcard|vcard3", with false "exchange|vcard|csv".
        if (written ? f.Write == nullptr : !f.Reads)
            continue;
        if (!options.empty())
            options += '|';
        options += f.Option;
    }
    return options;
}

std::vector<const FileFormat*> WrittenAs(std::string_view pattern)
{
    std::vector<const FileFormat*> rows;
    for (const FileFormat& f : Formats) {
        if (f.Write && f.Pattern == pattern && !f.Filter.empty())
            rows.push_back(&f);
    }
    // Stable, so rows keep their table order within each half: for "*.vcf" the rows vcard, vcard3
    // become vcard3, vcard. The pointers lead into the static table and stay valid.
    std::stable_partition(rows.begin(), rows.end(), [](const FileFormat* f) { return f->FirstInDialog; });
    return rows;
}

std::string ShownFormatsFilter()
{
    std::string kinds;
    std::string patterns;
    for (const FileFormat& f : Formats) {
        // The "vcard3" row has no Shows, which keeps vCard from being listed twice.
        if (!f.Shows)
            continue;
        kinds += (kinds.empty() ? "" : ", ") + std::string(f.Kind);
        patterns += (patterns.empty() ? "" : " ") + std::string(f.Pattern);
    }
    return kinds + " (" + patterns + ")";
}

ContactFormat FormatOfText(std::string_view text)
{
    // Left in place, the mark would stand before "BEGIN:VCARD" and the match at the first
    // character would fail.
    text = WithoutByteOrderMark(text);
    for (const FileFormat& f : Formats) {
        // A row with Shows must also have Reads, as it is dereferenced here.
        if (f.Shows && f.Shows(text))
            return *f.Reads;
    }
    return ContactFormat::Exchange;
}

ExportResult ExportContacts(BookState& state, const ContactTable& table,
    const std::function<ChosenExport()>& choose, const ExchangeProgress& progress,
    const UidLookupSource& uidLookupSource)
{
    if (table.Count() == 0)
        return ExportResult::NothingToExport;
    const ChosenExport chosen = choose();
    if (chosen.Name.empty())
        return ExportResult::Cancelled;
    // The chosen row must be set and have a writer: the CSV row's Write is null.
    return chosen.Format->Write(state, table, chosen.Name, progress, uidLookupSource);
}
