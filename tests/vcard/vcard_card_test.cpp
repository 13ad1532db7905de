/*
 * Exercises the text layer under the contact mapping: escaping, quoted-printable, folding at 75
 * octets, and the parser that turns lines into cards with properties, parameters and line numbers.
 * Most tests run a local table of cases through one loop, where SCOPED_TRACE names the failing
 * row. The parser takes the place for its report from the caller, and damage found inside a card
 * is also kept on that card, so a test about faults has to look in both. The folding tests read
 * their output back, which ties writer and parser together.
 */
#include "vcard/vcard_card.h"

#include "base/windows1252.h"
#include "vcard/vcard_text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// With no report given, the parser's complaints go into a local vector and are lost. A test that
// cares whether the input was faultless must pass its own vector and check it.
std::vector<VCard> Parse(const std::string& text, std::vector<ReportLine>* report = nullptr)
{
    std::vector<ReportLine> lines;
    auto cards = ParseVCards(text, report ? *report : lines);
    return cards;
}

// Builds strings of multi-byte characters, which the fill constructor of std::string cannot do
// because it repeats a single char.
std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The card holds this one property without group or parameters, and no VERSION is added here. Its
// line number is 0 because it was not parsed from a text.
VCard CardWith(const std::string& name, const std::string& value)
{
    VCard card;
    card.Properties.push_back({ "", name, {}, value, 0 });
    return card;
}

TEST(VCardText, EscapingFollowsTheRfc)
{
    struct Case {
        const char* what;
        std::string text, escaped;
    };
    const Case cases[] = {
        { "plain text stays", "Rossi Mario", "Rossi Mario" },
        { "backslash", "a\\b", "a\\\\b" },
        { "comma and semicolon", "Via Roma, 3; scala B", "Via Roma\\, 3\\; scala B" },
        { "line break", "riga 1\nriga 2", "riga 1\\nriga 2" },
        { "all together", "\\,;\n", "\\\\\\,\\;\\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EscapeText(c.text), c.escaped);
        EXPECT_EQ(UnescapeText(c.escaped), c.text);
    }
    // The capital \N is accepted when reading although the writer gives \n. It stands outside the
    // table because escaping the result would not give the capital back.
    EXPECT_EQ(UnescapeText("riga\\Nsotto"), "riga\nsotto");
    // An escaped semicolon does not split and loses its backslash. Empty parts at the end are
    // kept: after Mario come three separators, hence three empty strings and five parts in all.
    EXPECT_EQ(SplitComponents("Rossi\\;Bianchi;Mario;;;"),
        (std::vector<std::string> { "Rossi;Bianchi", "Mario", "", "", "" }));
    EXPECT_EQ(SplitList("Amici\\, cari,Lavoro"), (std::vector<std::string> { "Amici, cari", "Lavoro" }));
}

// The writer escapes a book's Windows-1252 text and makes it UTF-8 in one pass: the same as
// converting first and escaping after, wherever the escapes and the wider characters fall.
TEST(VCardText, WindowsTextIsEscapedAsUtf8InOnePass)
{
    struct Case {
        const char* what;
        std::string text;
    };
    // The rows put one-byte, two-byte and three-byte results next to escapes and at either end of
    // the text. \xe0 becomes two octets in UTF-8 and \x80, the euro sign, three, so lengths in and
    // out differ.
    const Case cases[] = {
        { "empty", "" },
        { "plain", "Rossi" },
        { "a wide character first and last", "\xe0 Citt\xe0" },
        { "a wide character before and after an escape", "\xe8;\xe8,\x80\\" },
        { "an escape last", "Via Roma;" },
        { "a line end last", "riga\r\n" },
        { "a lone carriage return last", "riga\r" },
        { "a line end between wide characters", "\xe0\r\n\xf9\n\xe9" },
        { "only wide characters", "\x80\x9f\xff" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The string starts with content so that the test also proves the function appends and
        // leaves what is already there.
        std::string out = "NOTE:";
        AppendEscapedFromWindows1252(out, c.text);
        EXPECT_EQ(out, "NOTE:" + EscapeText(Utf8FromWindows1252(c.text)));
    }
}

TEST(VCardText, QuotedPrintableIsDecoded)
{
    struct Case {
        const char* what;
        std::string encoded, decoded;
    };
    // An = counts as an escape before two hex digits and as a soft break before a line end;
    // otherwise it is kept. In "a=zb=" the first is followed by z and the second by nothing, so
    // both stay. "=0D=0A" is a line break in the decoded data, not a soft break.
    const Case cases[] = {
        { "plain", "Rossi", "Rossi" },
        { "UTF-8 bytes", "Nicol=C3=B2", "Nicol\xC3\xB2" },
        { "lower-case hex", "=c3=a8", "\xC3\xA8" },
        { "soft line break CR LF", "Via Ga=\r\nribaldi", "Via Garibaldi" },
        { "soft line break LF", "Via Ga=\nribaldi", "Via Garibaldi" },
        { "encoded line break", "a=0D=0Ab", "a\r\nb" },
        { "a lone = stays", "a=zb=", "a=zb=" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeQuotedPrintable(c.encoded), c.decoded);
    }
}

TEST(VCardText, LongLinesAreFoldedAt75OctetsWithoutSplittingACharacter)
{
    struct Case {
        const char* what;
        std::string value;
    };
    // The name and colon take five octets, so 70 letters fill a line of 75 exactly. With 69
    // letters the first two-byte character would occupy octets 75 and 76, so the fold has to come
    // one octet early, after 74.
    const Case cases[] = {
        { "short", "Mario" },
        { "exactly 75 octets", std::string(70, 'a') },
        { "ASCII over several lines", std::string(300, 'a') },
        { "two-byte characters across the fold", std::string(69, 'a') + Repeat("\xC3\xA8", 40) },
        { "three-byte characters", Repeat("\xE2\x82\xAC", 60) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = SerializeVCard(CardWith("NOTE", c.value));
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find("\r\n", start);
            // This must stop the test: npos + 2 wraps round to 1, and the loop would run over the
            // same text without end. It also demands that the last line is ended by CR LF.
            ASSERT_NE(end, std::string::npos);
            const std::string line = text.substr(start, end - start);
            EXPECT_LE(line.size(), 75u) << line;
            // A space after the line end marks a continuation. The octet behind that space must
            // not have the form 10xxxxxx, which in UTF-8 belongs to the middle of a character.
            if (end + 2 < text.size() && text[end + 2] == ' ') {
                EXPECT_NE(static_cast<unsigned char>(text[end + 3]) & 0xC0, 0x80)
                    << "a character split at the fold";
            }
            start = end + 2;
        }
        // Short lines alone would not show a lost or doubled octet at a fold, so the text is
        // parsed again and the value compared whole.
        const auto back = Parse(text);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].Find("NOTE")->Value, c.value);
    }
}

TEST(VCardText, ALineWithNoCharacterStartIsStillFoldedAndEnds)
{
    // Neither value is valid UTF-8: the first has no octet that starts a character, the second
    // just its first one. Code that steps back to a character start before it folds finds none
    // here, and must still cut the line and move forward.
    for (const std::string& value : { std::string(200, '\x80'), "\xC3" + std::string(150, '\xA8') }) {
        std::string out;
        AppendPropertyValue(out, 0, value);
        std::string unfolded;
        std::size_t start = 0;
        // The step of 3 skips CR, LF and the space that opens the next line. After the last line
        // end it puts start one past the end of out, where find gives npos and the loop stops.
        for (std::size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 3) {
            EXPECT_LE(end - start, 75u);
            unfolded += out.substr(start, end - start);
        }
        EXPECT_EQ(unfolded, ":" + value);
    }
}

TEST(VCardParse, PropertiesInEveryShapeAreRead)
{
    struct Case {
        const char* what;
        std::string line;
        std::string group, name, value;
        std::vector<VCardParameter> parameters;
    };
    // The expected parameters show what the parser uses up: CHARSET and the quoted-printable mark
    // are applied to the value and dropped, while ENCODING=b stays with the undecoded data.
    // Property and parameter names come out in capitals, a property group as written, and bare 2.1
    // types such as CELL as TYPE parameters.
    const Case cases[] = {
        { "plain", "FN:Mario Rossi", "", "FN", "Mario Rossi", {} },
        { "lower-case name", "fn:Mario", "", "FN", "Mario", {} },
        { "property group", "item1.TEL;type=CELL:333", "item1", "TEL", "333", { { "TYPE", "CELL" } } },
        { "vCard 2.1 bare types", "TEL;CELL;VOICE:333", "", "TEL", "333",
            { { "TYPE", "CELL" }, { "TYPE", "VOICE" } } },
        { "quoted parameter with : and ;", "ADR;LABEL=\"Via 1;Roma: centro\":;;Via 1;;;;", "", "ADR",
            ";;Via 1;;;;", { { "LABEL", "Via 1;Roma: centro" } } },
        { "charset and quoted-printable", "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Nicol=C3=B2;", "", "N",
            "Nicol\xC3\xB2;", {} },
        { "bare quoted-printable", "NOTE;QUOTED-PRINTABLE:a=3Db", "", "NOTE", "a=b", {} },
        { "Latin-1 charset", "N;CHARSET=ISO-8859-1:Citt\xE0", "", "N", "Citt\xC3\xA0", {} },
        { "invalid UTF-8 is taken as Windows-1252", "FN:Citt\xE0", "", "FN", "Citt\xC3\xA0", {} },
        { "colon in the value", "URL:http://x.it", "", "URL", "http://x.it", {} },
        { "base64 kept as it came", "PHOTO;ENCODING=b;TYPE=JPEG:AAEC", "", "PHOTO", "AAEC",
            { { "ENCODING", "b" }, { "TYPE", "JPEG" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ReportLine> report;
        // BEGIN and END are not stored as properties, so the card holds VERSION at index 0 and the
        // tested property at index 1. That property stands on the third line of the text, which
        // the check of Line relies on.
        const auto cards = Parse("BEGIN:VCARD\r\nVERSION:3.0\r\n" + c.line + "\r\nEND:VCARD\r\n", &report);
        EXPECT_TRUE(report.empty());
        ASSERT_EQ(cards.size(), 1u);
        ASSERT_EQ(cards[0].Properties.size(), 2u);
        const VCardProperty& p = cards[0].Properties[1];
        EXPECT_EQ(p.Group, c.group);
        EXPECT_EQ(p.Name, c.name);
        EXPECT_EQ(p.Value, c.value);
        EXPECT_EQ(p.Line, 3u);
        ASSERT_EQ(p.Parameters.size(), c.parameters.size());
        for (std::size_t i = 0; i < c.parameters.size(); ++i) {
            EXPECT_EQ(p.Parameters[i].Name, c.parameters[i].Name);
            EXPECT_EQ(p.Parameters[i].Value, c.parameters[i].Value);
        }
    }
}

TEST(VCardParse, FoldingBomLineEndsAndBase64LinesAreUndone)
{
    // PHOTO goes on over a folded line and over one without a leading space, until the blank line
    // ends it. In NOTE the first of two spaces is the fold mark and the second is text, while the
    // tab is a fold mark alone, hence "una notalunga".
    const std::string text
        = "\xEF\xBB\xBF"
          "BEGIN:VCARD\nVERSION:2.1\nN;ENCODING=QUOTED-PRINTABLE:Ros=\nsi;Ma=\r\nrio\n"
          "PHOTO;ENCODING=BASE64;TYPE=JPEG:AAAA\n BBBB\nCCCC\n\nNOTE:una\r\n  nota\n\tlunga\nEND:VCARD\n";
    const auto cards = Parse(text);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].Version(), "2.1");
    EXPECT_EQ(cards[0].Find("N")->Value, "Rossi;Mario");
    EXPECT_EQ(cards[0].Find("PHOTO")->Value, "AAAABBBBCCCC");
    EXPECT_TRUE(cards[0].Find("PHOTO")->IsBinary());
    EXPECT_EQ(cards[0].Find("NOTE")->Value, "una notalunga");
    EXPECT_EQ(cards[0].Find("NOTE")->Line, 10u);
}

// A damaged card is kept as far as it can be read; its damage is a fault of its own, text
// outside cards a line of the report.
TEST(VCardParse, ADamagedCardIsKeptWithItsFaultsAndTheOthersAreRead)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> names;
        std::vector<std::size_t> reportedLines;
    };
    const std::string good1 = "BEGIN:VCARD\r\nFN:Uno\r\nEND:VCARD\r\n"; // lines 1-3
    const std::string good2 = "BEGIN:VCARD\r\nFN:Due\r\nEND:VCARD\r\n";
    const Case cases[] = {
        { "a line that is no property",
            good1 + "BEGIN:VCARD\r\nFN:Rotta\r\nnon una proprietà\r\n# commento\r\nFN\r\nEND:VCARD\r\n"
                + good2,
            { "Uno", "Rotta", "Due" }, { 6, 7, 8 } },
        { "a card without END holds the cards after it", good1 + "BEGIN:VCARD\r\nFN:Rotta\r\n" + good2,
            { "Uno", "Due", "Rotta" }, { 4 } },
        { "the file ends inside a card", good1 + "BEGIN:VCARD\r\nFN:Tronca\r\n", { "Uno", "Tronca" }, { 4 } },
        { "a card inside a card",
            good1 + "BEGIN:VCARD\r\nFN:Fuori\r\nAGENT:\r\n" + good2 + "TEL:06 1\r\nEND:VCARD\r\n",
            { "Uno", "Due", "Fuori" }, {} },
        { "text outside cards", "spazzatura\r\naltra\r\n" + good1, { "Uno" }, { 1 } },
        { "blank lines between cards", good1 + "\r\n\r\n" + good2, { "Uno", "Due" }, {} },
        { "END in lower case", "begin:vcard\r\nFN:Uno\r\nend:vcard\r\n", { "Uno" }, {} },
        { "lines ended by CR CR LF, CR and LF in a mix",
            "BEGIN:VCARD\r\r\nFN:Uno\rEND:VCARD\nBEGIN:VCARD\r\r\nFN:Du\r\r\n e\r\r\nEND:VCARD\r\r\n",
            { "Uno", "Due" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ReportLine> report;
        const auto cards = Parse(c.text, &report);
        // Lines from the report and from the cards' own faults are put together and sorted, so the
        // expected numbers must be written in ascending order. The test does not tell which of the
        // two places held a line.
        std::vector<std::string> names;
        std::vector<std::size_t> lines;
        for (const ReportLine& r : report)
            lines.push_back(r.Line);
        for (const VCard& card : cards) {
            names.push_back(card.Find("FN")->Value);
            for (const ReportLine& r : card.Faults)
                lines.push_back(r.Line);
        }
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(lines, c.reportedLines);
    }
}

} // namespace
