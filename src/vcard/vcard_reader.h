#pragma once

// A vCard (2.1, 3.0 or 4.0) as a contact of the book.
//
//   std::vector<ReportLine> report;
//   for (const VCard& card : ParseVCards(text, report)) {
//       IncomingContact c = ContactFromVCard(card, state.GroupNames, report);
//       CommitRecord(state, table, c.Record, nullptr, CommitMode::Write);
//   }
//
// N (or FN split when N is missing) gives the names, the first TEL of each kind the phone,
// mobile and fax, the first EMAIL the mail; further TELs and EMAILs, ADR, ORG, BDAY, NOTE and URL
// go to the extra fields ("Telefono 2", "Indirizzo", "Azienda", "Compleanno", "Sito", "Note", ...)
// as far as the packing holds them, and a card of our own writer puts its extra fields back in
// their slots. CATEGORIES picks the group by its name ("Cestino" the trash), else group 0. Texts
// become Windows-1252 and are cut to their fields as typed ones are; each change, cut or thing
// left out is a report line.

#include "book/contact_builder.h"
#include "vcard/vcard_card.h"

#include <array>
#include <string>
#include <vector>

IncomingContact ContactFromVCard(
    const VCard& card, const std::array<std::string, 8>& groupNames, std::vector<ReportLine>& report);
// The same with a builder that serves every card of a file, started afresh for this one.
IncomingContact ContactFromVCard(const VCard& card, ContactBuilder& builder);
