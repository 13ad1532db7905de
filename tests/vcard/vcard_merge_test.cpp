/*
 * Checks that merging a freshly built card into a kept one changes just the parts named in a bit
 * mask. One kept card is parsed from text and one fresh card is built from a book record; each
 * table row merges the two under its own mask. The result is flattened to text lines and compared
 * whole, so lost, added or reordered properties fail as well as wrong values.
 */
#include "vcard/vcard_merge.h"
#include "vcard/vcard_writer.h"

#include "support/book_builder.h"

#include <gtest/gtest.h>

namespace {

// Names are padded with blanks to 12 characters, except the last; the expected CATEGORIES:Lavoro
// carries no padding.
const std::array<std::string, 8> Groups { "Amici       ", "Lavoro      ", "Gruppo 2    ", "Gruppo 3    ",
    "Gruppo 4    ", "Gruppo 5    ", "Gruppo 6    ", "Cestino" };

// A phone's card: more than the book holds.
const char* const Kept
    = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:tel-1\r\nFN:Mario Rossi jr\r\nN:Rossi;Mario;;;\r\n"
      "TEL;TYPE=voice:02 1\r\nTEL;TYPE=cell:333 1\r\nTEL;TYPE=work:02 3\r\nEMAIL:m@x.it\r\n"
      "EMAIL:m2@x.it\r\nPHOTO;ENCODING=b;TYPE=JPEG:AAAA\r\nADR:;;Via Roma 1;Milano;;;\r\n"
      "CATEGORIES:Amici\r\nEND:VCARD\r\n";

std::vector<std::string> Lines(const VCard& card)
{
    std::vector<std::string> lines;
    // Parameters such as TYPE are left out, so a merge that changed only those would still compare
    // equal. A grouped property reads like quibro2.X-QUIBRO-CAPTION:Sito.
    for (const VCardProperty& p : card.Properties)
        lines.push_back((p.Group.empty() ? "" : p.Group + ".") + p.Name + ":" + p.Value);
    return lines;
}

TEST(VCardMergeParts, ReplacesOnlyThePartsGiven)
{
    std::vector<ReportLine> report;
    // at(0) throws if parsing yields no card, which fails the test instead of reading past the
    // end.
    const VCard kept = ParseVCards(Kept, report).at(0);
    // The empty mobile is deliberate input: with its bit set, TEL:333 1 must vanish. Group 1 picks
    // Lavoro, counting from 0.
    const VCard fresh = CardFromRecord(RecordOf({ 1, "Rossi", "Mario", "02 9", "", "", "nuova@x.it",
                                           "Telefono 2|Sito|||||", "|www.x.it|||||" }),
        Groups, "tel-1", VCardVersion::V3);
    const struct {
        const char* what;
        // Bits combine with |. ExtraBit(1) alone still brings the captions quibro3 to quibro6.
        std::uint32_t parts;
        std::vector<std::string> lines;
    } cases[] = {
        { "nothing", 0, Lines(kept) },
        { "the phone, in its place", PartBit(ContactPart::Phone),
            { "VERSION:3.0", "UID:tel-1", "FN:Mario Rossi jr", "N:Rossi;Mario;;;", "TEL:02 9", "TEL:333 1",
                "TEL:02 3", "EMAIL:m@x.it", "EMAIL:m2@x.it", "PHOTO:AAAA", "ADR:;;Via Roma 1;Milano;;;",
                "CATEGORIES:Amici" } },
        { "the mobile emptied in the book: only the first cell goes", PartBit(ContactPart::Mobile),
            { "VERSION:3.0", "UID:tel-1", "FN:Mario Rossi jr", "N:Rossi;Mario;;;", "TEL:02 1", "TEL:02 3",
                "EMAIL:m@x.it", "EMAIL:m2@x.it", "PHOTO:AAAA", "ADR:;;Via Roma 1;Milano;;;",
                "CATEGORIES:Amici" } },
        { "the mail and the group; the second mail stays",
            PartBit(ContactPart::Mail) | PartBit(ContactPart::Group),
            { "VERSION:3.0", "UID:tel-1", "FN:Mario Rossi jr", "N:Rossi;Mario;;;", "TEL:02 1", "TEL:333 1",
                "TEL:02 3", "EMAIL:nuova@x.it", "EMAIL:m2@x.it", "PHOTO:AAAA", "ADR:;;Via Roma 1;Milano;;;",
                "CATEGORIES:Lavoro", "X-QUIBRO-GROUP:1" } },
        { "names: N and FN together", PartBit(ContactPart::Surname),
            { "VERSION:3.0", "UID:tel-1", "FN:Mario Rossi", "N:Rossi;Mario;;;", "TEL:02 1", "TEL:333 1",
                "TEL:02 3", "EMAIL:m@x.it", "EMAIL:m2@x.it", "PHOTO:AAAA", "ADR:;;Via Roma 1;Milano;;;",
                "CATEGORIES:Amici" } },
        // One NOTE may hold the notes of several fields: the extra fields go together.
        { "extra fields the card did not have come at the end, all of them", ExtraBit(1),
            { "VERSION:3.0", "UID:tel-1", "FN:Mario Rossi jr", "N:Rossi;Mario;;;", "TEL:02 1", "TEL:333 1",
                "TEL:02 3", "EMAIL:m@x.it", "EMAIL:m2@x.it", "PHOTO:AAAA", "ADR:;;Via Roma 1;Milano;;;",
                "CATEGORIES:Amici", "quibro2.X-QUIBRO-CAPTION:Sito", "URL:www.x.it",
                "quibro3.X-QUIBRO-CAPTION:", "quibro4.X-QUIBRO-CAPTION:", "quibro5.X-QUIBRO-CAPTION:",
                "quibro6.X-QUIBRO-CAPTION:" } },
    };
    // Both cards are const and shared by the rows, and EXPECT_EQ lets later rows run after a
    // failure.
    for (const auto& c : cases)
        EXPECT_EQ(Lines(MergeCardParts(kept, fresh, c.parts)), c.lines) << c.what;
}

} // namespace
