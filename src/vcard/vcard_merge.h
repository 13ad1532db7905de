#pragma once

// A card written again with only some of its properties from the book.
//
//   VCard fresh = CardFromRecord(record, groupNames, uid, version);
//   VCard card = MergeCardParts(kept, fresh, PartBit(ContactPart::Phone));
//
// Only the properties of the parts in the mask (card_parts.h) are taken from fresh, in the place
// of kept's; every other property of kept stays where it was: a postal address, a photo, a third
// phone, a second mail.

#include "vcard/card_parts.h"
#include "vcard/vcard_card.h"

#include <cstdint>

VCard MergeCardParts(const VCard& kept, const VCard& fresh, std::uint32_t parts);
