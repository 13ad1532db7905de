#include "vcard/vcard_merge.h"

#include "vcard/card_fields.h"
#include "vcard/own_fields.h"

namespace {

constexpr std::uint32_t NameBits = PartBit(ContactPart::Surname) | PartBit(ContactPart::FirstName);
// The extra fields are rewritten together: one NOTE holds the notes of several.
constexpr std::uint32_t ExtraBits = ((1u << ExtraFieldSlots) - 1)
    << static_cast<std::size_t>(ContactPart::Extra1);

// The bits of the part a property belongs to, or 0 for one the book does not hold; the first
// TEL of each kind and the first EMAIL are the main fields, as the reader takes them.
class PartsOfCard {
public:
    std::uint32_t Of(const VCardProperty& p)
    {
        if (!OwnSlotsOf(p).empty())
            return ExtraBits;
        if (p.Name == "N" || p.Name == "FN")
            return NameBits;
        if (p.Name == "CATEGORIES" || p.Name == GroupProperty)
            return PartBit(ContactPart::Group);
        if (p.Name == "EMAIL")
            return First(PartBit(ContactPart::Mail));
        if (p.Name == "TEL")
            return First(PartBit(p.HasType("CELL") ? ContactPart::Mobile
                    : p.HasType("FAX")             ? ContactPart::Fax
                                                   : ContactPart::Phone));
        return 0;
    }

private:
    std::uint32_t First(std::uint32_t bit)
    {
        if (seen_ & bit)
            return 0;
        seen_ |= bit;
        return bit;
    }
    std::uint32_t seen_ = 0;
};

std::vector<std::uint32_t> Classify(const VCard& card)
{
    PartsOfCard parts;
    std::vector<std::uint32_t> bits;
    for (const VCardProperty& p : card.Properties)
        bits.push_back(parts.Of(p));
    return bits;
}

} // namespace

VCard MergeCardParts(const VCard& kept, const VCard& fresh, std::uint32_t parts)
{
    if (parts & ExtraBits)
        parts |= ExtraBits;
    const std::vector<std::uint32_t> keptBits = Classify(kept);
    const std::vector<std::uint32_t> freshBits = Classify(fresh);
    const auto freshOf = [&](std::uint32_t bits, VCard& into) {
        for (std::size_t i = 0; i < fresh.Properties.size(); ++i) {
            if (freshBits[i] == bits)
                into.Properties.push_back(fresh.Properties[i]);
        }
    };
    VCard merged;
    merged.Line = kept.Line;
    std::uint32_t placed = 0;
    for (std::size_t i = 0; i < kept.Properties.size(); ++i) {
        const std::uint32_t bits = keptBits[i];
        if ((bits & parts) == 0) {
            merged.Properties.push_back(kept.Properties[i]);
            continue;
        }
        // The book's properties of this part go where the card had its first one.
        if ((placed & bits) == 0)
            freshOf(bits, merged);
        placed |= bits;
    }
    // Parts the card did not have yet come at its end, in the order of fresh.
    for (std::size_t i = 0; i < fresh.Properties.size(); ++i) {
        const std::uint32_t bits = freshBits[i];
        if ((bits & parts) != 0 && (placed & bits) == 0) {
            freshOf(bits, merged);
            placed |= bits;
        }
    }
    return merged;
}
