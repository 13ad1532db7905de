#pragma once

// A vCard (2.1, 3.0 or 4.0) as a contact of the book.
//
//   std::vector<ReportLine> report;
//   for (const VCard& card : ParseVCards(text, report)) {
//       ContactFromCard c = ContactFromVCard(card, state.GroupNames, report);
//       state.RecordBuffer = c.Record;   // then CommitRecord
//   }
//
// N (or FN split when N is missing) gives the names, the first TEL of each kind the phone,
// mobile and fax, the first EMAIL the mail; further TELs and EMAILs, ADR, ORG, BDAY, NOTE and URL
// go to the extra fields ("Telefono 2", "Indirizzo", "Azienda", "Compleanno", "Sito", "Note", ...)
// as far as the packing holds them, and a card of our own writer puts its extra fields back in
// their slots. CATEGORIES picks the group by its name ("Cestino" the trash), else group 0. Texts
// become Windows-1252 and are cut to their fields as typed ones are; each change, cut or thing
// left out is a report line.

#include "vcard_card.h"

#include "store/book_record.h"

#include <array>
#include <string>
#include <vector>

struct ContactFromCard {
    BookRecord Record;  // unscrambled, ready for RecordBuffer
    // Phone, mobile and fax numbers too long for their field even without spaces: their field
    // is empty and the number is kept whole in an extra field. Windows-1252; empty normally.
    // A duplicate test counts them as the field they belong in.
    std::array<std::string, 3> LongNumbers;
};

ContactFromCard ContactFromVCard(const VCard& card, const std::array<std::string, 8>& groupNames,
                                 std::vector<ReportLine>& report);
