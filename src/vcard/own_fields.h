#pragma once

// The extra fields a card of our own writer carries, put back in their slots with their captions.
// Each goes out as its standard property with its slot and caption as parameters
// ("TEL;TYPE=voice;X-QUIBRO-SLOT=2;X-QUIBRO-CAPTION=Casa:06 1"), the notes of several fields as
// the lines of one NOTE that lists their slots and captions
// ("NOTE;X-QUIBRO-SLOT=6,1;X-QUIBRO-CAPTION="Note","Portinaio":Allergico\nPortinaio: Sig. Bianchi"),
// and each caption also in "quibroN.X-QUIBRO-CAPTION"; cards of earlier versions put every
// property of a field in that group.

#include "book/contact_builder.h"
#include "vcard/vcard_card.h"

#include <array>
#include <cstddef>
#include <vector>

// The slots (0 to 5) of the extra fields a property carries; empty for any other property.
std::vector<std::size_t> OwnSlotsOf(const VCardProperty& p);

// Every extra field of our own writer in card that still has its caption, through builder.Own;
// returns the slots taken.
std::array<bool, ExtraFieldCount> TakeOwnFields(const VCard& card, ContactBuilder& builder);
