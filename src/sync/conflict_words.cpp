/*
 * Words a conflict in Italian from the place's own word, and stores its origin in a contact's
 * extra field. The sentences are built in UTF-8 and become Windows-1252 as they enter the record,
 * whose packed texts are replaced only once both are known to fit.
 */
#include "sync/conflict_words.h"

#include "base/extra_fields.h"
#include "base/windows1252.h"
#include "book/typed_record.h"
#include "vcard/card_fields.h"

namespace {

// "dalla cartella" → "nella cartella" (start "ne") or "della cartella" (start "de").
std::string Preposition(std::string_view from, std::string_view start)
{
    // Swaps the leading "da" and keeps the rest: "dal server" with "ne" gives "nel server". A word
    // that starts otherwise comes back whole.
    return from.starts_with("da") ? std::string(start) + std::string(from.substr(2)) : std::string(from);
}

} // namespace

std::string BothChangedLine(std::string_view contact, std::string_view from)
{
    return std::string(contact) + ": cambiato sia qui sia " + Preposition(from, "ne")
        + "; tenute le due versioni, quella " + Preposition(from, "de") + " come nuovo contatto";
}

std::string ConflictOrigin(std::string_view from, std::time_t when)
{
    std::tm local {};
    localtime_r(&when, &local);
    char time[32];
    std::strftime(time, sizeof time, "%d/%m/%Y %H:%M", &local);
    return std::string(from) + ", " + time;
}

bool AddConflictField(BookRecord& record, std::string_view origin)
{
    ExtraFieldTexts extra = UnpackExtraFields(record.PackedCaptions.View(), record.PackedValues.View());
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        // A caption other than the form's own marks the field as used even without text, so it is
        // not overwritten.
        if (!extra.Values[i].empty() || (!extra.Captions[i].empty() && extra.Captions[i] != FormCaptions[i]))
            continue;
        extra.Captions[i] = ConflictCaption;
        extra.Values[i] = Windows1252FromUtf8(origin);
        const PackedExtraFields packed = PackExtraFields(extra);
        if (packed.Captions.size() > record.PackedCaptions.Capacity || !ExtraValuesFit(extra))
            return false;
        record.PackedCaptions.Assign(packed.Captions);
        record.PackedValues.Assign(packed.Values);
        return true;
    }
    return false;
}
