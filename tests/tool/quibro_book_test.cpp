/*
 * Runs the command-line tool as a child process and checks what a user would meet: exit code,
 * standard output, standard error and the files left behind. Contacts written as literals become
 * the bytes of a book through BookBytes, which serve either as the input put on disk or as the
 * exact result expected. The tool then works on that book by relative name, and dump is the usual
 * way to read the outcome back as JSON lines. The exit codes checked are 0 for success, 1 for a
 * refusal or run-time error, 2 for wrong usage and 3 for work done with report lines. Tables of
 * cases often share one directory, so some tests depend on the order of their rows or write the
 * book again between runs.
 */
#include "base/extra_fields.h"
#include "base/windows1252.h"
#include "book/distinct_pairs.h"
#include "store/book_state.h"
#include "support/book_builder.h"
#include "support/temp_dir.h"
#include "support/tool_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the tool in the current directory and waits for it.
Outcome Tool(const std::vector<std::string>& args, const std::string& input = "")
{
    return ToolRun(QUIBRO_BOOK, args, input).Wait();
}

// A closing newline gives no extra element and empty text gives an empty vector. A line that is
// not JSON makes parse throw, which ends the test as a failure.
std::vector<json> JsonLines(const std::string& text)
{
    std::vector<json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(json::parse(line));
    return lines;
}

// Counts files and folders of the current directory without going into subfolders; names that
// begin with a dot count too. The tests compare it before and after a refused command to show that
// nothing was created.
std::size_t Entries()
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("."), fs::directory_iterator()));
}

// Captions and values are packed lists with "|" after each item and are matched by position: the
// empty third value belongs to "Fax 2". The byte E0 is "à" in Windows-1252, so a dump must convert
// it to UTF-8.
const Contact Rossi { 1, "Rossi", "Mario", "06 1234", "333 111", "06 9999", "mario@rossi.it",
    "Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|", "06 2|06 3||335 2|m2@x.it|Citt\xe0 vecchia|" };
// Group 7 is the trash, so this contact stays hidden unless a command is given --trash show. The
// fields not listed stay empty.
const Contact Bianchi { 7, "Bianchi", "Anna" };

class QuibroBook : public ::testing::Test {
protected:
    // Each test gets a new fixture and so an empty directory of its own, which is why the tests
    // can all reuse the name Casa.pab.
    TempBookDir dir;
};

// A new book must equal, byte for byte, the one BookBytes builds from no contacts. The password
// "segreto12345" has 12 characters and the expected file is built with the first 10, "segreto123".
// The name of 15 characters is the longest accepted: the next test refuses one of 16.
TEST_F(QuibroBook, CreateWritesTheHeaderOfANewBook)
{
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string input, file, password;
    } cases[] = {
        { "plain", { "create", "Casa" }, "", "Casa.pab", "" },
        { "protected, password cut to 10", { "create", "Lavoro", "--password-stdin" }, "segreto12345\n",
            "Lavoro.pab", "segreto123" },
        { "a name of 15 characters", { "create", "Quindicilettere" }, "", "Quindicilettere.pab", "" },
    };
    for (const auto& c : cases) {
        // The loop runs the same assertions for each row, so the trace is what tells which case
        // failed.
        SCOPED_TRACE(c.what);
        const Outcome o = Tool(c.args, c.input);
        EXPECT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(FileBytes(c.file), BookBytes(std::vector<Contact> {}, c.password));
    }
}

TEST_F(QuibroBook, CreateRefusesExistingAndInvalidNames)
{
    // The content is not a book on purpose: the name alone must be enough for a refusal, and the
    // bytes are compared again after the loop. A folder of that name blocks it as well.
    WriteFileBytes("Casa.pab", "esistente");
    fs::create_directory("Cartella.pab");
    const struct {
        std::string name, message;
    } cases[] = {
        { "Casa", "Rubrica esistente - scegliere un nome diverso\n" },
        { "Cartella", "Rubrica esistente - scegliere un nome diverso\n" },
        { "", "Nome rubrica non valido !!\n" },
        { "Sedicilettere123", "Nome rubrica non valido !!\n" },
        { "../Fuori", "Nome rubrica non valido !!\n" },
        { "a\\b", "Nome rubrica non valido !!\n" },
        { ".nascosta", "Nome rubrica non valido !!\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = Tool({ "create", c.name });
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err, c.message);
        // The two entries are the file and the folder made above, so a refused name has left
        // nothing here.
        EXPECT_EQ(Entries(), 2u);
    }
    EXPECT_EQ(FileBytes("Casa.pab"), "esistente");
    // This path lies outside the directory that Entries counts, so it needs a check of its own.
    EXPECT_FALSE(fs::exists("../Fuori.pab"));
}

// Listing goes by name and kind, not by content: the empty VECCHIA.PAB is listed despite its
// capital extension, while a folder ending in .pab is not.
TEST_F(QuibroBook, ListShowsTheBooksOfTheCurrentDirectory)
{
    WriteFileBytes("Casa.pab", BookBytes(std::vector<Contact> {}));
    WriteFileBytes("VECCHIA.PAB", "");
    WriteFileBytes("note.txt", "");
    fs::create_directory("Cartella.pab");
    const Outcome o = Tool({ "list" });
    EXPECT_EQ(o.code, 0);
    // A directory is read in no fixed order, so the names are compared as a set.
    std::set<std::string> listed;
    std::istringstream in(o.out);
    for (std::string line; std::getline(in, line);)
        listed.insert(line);
    EXPECT_EQ(listed, (std::set<std::string> { "Casa.pab", "VECCHIA.PAB" }));
}

TEST_F(QuibroBook, DumpPrintsTheHeaderAndEveryRowAsJson)
{
    // "next" is the number after the last record in the file, not after the last row shown: hiding
    // the trash still gives 3 with two records, and only emptying it brings the number down to 2.
    // Keep "empty" as the last row, because the size check after the loop looks at the file it
    // leaves.
    const struct {
        const char* trash;
        std::size_t rows;
        int next;
    } cases[] = { { "hide", 1, 3 }, { "show", 2, 3 }, { "empty", 1, 2 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trash);
        // The book is written again for each case since "empty" removes a record from it.
        WriteFileBytes("Casa.pab", BookBytes({ Rossi, Bianchi }));
        const Outcome o = Tool({ "dump", "Casa.pab", "--trash", c.trash });
        ASSERT_EQ(o.code, 0) << o.err;
        const std::vector<json> lines = JsonLines(o.out);
        ASSERT_EQ(lines.size(), 1 + c.rows);
        // Parsed values are compared, so key order and spacing do not matter here; the test after
        // this one checks the exact text. The seven group names are padded with spaces to 12
        // characters.
        EXPECT_EQ(lines[0],
            json::parse(R"({"groups":["Gruppo 0    ","Gruppo 1    ","Gruppo 2    ","Gruppo 3    ",
            "Gruppo 4    ","Gruppo 5    ","Gruppo 6    ","Cestino"],"protected":false,"next":)"
                + std::to_string(c.next) + "}"));
        EXPECT_EQ(lines[1], json::parse(R"({"record":1,"group":1,"surname":"Rossi","name":"Mario",
            "phone":"06 1234","mobile":"333 111","fax":"06 9999","mail":"mario@rossi.it",
            "captions":["Telefono 2","Telefono 3","Fax 2","Cellulare 2","Mail2","Note"],
            "values":["06 2","06 3","","335 2","m2@x.it","Città vecchia"]})"));
        if (c.rows == 2) {
            EXPECT_EQ(lines[2]["group"], 7);
        }
    }
    // The header takes up one record, and Rossi is the one contact left, hence two.
    EXPECT_EQ(fs::file_size("Casa.pab"), 2 * RecordSize);
}

// Every byte a field can hold, in each kind of field: the dump's lines are exactly the compact
// JSON of the texts in UTF-8 that a JSON library writes.
TEST_F(QuibroBook, DumpWritesEveryByteAsAJsonLibraryDoes)
{
    std::string bytes;
    // Starts at 1, so the zero byte is left out and 255 bytes remain.
    for (int b = 1; b < 256; ++b)
        bytes += static_cast<char>(b);
    std::vector<Contact> contacts;
    // The six plain fields take 12 + 12 + 15 + 12 + 15 + 40 = 106 bytes, so each contact carries
    // on where the last one stopped. The starts are 0, 106 and 212; the third has 43 bytes left,
    // which fill surname, name and phone and put 4 in the mobile.
    for (std::size_t at = 0; at < bytes.size(); at += 106) {
        const auto part = [&](std::size_t from, std::size_t n) {
            // The start is held to the size because substr throws when it lies past the end, as
            // for the last contact's fax at 212 + 51 = 263. Starting exactly at the end gives an
            // empty string.
            return bytes.substr(std::min(bytes.size(), at + from), n);
        };
        // The starts 0, 106 and 212 leave 0, 1 and 2 when divided by 7, so the groups are -1, 0
        // and 1 and a negative number is printed too. The fixed captions put a quote, a backslash,
        // DEL and C1 bytes into the packed list.
        contacts.push_back(
            { -1 + static_cast<int>(at % 7), part(0, 12), part(12, 12), part(24, 15), part(39, 12),
                part(51, 15), part(66, 40), "a\x01|\"b\\|\x7f|\x80\x9f|" + part(0, 40), part(40, 255) });
    }
    WriteFileBytes("Casa.pab", BookBytes(contacts));
    const Outcome o = Tool({ "dump", "Casa.pab", "--trash", "show" });
    ASSERT_EQ(o.code, 0) << o.err;

    using ordered = nlohmann::ordered_json;
    const auto text = [](const std::string& s) { return Utf8FromWindows1252(s); };
    const auto list = [&](const std::array<std::string, ExtraFieldCount>& items) {
        ordered a = ordered::array();
        for (const std::string& item : items)
            a.push_back(text(item));
        return a;
    };
    // The library's line with DEL and the C1 controls (C2 80 to C2 9F) escaped as the C0 ones,
    // so that none reaches a terminal raw.
    const auto escaped = [](const std::string& line) {
        std::string out;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto b = static_cast<unsigned char>(line[i]);
            // Zero at the end of the line keeps the test for a pair from reading past it and
            // matches no second byte.
            const auto next = i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0;
            char hex[8];
            if (b == 0x7F) {
                out += "\\u007f";
            } else if (b == 0xC2 && next >= 0x80 && next < 0xA0) {
                std::snprintf(hex, sizeof hex, "\\u00%02x", next);
                out += hex;
                // Skips the second byte of the pair, which is already written as part of the
                // escape.
                ++i;
            } else {
                out += line[i];
            }
        }
        return out;
    };
    // The header is copied from the tool's own output, so this test checks the contact lines
    // alone. With no newline at all, find + 1 wraps to 0 and the copy is empty.
    std::string expected = o.out.substr(0, o.out.find('\n') + 1);
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        // The expected texts are read back from the record, with its packed lists split by
        // UnpackExtraFields, so a "|" among the bytes divides items as it does in a stored book.
        const BookRecord r = RecordOf(contacts[i]);
        const ExtraFieldTexts extra = UnpackExtraFields(r.PackedCaptions.View(), r.PackedValues.View());
        // ordered_json keeps the keys in the order given here, while plain json would sort them
        // and the text would not match. Record numbers start at 1.
        expected += escaped(ordered { { "record", i + 1 }, { "group", r.Group },
                        { "surname", text(r.Surname.Str()) }, { "name", text(r.FirstName.Str()) },
                        { "phone", text(r.Phone.Str()) }, { "mobile", text(r.Mobile.Str()) },
                        { "fax", text(r.Fax.Str()) }, { "mail", text(r.Mail.Str()) },
                        { "captions", list(extra.Captions) }, { "values", list(extra.Values) } }
                                .dump())
            + "\n";
    }
    EXPECT_EQ(o.out, expected);
}

TEST_F(QuibroBook, DumpOfAProtectedBookNeedsItsPassword)
{
    WriteFileBytes("Casa.pab", BookBytes({ Rossi }, "segreto"));
    const Outcome right = Tool({ "dump", "Casa.pab", "--password-stdin" }, "segreto\n");
    EXPECT_EQ(right.code, 0) << right.err;
    EXPECT_EQ(JsonLines(right.out).at(0)["protected"], true);
    // The password must not turn up anywhere in the output of a successful dump.
    EXPECT_EQ(right.out.find("segreto"), std::string::npos);

    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string input;
        // Rows that leave this out expect the wrong-password message. The last row sets its own:
        // without --password-stdin the right password waiting on standard input is not used.
        std::string err = "Password errata\n";
    } refused[] = {
        { "wrong password", { "dump", "Casa.pab", "--password-stdin" }, "Segreto\n" },
        { "empty password", { "dump", "Casa.pab", "--password-stdin" }, "\n" },
        { "no password and no terminal", { "dump", "Casa.pab" }, "segreto\n",
            "Password necessaria: nessun terminale per chiederla, usare --password-stdin\n" },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const Outcome o = Tool(c.args, c.input);
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err, c.err);
        // Not even the header line may come out before the password is accepted.
        EXPECT_EQ(o.out, "");
    }
}

// Passes --trash show at each step because Bianchi is in the trash and would otherwise be left
// behind. The name "uscita" has no extension and gains .txt.
TEST_F(QuibroBook, ExportAndImportCarryTheContactsOver)
{
    WriteFileBytes("Casa.pab", BookBytes({ Rossi, Bianchi }));
    const Outcome exported = Tool({ "export", "Casa.pab", "uscita", "--trash", "show" });
    EXPECT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(exported.out, "Fatto: 2 contatti esportati in uscita.txt\n");
    ASSERT_TRUE(fs::exists("uscita.txt"));

    ASSERT_EQ(Tool({ "create", "Nuova" }).code, 0);
    const Outcome first = Tool({ "import", "Nuova.pab", "uscita.txt", "--trash", "show" });
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, "Fatto: 2 aggiunti, 0 doppi scartati\n");
    // Importing the same file again must find both contacts already there and add none.
    const Outcome second = Tool({ "import", "Nuova.pab", "uscita.txt", "--trash", "show" });
    EXPECT_EQ(second.out, "Fatto: 0 aggiunti, 2 doppi scartati\n");

    // The whole dumps are compared, so the header and the record numbers must agree as well as the
    // contacts.
    EXPECT_EQ(Tool({ "dump", "Nuova.pab", "--trash", "show" }).out,
        Tool({ "dump", "Casa.pab", "--trash", "show" }).out);
}

TEST_F(QuibroBook, ExportOfABookWithoutRowsWritesNothing)
{
    // The one contact is in the trash, which is hidden by default, so there is nothing to export
    // and no file may be created.
    WriteFileBytes("Casa.pab", BookBytes({ Bianchi }));
    const Outcome o = Tool({ "export", "Casa.pab", "uscita.txt" });
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "Nessun dato da esportare !!\n");
    EXPECT_FALSE(fs::exists("uscita.txt"));
}

TEST_F(QuibroBook, SyncSaysWhatItDidAndExitsWithThreeAfterReportLines)
{
    WriteFileBytes("Casa.pab", BookBytes({ Rossi, Bianchi }, "segreto"));
    // The folder does not exist yet and the sync creates it. Rossi gets the one card; Bianchi, in
    // the trash, gets none.
    const Outcome first = Tool({ "sync", "Casa.pab", "schede", "--password-stdin" }, "segreto\n");
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out,
        "Sincronizzato: 0 aggiunti alla rubrica, 0 aggiornati, 0 cestinati; 1 scheda scritta, "
        "0 eliminate; 0 conflitti\n");
    EXPECT_EQ(first.err, "");
    // A card's file name is any name: on the terminal its control characters are escaped.
    WriteFileBytes("schede/rotta\x1b[2J.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nnonsense\r\n");
    const Outcome reported = Tool({ "sync", "Casa.pab", "schede", "--password-stdin" }, "segreto\n");
    EXPECT_EQ(reported.code, 3);
    EXPECT_NE(reported.err.find("rotta\\x1b[2J.vcf: "), std::string::npos) << reported.err;
    EXPECT_EQ(reported.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(Tool({ "sync", "Casa.pab", "schede", "--password-stdin" }, "sbagliata\n").code, 1);
    EXPECT_EQ(Tool({ "sync", "Casa.pab" }).code, 2);
}

TEST_F(QuibroBook, DuplicatesPrintsAGroupALineAndHonoursPairsKeptApart)
{
    // Records 1 and 3 match by name even with the two names swapped and in capitals, and 1 and 5
    // by number once +39 and the spaces are set aside. Sharing record 1 puts all three in one
    // group. Records 2 and 4 pair up only when the trash is shown.
    const std::vector<Contact> book { { 0, "Rossi", "Mario", "+39 347 1234567" }, { 0, "Verdi", "Anna" },
        { 0, "Mario", "ROSSI" }, { TrashGroup, "Verdi", "Anna" }, { 0, "Bianchi", "Rita", "3471234567" } };
    WriteFileBytes("Casa.pab", BookBytes(book));
    const Outcome hidden = Tool({ "duplicates", "Casa.pab" });
    EXPECT_EQ(hidden.code, 0) << hidden.err;
    EXPECT_EQ(hidden.out, "{\"records\":[1,3,5],\"why\":[\"nomi\",\"numero\"]}\n");
    const Outcome shown = Tool({ "duplicates", "Casa.pab", "--trash", "show" });
    EXPECT_EQ(JsonLines(shown.out),
        (std::vector<json> { json::parse(R"({"records":[1,3,5],"why":["nomi","numero"]})"),
            json::parse(R"({"records":[2,4],"why":["nomi"]})") }));
    // The pairs of record 5 and the others: only the names join 1 and 3 then.
    BookRecord rossi = RecordOf(book[0]), swapped = RecordOf(book[2]), rita = RecordOf(book[4]);
    BookState state;
    state.BookFileName = "Casa.pab";
    // The tool runs as another process, so it sees this through what is saved for the book named
    // above. With these three records kept apart no group remains, and finding none still exits
    // with 0.
    KeepApart(state, { rossi, swapped, rita });
    EXPECT_EQ(Tool({ "duplicates", "Casa.pab" }).out, "");
    EXPECT_EQ(Tool({ "duplicates", "Casa.pab" }).code, 0);
}

TEST_F(QuibroBook, MergeSaysHowManyOrRefusesWithTheBookUnchanged)
{
    const std::vector<Contact> book { { 0, "Rossi", "Mario", "06 1" }, { 0, "ROSSI", "mario", "", "347 1" },
        { 0, "Mario", "Rossi" }, { TrashGroup, "Rossi", "Mario" } };
    WriteFileBytes("Casa.pab", BookBytes(book));
    // The rows cover a record in the trash, a number past the four records, the same record given
    // twice, which counts as one contact, and a single record.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } refused[] = {
        { { "merge", "Casa.pab", "1", "4" },
            "Unione non fatta: il record 4 non è un contatto fuori dal cestino\n" },
        { { "merge", "Casa.pab", "1", "9" },
            "Unione non fatta: il record 9 non è un contatto fuori dal cestino\n" },
        { { "merge", "Casa.pab", "1", "1" }, "Unione non fatta: servono almeno due contatti\n" },
        { { "merge", "Casa.pab", "2" }, "Unione non fatta: servono almeno due contatti\n" },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Outcome o = Tool(c.args);
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err, c.message);
        EXPECT_EQ(FileBytes("Casa.pab"), BookBytes(book));
    }
    // The first number given is the contact that stays: here record 1 takes in record 2.
    const Outcome one = Tool({ "merge", "Casa.pab", "1", "2" });
    EXPECT_EQ(one.code, 0) << one.err;
    EXPECT_EQ(one.out, "Uniti: 1 contatto in \"Rossi Mario\"\n");
    // The merge above changed the book, so the next one needs the original again.
    WriteFileBytes("Casa.pab", BookBytes(book));
    const Outcome two = Tool({ "merge", "Casa.pab", "3", "1", "2" });
    EXPECT_EQ(two.out, "Uniti: 2 contatti in \"Mario Rossi\"\n");
    const std::vector<json> lines = JsonLines(Tool({ "dump", "Casa.pab", "--trash", "show" }).out);
    // Merged contacts move to the trash and are not removed, so the four records and the header
    // are all still there. The check must stop the test, because the lines below index into the
    // vector.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3]["phone"], "06 1");
    EXPECT_EQ(lines[3]["mobile"], "347 1");
    EXPECT_EQ(lines[1]["group"], TrashGroup);
    EXPECT_EQ(lines[2]["group"], TrashGroup);
}

TEST_F(QuibroBook, RunTimeErrorsExitWithOne)
{
    // An empty file is too short to hold even a header. In the last row the file to import is
    // missing too, and the book's error is the one reported.
    WriteFileBytes("Vuota.pab", "");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        { { "dump", "Manca.pab" }, "File not found\n" },
        { { "dump", "Vuota.pab" }, "Range check error\n" },
        { { "import", "Vuota.pab", "manca.txt" }, "Range check error\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Outcome o = Tool(c.args);
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err, c.message);
    }
}

// The server's password comes from its file or the terminal, never from standard input, which
// holds the book's.
TEST_F(QuibroBook, AServerPasswordWithoutTerminalOrFileIsAnError)
{
    WriteFileBytes("Casa.pab", BookBytes({ { 0, "Rossi" } }));
    const std::string book = FileBytes("Casa.pab");
    const Outcome o = Tool({ "sync", "Casa.pab", "http://127.0.0.1:1/", "--user", "anna" }, "segreto\n");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err,
        "Password del server necessaria: nessun terminale per chiederla, usare --server-password-file\n");
    // The run must stop before it writes anything: the book is the same and no sync state has been
    // started.
    EXPECT_EQ(FileBytes("Casa.pab"), book);
    EXPECT_FALSE(fs::exists("Casa.pab.sync"));
}

TEST_F(QuibroBook, UsageErrorsExitWithTwo)
{
    // No Casa.pab exists in this directory, so exit code 2 also shows that arguments are checked
    // before the book is opened; a missing book would give 1. The first row is a run with no
    // arguments at all.
    const std::vector<std::string> cases[] = {
        {},
        { "boh" },
        { "list", "extra" },
        { "export", "Casa.pab", "uscita.txt", "--trash", "empty" },
        { "dump", "Casa.pab", "--trash" },
        { "create", "Casa", "--password", "segreto" },
        { "merge", "Casa.pab" },
        { "merge", "Casa.pab", "3", "tre" },
        { "merge", "Casa.pab", "3", "-4" },
        { "duplicates", "Casa.pab", "--trash", "empty" },
        // A server's options mean nothing for a folder.
        { "sync", "Casa.pab", "schede", "--user", "anna" },
        { "sync", "Casa.pab", "schede", "--cafile", "ca.pem" },
    };
    for (const auto& args : cases) {
        const Outcome o = Tool(args);
        EXPECT_EQ(o.code, 2) << ::testing::PrintToString(args);
        EXPECT_TRUE(o.err.starts_with("quibro-book: ")) << o.err;
        EXPECT_NE(o.err.find("\nUso: quibro-book list\n"), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }
    // "create" with an unknown option must not have made the book before failing.
    EXPECT_EQ(Entries(), 0u);
}

TEST_F(QuibroBook, HelpAndVersionPrintOnStandardOutput)
{
    // Help asked for after a command wins over that command's missing book. Only the start is
    // compared since the usage text goes on.
    const struct {
        std::vector<std::string> args;
        std::string start;
    } cases[] = {
        { { "--help" }, "Uso: quibro-book list\n" },
        { { "dump", "--help" }, "Uso: quibro-book list\n" },
        { { "--version" }, "quibro-book " QUIBRO_VERSION "\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const Outcome o = Tool(c.args);
        EXPECT_EQ(o.code, 0);
        EXPECT_TRUE(o.out.starts_with(c.start)) << o.out;
        EXPECT_EQ(o.err, "");
    }
}

TEST_F(QuibroBook, ABookNamedLikeAnOptionFollowsTheDoubleDash)
{
    ASSERT_EQ(Tool({ "create", "--", "-casa" }).code, 0);
    EXPECT_EQ(FileBytes("-casa.pab"), BookBytes(std::vector<Contact> {}));
    WriteFileBytes("-casa.pab", BookBytes({ Rossi, Bianchi }));
    // Also shows that an option may come before the command and be joined to its value with "=".
    // The three lines are the header and the two contacts.
    const Outcome o = Tool({ "--trash=show", "dump", "--", "-casa.pab" });
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(JsonLines(o.out).size(), 3u);
    // Without the double dash the name is read as options, which is a usage error.
    EXPECT_EQ(Tool({ "dump", "-casa.pab" }).code, 2);
}

// vCard out in both versions, to a file or a folder, and back: the contacts are the same, and an
// import with report lines ends with 3 and prints each on standard error.
TEST_F(QuibroBook, VCardExportAndImportWithTheirExitCodes)
{
    WriteFileBytes("Casa.pab", BookBytes({ Rossi, Bianchi }));
    const std::string dumped = Tool({ "dump", "Casa.pab", "--trash", "show" }).out;
    fs::create_directory("schede");
    const struct {
        std::vector<std::string> exportArgs;
        std::string in;
    } ways[] = {
        { { "export", "Casa.pab", "uscita", "--format", "vcard", "--trash", "show" }, "uscita.vcf" },
        { { "export", "Casa.pab", "tre.vcf", "--format=vcard3", "--trash", "show" }, "tre.vcf" },
        { { "export", "Casa.pab", "schede", "--format", "vcard", "--trash", "show" }, "schede" },
    };
    // Where the contacts went, and how many.
    for (const auto& w : ways) {
        SCOPED_TRACE(w.in);
        const Outcome exported = Tool(w.exportArgs);
        EXPECT_EQ(exported.code, 0) << exported.err;
        EXPECT_EQ(exported.out, "Fatto: 2 contatti esportati in " + w.in + "\n");
        // Does nothing in the first round, when there is no such file. Later rounds need it, as
        // create refuses a name already taken.
        fs::remove("Nuova.pab");
        ASSERT_EQ(Tool({ "create", "Nuova" }).code, 0);
        const Outcome imported = Tool({ "import", "Nuova.pab", w.in, "--trash", "show" });
        EXPECT_EQ(imported.code, 0) << imported.err;
        EXPECT_EQ(imported.out, "Fatto: 2 aggiunti, 0 doppi scartati\n");
        // Compares from the first newline on, which leaves the header line out and checks the rows
        // alone.
        EXPECT_EQ(Tool({ "dump", "Nuova.pab", "--trash", "show" }).out.substr(dumped.find('\n')),
            dumped.substr(dumped.find('\n')));
    }
    // A folder export writes one card file per contact, the one in the trash included.
    EXPECT_EQ(std::distance(fs::directory_iterator("schede"), fs::directory_iterator()), 2);

    WriteFileBytes("rotte.vcf", "BEGIN:VCARD\r\nN:Verdi;Luca;;;\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:Rotta\r\n");
    // The surname has 15 characters and is cut to the 12 a record holds, "Nomelunghiss". The
    // folder now has three cards, matching the 2 added and 1 duplicate expected below.
    WriteFileBytes("schede/rotta.vcf", "BEGIN:VCARD\r\nN:Nomelunghissimo;;;;\r\nEND:VCARD\r\n");
    WriteFileBytes("lunghi.txt", "0:Neri|Anna||+39 347 123 4567|||\r\n");
    // The rows run in order on the Nuova.pab left by the last round above, so the counts of added
    // and duplicate contacts depend on that order.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string out, err;
    } imports[] = {
        { { "import", "Nuova.pab", "rotte.vcf" }, 3,
            "Fatto: 2 aggiunti, 0 doppi scartati\n1 volta: scheda senza END:VCARD, letta fino alla fine\n",
            "riga 4 (Rotta): scheda senza END:VCARD, letta fino alla fine\n" },
        { { "import", "Nuova.pab", "schede" }, 3,
            "Fatto: 2 aggiunti, 1 doppio scartato\n1 volta: \"Cognome\" tagliato a 12 caratteri\n",
            "rotta.vcf (Nomelunghiss): riga 2: \"Cognome\" tagliato a 12 caratteri\n" },
        { { "import", "Nuova.pab", "lunghi.txt" }, 3,
            "Fatto: 1 aggiunto, 0 doppi scartati\n1 volta: \"Cellulare\" scritto senza +39\n",
            "riga 1 (Neri Anna): \"Cellulare\" scritto senza +39 \u2192 3471234567\n" },
        { { "import", "Nuova.pab", "rotte.vcf", "--format", "csv" }, 1, "",
            "Formato non riconosciuto: nessun contatto nel file\n" },
        { { "import", "Nuova.pab", "schede", "--format", "csv" }, 1, "",
            "Un'importazione CSV legge un file, non una cartella\n" },
        { { "import", "Nuova.pab", "manca.vcf", "--format", "vcard" }, 1, "", "File not found\n" },
        { { "import", "Nuova.pab", "rotte.vcf", "--format", "vcard3" }, 2, "", "" },
        { { "export", "Nuova.pab", "x.vcf", "--format", "csv" }, 2, "", "" },
    };
    for (const auto& c : imports) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Outcome o = Tool(c.args);
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.out, c.out);
        // Usage errors print the whole usage text, which the table leaves out; its form is checked
        // in UsageErrorsExitWithTwo.
        if (c.code != 2) {
            EXPECT_EQ(o.err, c.err);
        }
    }
}

} // namespace
