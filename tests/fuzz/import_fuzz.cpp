// Imports arbitrary exchange text into a small protected book, then checks that the book and
// the table still agree, that the book opens with its password, and that an export of the
// result imports into a new book as the same contacts.
// Input: one option byte (the trash shown or hidden while importing), then the text.

#include "fuzz_check.h"

#include "book/open_book.h"
#include "exchange/exchange.h"
#include "store/book_files.h"
#include "support/book_builder.h"
#include "support/book_records.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

namespace {

const std::string Password = "segreto";
const std::vector<Contact> Initial {
    { 0, "Rossi", "Mario", "02 123", "333 1", "02 9", "mario@x.it", "Telefono 2|", "casa|" },
    { 3, "Verdi", "Anna" }, { 7, "Bianchi", "Luca" }, // in the trash
};

// Surname, first name, phone, mobile, fax and mail: what makes two contacts equal.
using Key = std::array<std::string, 6>;

std::set<Key> KeysOf(const ContactTable& table)
{
    std::set<Key> keys;
    for (int i = 0; i < table.Count(); ++i) {
        const ContactRow& r = table.Row(i);
        const ContactKey key = KeyOf(r);
        keys.insert({ std::string(key[0]), std::string(key[1]), std::string(key[2]), std::string(key[3]),
            std::string(key[4]), std::string(key[5]) });
    }
    return keys;
}

// What the text must give, read here apart from the exchange code.
struct Expected {
    int contactLines = 0; // before the first field too long
    bool rangeError = false;
    std::set<Key> keys; // of the table afterwards
};

Expected Expect(std::string_view text, std::set<Key> keys)
{
    constexpr std::size_t cut[6] = { 12, 12, 15, 12, 15, 40 };
    Expected e;
    e.keys = std::move(keys);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() <= 5 || static_cast<unsigned char>(line[0]) >= ':' || line[1] != ':'
            || line[0] == '#')
            continue;
        std::string_view rest = line.substr(2);
        Key key;
        for (std::size_t field = 0; field < 18; ++field) {
            const std::size_t bar = rest.find('|');
            if (bar == std::string_view::npos)
                break; // this field and those after it are empty
            if (bar >= 255) {
                e.rangeError = true;
                return e;
            }
            if (field < key.size())
                key[field] = rest.substr(0, std::min(bar, cut[field]));
            rest.remove_prefix(bar + 1);
        }
        ++e.contactLines;
        e.keys.insert(key);
    }
    return e;
}

std::string ImportError(BookState& state, ContactTable& table, const std::string& file, ImportResult& result)
{
    try {
        result = ImportFile(state, table, [&] { return file; });
    } catch (const RunError& e) {
        return e.what();
    }
    return "";
}

// A record whose packed captions were cut at 80 has lost its last separators, so its exported
// line can join a caption and a text into one field of 255 or more.
bool SomeCaptionsCut(const std::string& book)
{
    BookState state;
    state.BookFileName = book;
    const std::uint64_t n = RecordCount(BookFile(book).Seen());
    for (std::uint16_t r = 1; r < n; ++r) {
        const BookRecord record = ReadRecord(state, r);
        const auto captions = record.PackedCaptions.View();
        if (captions.size() == 80 && captions.back() != '|')
            return true;
    }
    return false;
}

void CheckRoundTrip(BookState& state, const ContactTable& table)
{
    FUZZ_CHECK(ExportBook(state, table, [] { return std::string("out.txt"); }) == ExportResult::Done);
    WriteFileBytes("c.pab", BookBytes({}));
    BookState fresh;
    ContactTable copy;
    FUZZ_CHECK(OpenBook(fresh, copy, "c.pab", "", TrashView::Show) == OpenResult::Opened);
    ImportResult result;
    const std::string error = ImportError(fresh, copy, "out.txt", result);
    if (!error.empty()) {
        FUZZ_CHECK(error == "Range check error" && SomeCaptionsCut("b.pab"));
        return;
    }
    // Negative groups are written with a minus sign, which import skips.
    std::vector<ContactRow> expected;
    for (int i = 0; i < table.Count(); ++i)
        if (table.Row(i).Picture >= 0)
            expected.push_back(table.Row(i));
    FUZZ_CHECK(result.Dropped == 0);
    FUZZ_CHECK(SameRows(copy, expected, false));
    FUZZ_CHECK(fresh.GroupNames == state.GroupNames);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TempBookDir dir;
    if (size == 0)
        return 0;
    const TrashView view = data[0] % 2 ? TrashView::Show : TrashView::Hide;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    WriteFileBytes("b.pab", BookBytes(Initial, Password));
    WriteFileBytes("in.txt", text);

    BookState state;
    ContactTable table;
    FUZZ_CHECK(OpenBook(state, table, "b.pab", Password, view) == OpenResult::Opened);
    const int rowsBefore = table.Count();
    const std::uint16_t nextBefore = state.NextRecordNo;
    const Expected e = Expect(text, KeysOf(table));

    ImportResult result;
    const std::string error = ImportError(state, table, "in.txt", result);
    const int added = table.Count() - rowsBefore;
    if (e.rangeError) {
        FUZZ_CHECK(error == "Range check error");
    } else {
        FUZZ_CHECK(error.empty() && result.Result == ImportResult::Done);
        FUZZ_CHECK(result.Added == added && result.Added + result.Dropped == e.contactLines);
    }
    // Exactly the contacts not yet in the table were added, each once.
    FUZZ_CHECK(KeysOf(table) == e.keys);
    FUZZ_CHECK(static_cast<std::size_t>(table.Count()) == e.keys.size());
    // Every row has its record and every appended record its row.
    FUZZ_CHECK(state.NextRecordNo == nextBefore + added);
    FUZZ_CHECK(FileBytes("b.pab").size() == std::size_t { state.NextRecordNo } * RecordSize);
    for (int i = rowsBefore; i < table.Count(); ++i)
        FUZZ_CHECK(table.Row(i).RecordNo == nextBefore + (i - rowsBefore));

    // Group lines rewrote the header: the password stays, the names are those in memory.
    BookState again;
    ContactTable reopened;
    FUZZ_CHECK(OpenBook(again, reopened, "b.pab", Password, view) == OpenResult::Opened);
    FUZZ_CHECK(again.GroupNames == state.GroupNames);
    // Contacts imported into the trash are shown at once but hidden after reopening.
    std::vector<ContactRow> expected;
    for (int i = 0; i < table.Count(); ++i)
        if (view == TrashView::Show || table.Row(i).Picture < TrashGroup)
            expected.push_back(table.Row(i));
    FUZZ_CHECK(SameRows(reopened, expected));

    if (error.empty())
        CheckRoundTrip(state, table);
    return 0;
}
