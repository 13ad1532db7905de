#include "sync/card_codec.h"

#include "base/extra_fields.h"
#include "base/run_error.h"
#include "base/unique_fd.h"
#include "book/typed_record.h"
#include "vcard/vcard_card.h"
#include "vcard/vcard_merge.h"
#include "vcard/vcard_reader.h"
#include "vcard/vcard_writer.h"

#include <cerrno>
#include <sys/random.h>

namespace {

void Add(std::vector<std::string>& report, const std::string& name, const std::vector<ReportLine>& lines)
{
    for (const ReportLine& line : lines)
        report.push_back(name + ": riga " + std::to_string(line.Line) + ": " + line.Reason);
}

VCardVersion VersionOf(const VCard& card)
{
    return card.Version() == "4.0" ? VCardVersion::V4 : VCardVersion::V3;
}

// The one card of a card file; a file without one throws, since a card the sync wrote or read
// before cannot have lost it without being changed by hand.
VCard OnlyCard(std::string_view text)
{
    std::vector<ReportLine> ignored;
    std::vector<VCard> cards = ParseVCards(text, ignored);
    if (cards.empty())
        throw RunError("Scheda illeggibile");
    return std::move(cards.front());
}

} // namespace

CardContact ReadCardContact(std::string_view text, const std::string& name, const BookGroupNames& groupNames,
    std::vector<std::string>& report)
{
    CardContact contact;
    std::vector<ReportLine> lines;
    const std::vector<VCard> cards = ParseVCards(text, lines);
    // A card the reader had to pass lines of is left as it is: a rewrite would lose them. A value
    // in a charset nobody knows is read as text all the same, and loses nothing.
    const bool whole = cards.size() == 1 && !cards.front().PassedOver;
    if (!whole) {
        Add(report, name, lines);
        if (cards.size() == 1)
            Add(report, name, cards.front().Faults);
        report.push_back(name
            + (cards.empty()            ? ": nessuna scheda leggibile, file lasciato com'è"
                    : cards.size() == 1 ? ": righe della scheda non lette, file lasciato com'è"
                                        : ": più di una scheda nel file, file lasciato com'è"));
        return contact;
    }
    const IncomingContact read = ContactFromVCard(cards.front(), groupNames, lines);
    Add(report, name, lines);
    contact.Readable = true;
    contact.Record = read.Record;
    if (const VCardProperty* uid = cards.front().Find("UID"))
        contact.Uid = uid->Value;
    return contact;
}

std::string NewCardText(const BookRecord& record, const BookGroupNames& groupNames, std::string_view uid)
{
    return WriteVCard(record, groupNames, uid, VCardVersion::V4);
}

bool NewCardReadsBack(const BookRecord& record)
{
    const BookRecord& r = record;
    for (const std::string_view text : { r.Surname.View(), r.FirstName.View(), r.Phone.View(),
             r.Mobile.View(), r.Fax.View(), r.Mail.View(), r.PackedCaptions.View(), r.PackedValues.View() }) {
        if (text.find_first_of("\r\n") != std::string_view::npos)
            return false;
    }
    // Packing cuts the values at what the record holds, so their fit is asked of the texts.
    const ExtraFieldTexts extra = UnpackExtraFields(r.PackedCaptions.View(), r.PackedValues.View());
    return PackExtraFields(extra).Captions.size() <= r.PackedCaptions.Capacity && ExtraValuesFit(extra);
}

std::string UpdatedCardText(std::string_view text, const BookRecord& record, const BookGroupNames& groupNames,
    std::uint32_t changedParts)
{
    const VCard kept = OnlyCard(text);
    const VCardProperty* uid = kept.Find("UID");
    const VCard fresh = CardFromRecord(record, groupNames, uid ? uid->Value : NewUid(), VersionOf(kept));
    return SerializeVCard(MergeCardParts(kept, fresh, changedParts));
}

std::string CardTextWithUid(std::string_view text, std::string_view uid)
{
    VCard card = OnlyCard(text);
    if (VCardProperty* property = card.Find("UID"))
        property->Value = uid;
    else
        card.Properties.insert(card.Properties.begin() + (card.Properties.empty() ? 0 : 1),
            VCardProperty { {}, "UID", {}, std::string(uid), 0 });
    return SerializeVCard(card);
}

std::string NewUid()
{
    unsigned char bytes[16];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = RetryInterrupted([&] { return ::getrandom(bytes + got, sizeof bytes - got, 0); });
        if (n < 0)
            ThrowIoError(errno);
        got += static_cast<std::size_t>(n);
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string uid;
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            uid += '-';
        uid += Hex[bytes[i] >> 4];
        uid += Hex[bytes[i] & 15];
    }
    return uid;
}
