// Reads arbitrary text as vCards or as CSV, then checks what every contact read must hold: main
// fields within their widths, six extra fields that pack and unpack again, report lines that
// name lines of the text, and a card written from the contact that reads back as the same
// contact without a report line.
// Input: one option byte (even: vCard, odd: CSV), then the text.

#include "fuzz_check.h"

#include "base/extra_fields.h"
#include "csv/csv_reader.h"
#include "vcard/vcard_reader.h"
#include "vcard/vcard_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

const std::array<std::string, 8> Groups { "Amici       ", "Lavoro      ", "Calcio, bar ", "Gruppo 3    ",
    "Gruppo 4    ", "Gruppo 5    ", "Gruppo 6    ", "Cestino" };

// At most: a line may end in CR, LF or both.
std::size_t LinesOf(std::string_view text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'))
        + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r')) + 1;
}

bool SameRecord(const BookRecord& a, const BookRecord& b)
{
    return a.Group == b.Group && a.Surname.Str() == b.Surname.Str() && a.FirstName.Str() == b.FirstName.Str()
        && a.Phone.Str() == b.Phone.Str() && a.Mobile.Str() == b.Mobile.Str() && a.Fax.Str() == b.Fax.Str()
        && a.Mail.Str() == b.Mail.Str() && a.PackedCaptions.Str() == b.PackedCaptions.Str()
        && a.PackedValues.Str() == b.PackedValues.Str();
}

void Check(const IncomingContact& contact)
{
    const BookRecord& r = contact.Record;
    FUZZ_CHECK(r.Surname.Length <= 12 && r.FirstName.Length <= 12 && r.Phone.Length <= 15
        && r.Mobile.Length <= 12 && r.Fax.Length <= 15 && r.Mail.Length <= 40);
    const std::string captions = r.PackedCaptions.Str(), values = r.PackedValues.Str();
    FUZZ_CHECK(
        std::count(captions.begin(), captions.end(), '|') == ExtraFieldCount && captions.ends_with('|'));
    FUZZ_CHECK(std::count(values.begin(), values.end(), '|') == ExtraFieldCount && values.ends_with('|'));
    const PackedExtraFields again = PackExtraFields(UnpackExtraFields(captions, values));
    FUZZ_CHECK(again.Captions == captions && again.Values == values);

    for (const VCardVersion version : { VCardVersion::V4, VCardVersion::V3 }) {
        std::vector<ReportLine> report;
        const auto cards = ParseVCards(WriteVCard(r, Groups, "quibro-fuzz-1", version), report);
        FUZZ_CHECK(cards.size() == 1 && report.empty());
        const IncomingContact back = ContactFromVCard(cards[0], Groups, report);
        FUZZ_CHECK(report.empty());
        FUZZ_CHECK(SameRecord(back.Record, r));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const bool csv = data[0] % 2 == 1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<ReportLine> report;
    const auto take = [&](const IncomingContact& contact, std::size_t end) {
        FUZZ_CHECK(end <= text.size());
        Check(contact);
    };
    if (csv) {
        ForEachCsvContact(text, Groups, report, take);
    } else {
        ForEachVCard(text, report, [&](const VCard& card, std::size_t end) {
            for (const ReportLine& fault : card.Faults)
                FUZZ_CHECK(fault.Line >= card.Line);
            take(ContactFromVCard(card, Groups, report), end);
        });
    }
    for (const ReportLine& line : report)
        FUZZ_CHECK(line.Line >= 1 && line.Line <= LinesOf(text));
    return 0;
}
