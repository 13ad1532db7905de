#pragma once

// The formats a book is exported to and imported from, one row each: the tool's --format
// values, the window's file dialogs and the detection of an imported file all read this table.
// A new format is its reader and writer plus a row here.

#include "book/contact_builder.h"
#include "book/exchange_outcome.h"
#include "vcard/vcard_export.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ContactTable;
class LineSource;

enum class ContactFormat { Exchange, VCard, Csv };

// Writes every table row to the chosen name (the table is not empty); the name written is
// WrittenName's.
using FormatWriter = ExportResult (*)(BookState& state, const ContactTable& table, const std::string& chosen,
    const ExchangeProgress& progress, const UidLookupSource& uidLookupSource);

using TakeContact = std::function<void(const IncomingContact& contact, std::size_t endOffset)>;
// Reads the contacts of lines one at a time through builder; returns how many cards or rows it
// found. report gets what is left out beside a contact; reported is told after such lines, so
// that report can be emptied.
using ContactReader = std::size_t (*)(LineSource& lines, ContactBuilder& builder,
    std::vector<ReportLine>& report, const TakeContact& take, const std::function<void()>& reported);

struct FileFormat {
    std::string_view Option; // the tool's --format value: "vcard3"
    std::string_view Filter; // the save dialog's filter: "vCard 3.0 (*.vcf)"; none for the exchange file
    std::string_view Kind; // what the import dialog lists: "vCard"
    std::string_view Pattern; // "*.vcf"
    std::optional<ContactFormat> Reads; // what an import reads it as; none for a format only written
    FormatWriter Write = nullptr; // none for a format only read
    // How an import reads its contacts; none for the exchange file, whose lines ImportLines reads.
    ContactReader ReadContacts = nullptr;
    std::string (*WrittenName)(std::string_view chosen) = nullptr;
    // Whether a file's beginning (after a BOM) shows this format; none for the one taken when no
    // other shows.
    bool (*Shows)(std::string_view head) = nullptr;
    bool FirstInDialog = false; // listed first among the save dialog's filters of its pattern
};

inline constexpr std::string_view ExchangeOption = "exchange";

std::span<const FileFormat> FileFormats();

// The row of a --format value, which the tool's arguments have checked.
const FileFormat& FormatOfOption(std::string_view option);
// The first row an import reads as format.
const FileFormat& FormatReadAs(ContactFormat format);
// The --format values of the formats written, or of those read: "exchange|vcard|vcard3".
std::string FormatOptions(bool written);
// The rows with filters whose files are written with pattern, in table order.
std::vector<const FileFormat*> WrittenAs(std::string_view pattern);
// The import dialog's filter of the formats its content shows: "vCard, CSV (*.vcf *.csv)".
std::string ShownFormatsFilter();

// The format a file's beginning shows, after a BOM: the first row whose Shows holds (BEGIN:VCARD
// after blank and "#" comment lines, or comment lines alone, is vCard; a first line of known
// column names separated by "," or ";" is CSV), else the exchange file, whose lines start with a
// group number and ":".
ContactFormat FormatOfText(std::string_view text);

// The export of any format: nothing asked when the table is empty, Cancelled for an empty name.
struct ChosenExport {
    const FileFormat* Format = nullptr;
    std::string Name;
};
ExportResult ExportContacts(BookState& state, const ContactTable& table,
    const std::function<ChosenExport()>& choose, const ExchangeProgress& progress = {},
    const UidLookupSource& uidLookupSource = {});
