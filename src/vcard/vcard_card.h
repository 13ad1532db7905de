#pragma once

// A vCard as a list of its properties, read from and written to text.
//
//   std::vector<ReportLine> report;
//   std::vector<VCard> cards = ParseVCards(text, report);    // 2.1, 3.0 or 4.0, UTF-8 values
//   VCardProperty* tel = cards[0].Find("TEL");
//   std::string out = SerializeVCard(cards[0]);               // CRLF, folded at 75 octets
//
// Every property of a card is kept, also those the book has no field for (a photo, a postal
// address), so that a card can be written again with only some of its properties changed.

#include "vcard/vcard_text.h"

#include "book/report_line.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class LineSource;

struct VCardParameter {
    std::string Name; // upper case; a vCard 2.1 bare type ("CELL") comes as TYPE
    std::string Value; // as written, the quotes of one quoted value removed
    bool Quoted = false; // whether those quotes were there
};

struct VCardProperty {
    std::string Group; // "item1" of "item1.TEL", or empty
    std::string Name; // upper case
    std::vector<VCardParameter> Parameters;
    // UTF-8, still escaped as the card writes it; quoted-printable and CHARSET already undone
    // (and those parameters removed). A base64 value stays as it came.
    std::string Value;
    std::size_t Line = 0; // physical line of the property in the file read, 0 when made here

    // The parameter's value, or empty; name in upper case.
    std::string_view Parameter(std::string_view name) const;
    // Whether a TYPE parameter (any case, comma lists, several TYPE parameters) holds type.
    bool HasType(std::string_view type) const;
    // Base64 or other binary data, never text.
    bool IsBinary() const;
};

struct VCard {
    std::vector<VCardProperty> Properties; // without BEGIN and END
    std::size_t Line = 0; // physical line of BEGIN:VCARD
    // The card's lines the reader passed over (no property, an unknown charset, no END:VCARD).
    std::vector<ReportLine> Faults;
    // Whether a line of the card is not among its properties (no property, one too many, no
    // END:VCARD): the card written again would lose it.
    bool PassedOver = false;

    // The first property of that name (upper case), or nullptr.
    VCardProperty* Find(std::string_view name);
    const VCardProperty* Find(std::string_view name) const;
    // The card's VERSION value, "3.0" when it has none.
    std::string_view Version() const;
};

// Every card of the lines: a BOM, any line ends, folded lines, quoted-printable soft line breaks,
// property groups, parameters in any case, values in their CHARSET. A line in a card that is no
// property is passed over (a fault of its card); a card inside a card (a vCard 2.1 AGENT) is a
// card of its own, taken before the card around it goes on; a card without END:VCARD runs to the
// end of the file. Text outside cards is reported. Returns the number of cards found.
std::size_t ForEachVCard(LineSource& lines, std::vector<ReportLine>& report,
    const std::function<void(const VCard& card, std::size_t endOffset)>& take);
// The same over a text, and its cards as a list.
std::size_t ForEachVCard(std::string_view text, std::vector<ReportLine>& report,
    const std::function<void(const VCard& card, std::size_t endOffset)>& take);
std::vector<VCard> ParseVCards(std::string_view text, std::vector<ReportLine>& report);

// BEGIN, the properties in their order, END; CRLF, lines folded at 75 octets without splitting a
// UTF-8 sequence.
std::string SerializeVCard(const VCard& card);
void AppendVCard(std::string& out, const VCard& card);
