/*
 * Checks the mapping between contacts of a book and vCards in both directions, and that a contact
 * survives the trip out and back. ReadOne takes a card's text through the parser and the reader to
 * a contact, and the round trips feed it what WriteVCard produced. The six extra fields of a
 * contact are two strings, captions and values, whose parts end in | and belong together by
 * position. X-QUIBRO parameters and quibro groups in the written cards carry slot and caption, so
 * the reader can put a field back where it was. Contacts hold Windows-1252 text, cards UTF-8.
 */
#include "vcard/vcard_reader.h"
#include "vcard/vcard_writer.h"

#include "support/book_builder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The index is the group number stored in a contact, so the order matters to many expected values:
// Lavoro is 1, "Amici, cari" is 2 and Cestino, the trash, is 7. Names before the last are padded
// with spaces to 12 characters, and a category must match without that padding. "Amici, cari" has
// a comma so that escaping inside CATEGORIES is tested too.
const std::array<std::string, 8> Groups { "Amici       ", "Lavoro      ", "Amici, cari ", "Gruppo 3    ",
    "Calcetto    ", "Vicini      ", "Medici      ", "Cestino" };
// The captions a contact gets for slots to which the card gives none. Most expected contacts use
// it whole; where a field with another caption takes a slot, the expectation spells out all six.
const std::string FormCaptions = "Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|";

// One report serves both steps, so it can hold lines from the parser as well as from the mapping.
struct Read {
    Contact contact;
    std::vector<ReportLine> report;
};

// Meant for texts of exactly one card. ASSERT_EQ cannot be used here because it returns without a
// value, so a wrong count is recorded as a failure and the empty case leaves before cards[0] is
// touched.
Read ReadOne(const std::string& text)
{
    Read read;
    const auto cards = ParseVCards(text, read.report);
    EXPECT_EQ(cards.size(), 1u);
    if (cards.empty())
        return read;
    read.contact = ContactOf(ContactFromVCard(cards[0], Groups, read.report).Record);
    return read;
}

std::string Card(const std::string& version, const std::string& body)
{
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + body + "END:VCARD\r\n";
}

// Cards of other programs, each with the contact it must give and how many report lines.
struct ReaderCase {
    const char* what;
    std::string card;
    Contact want;
    std::size_t reports;
};
// A number that does not fit as written loses its spaces and signs, with a report: "+39 333
// 123456" enters the mobile field as "+39333123456". An Italian mobile still too long drops its
// +39: "+39 347 123 4567" becomes "3471234567". A number that fits in neither way is never cut but
// moves whole to an extra field, as the +44 7911 one under "Cellulare". Names, in contrast, are
// cut to 12 characters. Of four plain phones the fourth finds no slot of its kind and gives that
// row's one report.
const ReaderCase ReaderCases[] = {
    { "3.0 with types in lower case",
        Card("3.0",
            "N:Rossi;Mario;;;\r\nFN:Mario Rossi\r\nTEL;type=HOME,voice:06 1\r\n"
            "TEL;type=CELL:333 1\r\nTEL;TYPE=FAX,WORK:06 9\r\nEMAIL;TYPE=INTERNET:m@r.it\r\n"),
        { 0, "Rossi", "Mario", "06 1", "333 1", "06 9", "m@r.it", FormCaptions, "||||||" }, 0 },
    { "2.1 quoted-printable from a phone",
        Card("2.1",
            "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Nicol=C3=B2;Pi=\r\n=C3=A0\r\n"
            "TEL;CELL;PREF:+39 333 123456\r\n"),
        { 0, "Nicol\xf2", "Pi\xe0", "", "+39333123456", "", "", FormCaptions, "||||||" }, 1 },
    { "FN split when N is missing", Card("4.0", "FN:Gian Luca Verdi\r\n"),
        { 0, "Verdi", "Gian Luca", "", "", "", "", FormCaptions, "||||||" }, 0 },
    { "4.0 tel URI", Card("4.0", "N:V;L;;;\r\nTEL;VALUE=uri;TYPE=voice:tel:+39-06-1\r\n"),
        { 0, "V", "L", "+39-06-1", "", "", "", FormCaptions, "||||||" }, 0 },
    { "a text number that begins with tel:", Card("4.0", "N:V;L;;;\r\nTEL;TYPE=voice:Tel: 06 1\r\n"),
        { 0, "V", "L", "Tel: 06 1", "", "", "", FormCaptions, "||||||" }, 0 },
    { "further phones and mails to their extra fields",
        Card("3.0",
            "N:R;M;;;\r\nTEL:1\r\nTEL:2\r\nTEL:3\r\nTEL:4\r\nTEL;TYPE=CELL:5\r\nTEL;TYPE=CELL:6\r\n"
            "TEL;TYPE=FAX:7\r\nTEL;TYPE=FAX:8\r\nEMAIL:a@x\r\nEMAIL:b@x\r\nNOTE:nota\r\n"),
        { 0, "R", "M", "1", "5", "7", "a@x", FormCaptions, "2|3|8|6|b@x|nota|" }, 1 },
    { "address, company, birthday, web site in free slots",
        Card("3.0",
            "N:R;M;;;\r\nitem1.ADR;TYPE=HOME:;;Via Roma 3;Roma;;00100;Italia\r\nORG:Rossi SpA;Vendite\r\n"
            "BDAY:1970-05-17\r\nURL:http://r.it\r\nPHOTO;ENCODING=b;TYPE=JPEG:AAAA\r\n"),
        { 0, "R", "M", "", "", "", "", "Indirizzo|Azienda|Compleanno|Sito|Mail2|Note|",
            "Via Roma 3, Roma, 00100, Italia|Rossi SpA, Vendite|1970-05-17|http://r.it|||" },
        0 },
    { "phone labels in a grouped X-ABLabel",
        Card("3.0",
            "N:R;M;;;\r\nitem1.TEL;type=pref:+39347\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\n"
            "item2.TEL:06 2\r\nitem2.X-ABLabel:_$!<HomeFAX>!$_\r\nitem3.TEL;type=HOME:06 3\r\n"
            "item3.X-ABLabel:Ufficio\r\nitem4.TEL:338\r\nITEM4.x-ablabel:iphone\r\n"
            "item5.TEL:06 5\r\nitem5.X-ABLabel:WorkFAX\r\nitem6.TEL:06 6\r\n"
            "item6.X-ABLabel:_$!<Main>!$_\r\n"),
        { 0, "R", "M", "06 3", "+39347", "06 2", "", FormCaptions, "06 6||06 5|338|||" }, 0 },
    { "a free label leaves the kind to the TYPE",
        Card("3.0", "N:R;M;;;\r\nitem1.TEL;type=CELL:339\r\nitem1.X-ABLabel:Ufficio\r\n"),
        { 0, "R", "M", "", "339", "", "", FormCaptions, "||||||" }, 0 },
    { "category names a group", Card("3.0", "N:R;;;;\r\nCATEGORIES:Ignota,lavoro\r\n"),
        { 1, "R", "", "", "", "", "", FormCaptions, "||||||" }, 0 },
    { "category with an escaped comma", Card("3.0", "N:R;;;;\r\nCATEGORIES:Amici\\, cari\r\n"),
        { 2, "R", "", "", "", "", "", FormCaptions, "||||||" }, 0 },
    { "Cestino is the trash", Card("4.0", "N:R;;;;\r\nCATEGORIES:Cestino\r\n"),
        { 7, "R", "", "", "", "", "", FormCaptions, "||||||" }, 0 },
    { "texts cut to their fields", Card("3.0", "N:Abcdefghijklmn;Nome lunghissimo;;;\r\n"),
        { 0, "Abcdefghijkl", "Nome lunghis", "", "", "", "", FormCaptions, "||||||" }, 2 },
    { "a character Windows-1252 lacks", Card("4.0", "N:\xE5\xBC\xA0;Wei;;;\r\n"),
        { 0, "?", "Wei", "", "", "", "", FormCaptions, "||||||" }, 1 },
    { "a long number is kept whole", Card("3.0", "N:R;;;;\r\nTEL;TYPE=CELL:+44 7911 123 456 789\r\n"),
        { 0, "R", "", "", "", "", "", "Cellulare|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|",
            "+44 7911 123 456 789||||||" },
        1 },
    { "a number without spaces fits", Card("3.0", "N:R;;;;\r\nTEL:+39 06 1234 5678 9\r\n"),
        { 0, "R", "", "+3906123456789", "", "", "", FormCaptions, "||||||" }, 1 },
    { "Italian numbers that fit as written",
        Card("3.0", "N:R;;;;\r\nTEL:06 1234 5678\r\nTEL;TYPE=CELL:347 123 4567\r\n"),
        { 0, "R", "", "06 1234 5678", "347 123 4567", "", "", FormCaptions, "||||||" }, 0 },
    { "a foreign number that fits without its signs", Card("3.0", "N:R;;;;\r\nTEL:+44 (20) 7946-0958\r\n"),
        { 0, "R", "", "+442079460958", "", "", "", FormCaptions, "||||||" }, 1 },
    { "an Italian mobile in its national form",
        Card("3.0", "N:R;;;;\r\nTEL;TYPE=CELL:+39 347 123 4567\r\nTEL;TYPE=FAX:0039 (06) 1234-5678\r\n"),
        { 0, "R", "", "", "3471234567", "00390612345678", "", FormCaptions, "||||||" }, 2 },
    { "escaped separators inside the name's parts", Card("3.0", "N:Rossi\\;Bianchi;Anna\\, Maria;;\r\n"),
        { 0, "Rossi;Bianch", "Anna, Maria", "", "", "", "", FormCaptions, "||||||" }, 1 },
    { "a name of one part", Card("3.0", "N:Solo\r\n"),
        { 0, "Solo", "", "", "", "", "", FormCaptions, "||||||" }, 0 },
    { "our slot group without its caption is read as any other",
        Card("3.0", "N:R;;;;\r\nquibro2.TEL;TYPE=CELL:333 2\r\nquibro3.ORG:Ditta\r\n"),
        { 0, "R", "", "", "333 2", "", "", "Azienda|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|",
            "Ditta||||||" },
        0 },
    { "an organisation without names files the card", Card("3.0", "ORG:Bike Shop;Vendite\r\n"),
        { 0, "Bike Shop", "", "", "", "", "", "Azienda|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|",
            "Bike Shop, Vendite||||||" },
        0 },
    { "an empty N gives way to FN", Card("4.0", "N:;;;;\r\nFN:Rossi, Mario\r\n"),
        { 0, "Rossi", "Mario", "", "", "", "", FormCaptions, "||||||" }, 0 },
    { "a company's card gives its name as FN and ORG",
        Card("3.0", "N:;;;;\r\nFN:Bici Roma\r\nORG:Bici Roma;\r\n"),
        { 0, "Bici Roma", "", "", "", "", "", "Azienda|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|",
            "Bici Roma||||||" },
        0 },
    { "a foreign number drops the 0 in brackets", Card("3.0", "N:R;;;;\r\nTEL:+44 (0)20 7946 0958\r\n"),
        { 0, "R", "", "+442079460958", "", "", "", FormCaptions, "||||||" }, 1 },
    { "NOTE lines found by the captions it lists",
        Card("4.0",
            "N:R;;;;\r\nNOTE;X-QUIBRO-SLOT=\"6,1\";X-QUIBRO-CAPTION=\"Note\",\"Porti^'naio\":Allergico: "
            "penicillina\\nPorti\"naio: Sig. Bianchi\r\n"),
        { 0, "R", "", "", "", "", "", "Porti\"naio|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|",
            "Sig. Bianchi|||||Allergico: penicillina|" },
        0 },
    { "NOTE captions as a program rewrote them",
        Card("4.0", "N:R;;;;\r\nNOTE;X-QUIBRO-SLOT=6,1;X-QUIBRO-CAPTION=Note,\"A, B\":x: y\\nA, B: z\r\n"),
        { 0, "R", "", "", "", "", "", "A, B|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|", "z|||||x: y|" }, 0 },
    { "a NOTE line added at the end goes to the Note field",
        Card("4.0",
            "N:R;;;;\r\nNOTE;X-QUIBRO-SLOT=\"6,1\";X-QUIBRO-CAPTION=\"Note\",\"Portinaio\":Allergico\\n"
            "Portinaio: Sig. Bianchi\\nNuova riga\r\n"),
        { 0, "R", "", "", "", "", "", "Portinaio|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|",
            "Sig. Bianchi|||||Allergico Nuova riga|" },
        1 },
    { "a NOTE line added in the middle moves no field",
        Card("4.0",
            "N:R;;;;\r\nNOTE;X-QUIBRO-SLOT=\"6,1\";X-QUIBRO-CAPTION=\"Note\",\"Portinaio\":Allergico\\n"
            "Chiamare dopo le 18\\nPortinaio: Sig. Bianchi\r\n"),
        { 0, "R", "", "", "", "", "", "Portinaio|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|",
            "Sig. Bianchi|||||Allergico Chiamare dopo le 18|" },
        1 },
    { "a NOTE line beyond its slots without captions goes to the last field",
        Card(
            "4.0", "N:R;;;;\r\nNOTE;X-QUIBRO-SLOT=\"6,2\":Portinaio: Sig. Bianchi\\nColore: blu\\nAltro\r\n"),
        { 0, "R", "", "", "", "", "", "Telefono 2|Colore|Fax 2|Cellulare 2|Mail2|Portinaio|",
            "|blu Altro||||Sig. Bianchi|" },
        1 },
    { "a birthday changed elsewhere is the new date",
        Card("4.0",
            "N:R;;;;\r\nBDAY;X-QUIBRO-SLOT=1;X-QUIBRO-CAPTION=Compleanno;X-QUIBRO-TEXT=21.3.1985:"
            "19850322\r\n"),
        { 0, "R", "", "", "", "", "", "Compleanno|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|",
            "19850322||||||" },
        0 },
    { "a birthday as typed while its date holds",
        Card("3.0",
            "N:R;;;;\r\nBDAY;X-QUIBRO-SLOT=1;X-QUIBRO-CAPTION=Compleanno;X-QUIBRO-TEXT=21.3.1985:1985-03-"
            "21\r\n"),
        { 0, "R", "", "", "", "", "", "Compleanno|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|",
            "21.3.1985||||||" },
        0 },
};

// Fields are compared one by one so that a failure names the field, and a mismatch does not hide
// later ones. Captions and values are compared as whole strings, so a text in the wrong slot fails
// as well as a wrong text.
void ExpectContact(const Contact& got, const Contact& want)
{
    EXPECT_EQ(got.group, want.group);
    EXPECT_EQ(got.surname, want.surname);
    EXPECT_EQ(got.firstName, want.firstName);
    EXPECT_EQ(got.phone, want.phone);
    EXPECT_EQ(got.mobile, want.mobile);
    EXPECT_EQ(got.fax, want.fax);
    EXPECT_EQ(got.mail, want.mail);
    EXPECT_EQ(got.captions, want.captions);
    EXPECT_EQ(got.values, want.values);
}

TEST(VCardWriter, ACardHasTheStandardProperties)
{
    // The six extra captions lead to six different properties, TEL, ADR, ORG, BDAY, URL and NOTE,
    // in slots 1 to 6. The values contain a comma and a semicolon that must come out escaped, and
    // the surname has a Windows-1252 \xe8 that must come out as the two octets C3 A8.
    const Contact rossi { 2, "D'Ang\xe8lo", "Mario", "06 1234", "333 111", "06 9999", "mario@rossi.it",
        "Telefono 2|Indirizzo|Azienda|Compleanno|Sito|Colore|",
        "06 2|Via Roma, 3|Rossi; figli|1970-05-17|https://rossi.it|blu|" };
    const std::string v4 = WriteVCard(RecordOf(rossi), Groups, "quibro-1", VCardVersion::V4);
    // The order of the lines in the card is left open. An expected text that begins with a line
    // feed also demands that the property opens its line, with no group before the name. The
    // search runs over the folded card, so an expected line has to be short enough never to be
    // folded.
    for (const char* line :
        { "BEGIN:VCARD\r\nVERSION:4.0\r\n", "UID:quibro-1\r\n", "FN:Mario D'Ang\xC3\xA8lo\r\n",
            "N:D'Ang\xC3\xA8lo;Mario;;;\r\n", "TEL;TYPE=voice:06 1234\r\n", "TEL;TYPE=cell:333 111\r\n",
            "TEL;TYPE=fax:06 9999\r\n", "EMAIL:mario@rossi.it\r\n", "CATEGORIES:Amici\\, cari\r\n",
            "\nTEL;TYPE=voice;X-QUIBRO-SLOT=1;X-QUIBRO-CAPTION=Telefono 2:06 2\r\n",
            "\nADR;X-QUIBRO-SLOT=2;X-QUIBRO-CAPTION=Indirizzo:;;Via Roma\\, 3;;;;\r\n",
            "\nORG;X-QUIBRO-SLOT=3;X-QUIBRO-CAPTION=Azienda:Rossi\\; figli\r\n",
            "\nBDAY;X-QUIBRO-SLOT=4;X-QUIBRO-CAPTION=Compleanno:1970-05-17\r\n",
            "\nURL;X-QUIBRO-SLOT=5;X-QUIBRO-CAPTION=Sito:https://rossi.it\r\n",
            "\nNOTE;X-QUIBRO-SLOT=6;X-QUIBRO-CAPTION=\"Colore\":Colore: blu\r\n",
            "quibro6.X-QUIBRO-CAPTION:Colore\r\n" })
        EXPECT_NE(v4.find(line), std::string::npos) << line;
    // Version 3.0 is checked where it differs from 4.0 here: the version line and the type given
    // to EMAIL.
    const std::string v3 = WriteVCard(RecordOf(rossi), Groups, "quibro-1", VCardVersion::V3);
    EXPECT_NE(v3.find("VERSION:3.0\r\n"), std::string::npos);
    EXPECT_NE(v3.find("EMAIL;TYPE=internet:mario@rossi.it\r\n"), std::string::npos);
}

TEST(VCardWriter, EachFieldHasItsLine)
{
    struct Case {
        const char* what;
        Contact contact;
        const char* line;
    };
    // The caption decides the property where it is known: "Cellulare 2" gives a TEL even for the
    // text "x". Under a caption like "Altro" or "Casa" the text decides, by looking like a mail or
    // a number. A birthday that is a real date, such as 21.3.1985, is written as 19850321 with the
    // typed text in a parameter; 30/02/1985 is no date and stays text. In the shared NOTE the slot
    // list "6,1" gives the order of the lines, and the line of slot 1 begins with its caption.
    const Case cases[] = {
        { "FN of a surname alone", { 0, "Rossi" }, "FN:Rossi\r\n" },
        { "FN of a contact without names", { 0, "", "", "", "", "", "x@y.it" }, "FN:x@y.it\r\n" },
        { "trash", { 7, "Rossi" }, "CATEGORIES:Cestino\r\n" },
        { "group 8 is trash too", { 8, "Rossi" }, "X-QUIBRO-GROUP:8\r\n" },
        { "a mail found by its text", { 0, "R", "", "", "", "", "", "Altro|", "a@b.it|" },
            "\nEMAIL;X-QUIBRO-SLOT=1;X-QUIBRO-CAPTION=Altro:a@b.it\r\n" },
        { "a number found by its text", { 0, "R", "", "", "", "", "", "Casa|", "06 55|" },
            "\nTEL;TYPE=voice;X-QUIBRO-SLOT=1;X-QUIBRO-CAPTION=Casa:06 55\r\n" },
        { "a caption saying mobile", { 0, "R", "", "", "", "", "", "Cellulare 2|", "x|" },
            "\nTEL;TYPE=cell;X-QUIBRO-SLOT=1;X-QUIBRO-CAPTION=Cellulare 2:x\r\n" },
        { "a birthday that is no date", { 0, "R", "", "", "", "", "", "Compleanno|", "maggio|" },
            "\nBDAY;X-QUIBRO-SLOT=1;X-QUIBRO-CAPTION=Compleanno;VALUE=text:maggio\r\n" },
        { "a birthday the Italian way is a date", { 0, "R", "", "", "", "", "", "Compleanno|", "21.3.1985|" },
            "\nBDAY;X-QUIBRO-SLOT=1;X-QUIBRO-CAPTION=Compleanno;X-QUIBRO-TEXT=21.3.1985:19850321\r\n" },
        { "a day that does not exist is text", { 0, "R", "", "", "", "", "", "Compleanno|", "30/02/1985|" },
            "\nBDAY;X-QUIBRO-SLOT=1;X-QUIBRO-CAPTION=Compleanno;VALUE=text:30/02/1985\r\n" },
        { "one NOTE, the Note field first and without its caption",
            { 0, "R", "", "", "", "", "", "Portinaio||||Mail2|Note|", "Sig. Bianchi|||||Allergico|" },
            "\nNOTE;X-QUIBRO-SLOT=\"6,1\";X-QUIBRO-CAPTION=\"Note\",\"Portinaio\":Allergico\\nPortinaio: "
            "Sig. "
            "Bianchi\r\n" },
        { "a caption without text", { 0, "R", "", "", "", "", "", "Casa|", "|" },
            "quibro1.X-QUIBRO-CAPTION:Casa\r\n" },
        { "an empty caption", { 0, "R", "", "", "", "", "", "Telefono 2||", "||" },
            "quibro2.X-QUIBRO-CAPTION:\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string card = WriteVCard(RecordOf(c.contact), Groups, "u", VCardVersion::V4);
        // Some expected lines are longer than 75 octets and would be broken by a fold. Each pass
        // removes one CR LF and the space after it, so the card shrinks until no fold is left.
        for (std::size_t fold; (fold = card.find("\r\n ")) != std::string::npos;)
            card.erase(fold, 3);
        EXPECT_NE(card.find(c.line), std::string::npos) << card;
    }
    // A group never named has only the default name nobody typed.
    EXPECT_EQ(WriteVCard(RecordOf({ 3, "R" }), Groups, "u", VCardVersion::V4).find("CATEGORIES"),
        std::string::npos);
}

TEST(VCardWriter, UidsAreStableDistinctAndPlain)
{
    // The UID depends on the book's name and on the number alone, so a second export gives the
    // same one, while changing either gives another.
    EXPECT_EQ(ContactUid("Amici.pab", 3), ContactUid("Amici.pab", 3));
    EXPECT_NE(ContactUid("Amici.pab", 3), ContactUid("Amici.pab", 4));
    EXPECT_NE(ContactUid("Amici.pab", 3), ContactUid("Amica.pab", 3));
    // The name contains accented letters, a space and a dot, none of which may reach the UID.
    // find_first_not_of gives npos when nothing but letters, digits and hyphens is found.
    EXPECT_EQ(ContactUid("Città è.pab", 65534)
                  .find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-"),
        std::string::npos);
}

// The rows with grouped labels expect a known X-ABLabel to decide the kind of a phone, with group
// names matched whatever their case, as in item4 and ITEM4. A free label such as "Ufficio" leaves
// the decision to TYPE. In a NOTE with slots and captions, a line goes to the slot whose caption
// it begins with; a line that matches none is joined to the Note field with a space and reported,
// so "Allergico" and "Nuova riga" become "Allergico Nuova riga".
TEST(VCardReader, CardsOfOtherProgramsMapToTheFields)
{
    for (const ReaderCase& c : ReaderCases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadOne(c.card);
        // Two rows differ just in whether a birthday's date still agrees with its X-QUIBRO-TEXT.
        // 21.3.1985 beside 1985-03-21 brings back the typed form; beside 19850322 the date has
        // been changed, and the new one wins.
        ExpectContact(read.contact, c.want);
        EXPECT_EQ(read.report.size(), c.reports);
        for (const ReportLine& r : read.report)
            EXPECT_GT(r.Line, 2u) << r.Reason;
    }
}

// A backslash escapes the character after it; a lone one at the end of a value or of its last
// part escapes nothing and is kept, and the part before it is never lost.
TEST(VCardReader, BackslashesSplitAndKeepEveryPart)
{
    struct Case {
        const char* what;
        const char* body;
        Contact want;
    };
    const std::string address = "Indirizzo|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|";
    const std::string company = "Azienda|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|";
    // Pairs of backslashes are taken from the left. Three at the end of "Mario" are one pair,
    // giving one backslash, and a lone one that is kept, so two remain. The same rule decides
    // whether a separator splits: after one backslash the comma belongs to the text and
    // "Ignota,Lavoro" is a single unknown category, after two it splits and "Lavoro" is found as
    // group 1. In "Lavoro\" the kept backslash is part of the name, so no group matches.
    const Case cases[] = {
        { "a single value ending in a backslash", "N:R;;;;\r\nNOTE:abc\\\r\n",
            { 0, "R", "", "", "", "", "", FormCaptions, "|||||abc\\|" } },
        { "a name's last part ending in a backslash", "N:Rossi;Mario\\\r\n",
            { 0, "Rossi", "Mario\\", "", "", "", "", FormCaptions, "||||||" } },
        { "a name of one part ending in a backslash", "N:Rossi\\\r\n",
            { 0, "Rossi\\", "", "", "", "", "", FormCaptions, "||||||" } },
        { "a name ending in a doubled backslash", "N:Rossi;Mario\\\\\r\n",
            { 0, "Rossi", "Mario\\", "", "", "", "", FormCaptions, "||||||" } },
        { "a doubled backslash, then a lone one", "N:Rossi;Mario\\\\\\\r\n",
            { 0, "Rossi", "Mario\\\\", "", "", "", "", FormCaptions, "||||||" } },
        { "an escaped separator", "N:Rossi\\;Mario\r\n",
            { 0, "Rossi;Mario", "", "", "", "", "", FormCaptions, "||||||" } },
        { "a doubled backslash before a separator", "N:Rossi\\\\;Mario\r\n",
            { 0, "Rossi\\", "Mario", "", "", "", "", FormCaptions, "||||||" } },
        { "an address ending in a backslash", "N:R;;;;\r\nADR:;;Via Roma 1\\\r\n",
            { 0, "R", "", "", "", "", "", address, "Via Roma 1\\||||||" } },
        { "an address with an escaped comma and a backslash at the end",
            "N:R;;;;\r\nADR:;;Via Roma\\, 1;Roma\\\r\n",
            { 0, "R", "", "", "", "", "", address, "Via Roma, 1, Roma\\||||||" } },
        { "a company ending in a backslash", "N:R;;;;\r\nORG:Rossi SpA\\;Vendite\\\r\n",
            { 0, "R", "", "", "", "", "", company, "Rossi SpA;Vendite\\||||||" } },
        { "a category ending in a backslash names no group", "N:R;;;;\r\nCATEGORIES:Lavoro\\\r\n",
            { 0, "R", "", "", "", "", "", FormCaptions, "||||||" } },
        { "an escaped comma joins two categories", "N:R;;;;\r\nCATEGORIES:Ignota\\,Lavoro\r\n",
            { 0, "R", "", "", "", "", "", FormCaptions, "||||||" } },
        { "a doubled backslash before a comma splits them", "N:R;;;;\r\nCATEGORIES:Ignota\\\\,Lavoro\r\n",
            { 1, "R", "", "", "", "", "", FormCaptions, "||||||" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadOne(Card("3.0", c.body));
        ExpectContact(read.contact, c.want);
        // Neither a lone backslash nor a category that names no group is worth a report.
        EXPECT_TRUE(read.report.empty());
    }
}

// One builder serves every card of a file: nothing of a card may linger into the next.
TEST(VCardReader, ACardReadAfterAnotherMapsAsReadAlone)
{
    // The set mixes cards that fill much with cards that fill little. The first uses extra fields,
    // two notes and a group; others bring a character that cannot be converted, a number too long
    // for its field, or captions and a group number of their own. The last two are sparse, so
    // anything left over from a card before them shows up in their empty fields.
    const std::string cards[] = {
        Card("3.0",
            "N:Rossi;Mario;;;\r\nTEL:1\r\nTEL:2\r\nTEL:3\r\nTEL;TYPE=CELL:5\r\nTEL;TYPE=CELL:6\r\n"
            "EMAIL:a@x\r\nEMAIL:b@x\r\nNOTE:nota\r\nNOTE:altra\r\nCATEGORIES:lavoro\r\n"),
        Card("3.0", "N:R;M;;;\r\nitem1.ADR:;;Via Roma 3;Roma;;;\r\nORG:Rossi SpA\r\nURL:http://r.it\r\n"),
        Card("3.0", "N:\xE5\xBC\xA0;Wei;;;\r\nTEL;TYPE=CELL:+39 333 123 456 789\r\nCATEGORIES:Cestino\r\n"),
        Card("4.0",
            "FN:Gian Luca Verdi\r\nX-QUIBRO-GROUP:3\r\nquibro6.X-QUIBRO-CAPTION:Colore\r\n"
            "quibro6.NOTE:Colore: blu\r\n"),
        Card("3.0", "N:Bianchi;Anna;;;\r\nTEL:06 5\r\n"),
        Card("2.1", "N:Verdi\r\n"),
    };
    // Six cards give 36 ordered pairs, including each card after itself. The order within a pair
    // matters because state can leak just from the first to the second.
    for (const std::string& first : cards) {
        for (const std::string& second : cards) {
            SCOPED_TRACE(first + second);
            // The same card read by itself is the reference, so no expected contact has to be
            // written out for the pairs.
            const Read alone = ReadOne(second);
            std::vector<ReportLine> report;
            const auto parsed = ParseVCards(first + second, report);
            ASSERT_EQ(parsed.size(), 2u);
            // The builder adds its complaints to the vector it is given here, so report must
            // outlive it and stay the same object while it is in use.
            ContactBuilder builder(Groups, report);
            ContactFromVCard(parsed[0], builder);
            // Drops what the first card caused, so that the rest can be compared with the report
            // of the second card read alone.
            report.clear();
            const IncomingContact after = ContactFromVCard(parsed[1], builder);
            ExpectContact(ContactOf(after.Record), alone.contact);
            // The sizes must agree before both vectors are walked with one index. Reasons are
            // compared without their line numbers, because the second card stands further down in
            // the joined text than when it is read alone.
            ASSERT_EQ(report.size(), alone.report.size());
            for (std::size_t i = 0; i < report.size(); ++i)
                EXPECT_EQ(report[i].Reason, alone.report[i].Reason);
        }
    }
}

// What does not fit the packing whole: a text is cut to the room left, anything else is left
// out, and either is reported; the other extra fields keep their places.
TEST(VCardReader, ExtraFieldsBeyondThePackingAreCutOrReported)
{
    // Each note is 60 characters of one letter, a for the first and b for the second, so an
    // expected value shows which note ended up in which slot.
    const auto notes = [](int count) {
        std::string body;
        for (int i = 0; i < count; ++i)
            body += "NOTE:" + std::string(60, static_cast<char>('a' + i)) + "\r\n";
        return body;
    };
    struct Case {
        const char* what;
        std::string body;
        std::string captions, values;
        std::vector<std::string> reasons;
    };
    const std::string a = std::string(60, 'a'), b = std::string(60, 'b'), c = std::string(60, 'c'),
                      d = std::string(60, 'd');
    const Case cases[] = {
        { "eight notes: four whole, one cut, three out", notes(8), "Note|Note|Note|Note|Mail2|Note|",
            b + "|" + c + "|" + d + "|eeeeeeeee||" + a + "|",
            { "\"Note\" tagliato a 9 caratteri", "\"Note\" lasciato fuori: i campi aggiuntivi sono pieni",
                "\"Note\" lasciato fuori: i campi aggiuntivi sono pieni",
                "\"Note\" lasciato fuori: i campi aggiuntivi sono pieni" } },
        { "one note longer than the packing, after a second phone",
            "NOTE:" + std::string(300, 'n') + "\r\nTEL:06 1\r\nTEL:06 2\r\n", FormCaptions,
            "06 2|||||" + std::string(245, 'n') + "|", { "\"Note\" tagliato a 245 caratteri" } },
        { "a long address is cut too", "ADR:;;" + std::string(260, 'v') + ";;;;\r\n",
            "Indirizzo|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|", std::string(249, 'v') + "||||||",
            { "\"Indirizzo\" tagliato a 249 caratteri" } },
        { "a mail that does not fit is never cut",
            notes(4) + "EMAIL:a@x.it\r\nEMAIL:b@x.it\r\nEMAIL:" + std::string(40, 'm') + "@x.it\r\n",
            "Note|Note|Note|Cellulare 2|Mail2|Note|", b + "|" + c + "|" + d + "||b@x.it|" + a + "|",
            { "\"Mail\" lasciato fuori: i campi aggiuntivi sono pieni" } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Read read = ReadOne(Card("3.0", "N:R;;;;\r\n" + k.body));
        EXPECT_EQ(read.contact.captions, k.captions);
        EXPECT_EQ(read.contact.values, k.values);
        std::vector<std::string> reasons;
        for (const ReportLine& r : read.report)
            reasons.push_back(r.Reason);
        // The vectors are compared in order, so each text left out must give a report of its own,
        // even where the wording is the same.
        EXPECT_EQ(reasons, k.reasons);
    }
}

// Every contact within the book's limits comes back byte for byte through either version.
TEST(VCardRoundTrip, OwnCardsComeBackByteForByte)
{
    // The contacts are chosen for what a card could easily lose: the group numbers -1 and 8,
    // spaces at either end of a text, the byte \x81 to which Windows-1252 gives no character, and
    // a | contact with no names at all. Captions that are empty must come back empty and not be
    // filled with the form's. The one with surname "Abcdefghijkl" has fields filled to the lengths
    // that still come back uncut, such as 12 characters for each name and 15 for phone and fax.
    const std::vector<Contact> contacts {
        { 0, "Rossi", "Mario", "06 1234", "333 111", "06 9999", "mario@rossi.it", FormCaptions,
            "06 2|06 3||335 2|m2@x.it|Citt\xe0 vecchia|" },
        { 7, "Bianchi", "Anna", "", "", "", "", FormCaptions, "||||||" },
        { 8, "Otto", "", "", "", "", "", FormCaptions, "||||||" },
        { -1, "Verdi", "Luca", "1", "2", "3", "", "Casa|Ufficio||||Varie|", "a|b||||c;d,e\\f|" },
        { 2, "D'Ang\xe8lo", "\x80uro \x81", "+39 (06) 1", "", "", "a,b@c.it",
            "Indirizzo|Azienda|Compleanno|Sito|Mail2|Note|",
            "Via Roma, 3|Rossi; figli|maggio|http://r.it/a,b|x@y|n: 1|" },
        { 5, "Abcdefghijkl", "Nome lungo o", "012345678901234", "012345678901", "012345678901234",
            std::string(40, 'm'), "Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|",
            std::string(50, 'a') + "|" + std::string(50, 'b') + "|" + std::string(50, 'c') + "|"
                + std::string(50, 'd') + "|" + std::string(40, 'e') + "|" + "f|" },
        { 3, "", "", "", "", "", "", "||||||", "||||||" },
        { 1, "Spazi ", " Nome", "", "", "", "", " |  |||||", "|| x ||||" },
        // Several notes in one NOTE, the "Note" field's text with a colon of its own; a birthday
        // written as a date.
        { 4, "Bianchi", "Chiara", "", "", "", "", "Portinaio|Compleanno|Colore: tinta|Cellulare 2|Note|Note|",
            "Sig. Bianchi|21/03/1985|blu: scuro||Allergico: penicillina|bis|" },
        { 6, "Neri", "", "", "", "", "", "|Note|Compleanno|||x|", "senza didascalia|uno|1.2.2000|||due|" },
    };
    // Both versions have to carry the same fields although they write some properties differently,
    // as with the type of EMAIL.
    for (const VCardVersion version : { VCardVersion::V4, VCardVersion::V3 }) {
        for (const Contact& c : contacts) {
            SCOPED_TRACE(c.surname);
            const Read read = ReadOne(WriteVCard(RecordOf(c), Groups, "u-1", version));
            ExpectContact(read.contact, c);
            // The message is evaluated just when the check fails, and then the report has at least
            // one line, so front() is valid.
            EXPECT_TRUE(read.report.empty()) << read.report.front().Reason;
        }
    }
}

// A card of any making, read, written and read again, gives the same contact: here captions with
// line breaks, which a NOTE of several fields could not tell from its own lines.
TEST(VCardRoundTrip, ACardReadThenWrittenReadsBackTheSame)
{
    // The first caption contains an escaped line break. Reading replaces it with a space, which
    // gives "a b", and that is the form the later trips must keep. The second value, "y: z", has a
    // colon that must not be taken for the end of a caption.
    const std::string card = Card("3.0",
        "N:R;;;;\r\nquibro1.X-QUIBRO-CAPTION:a\\nb\r\nquibro1.NOTE:x\r\nquibro2.X-QUIBRO-CAPTION:Note\r\n"
        "quibro2.NOTE:y: z\r\n");
    // A caption so long that the form's captions of the empty fields no longer fit beside it.
    const std::string longCaption = Card(
        "4.0", "N:R;;;;\r\nquibro2.X-QUIBRO-CAPTION:" + std::string(60, 'c') + "\r\nquibro2.NOTE:x\r\n");
    // With this caption in slot 2 the other five stay empty instead of taking the form's. Writing
    // must preserve those empty captions, or the second reading would differ from the first.
    const struct {
        std::string card, captions;
    } cases[] = {
        { card, "a b|Note|Fax 2|Cellulare 2|Mail2|Note|" },
        { longCaption, "|" + std::string(60, 'c') + "|||||" },
    };
    for (const auto& c : cases) {
        const Read first = ReadOne(c.card);
        EXPECT_EQ(first.contact.captions, c.captions);
        for (const VCardVersion version : { VCardVersion::V4, VCardVersion::V3 }) {
            const Read again = ReadOne(WriteVCard(RecordOf(first.contact), Groups, "u-1", version));
            // The comparison is with the contact of the first reading and not with the card: that
            // reading may change a text to make it fit, but a second trip must change nothing more
            // and find nothing to report.
            ExpectContact(again.contact, first.contact);
            EXPECT_TRUE(again.report.empty());
        }
    }
}

} // namespace
