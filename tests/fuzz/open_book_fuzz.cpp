// Opens a book made of arbitrary bytes with every trash option and checks the outcome against
// a reading of the raw bytes made here, apart from the store's own code.
// Input: one option byte (trash option, password typed, length repair), then the file.

#include "fuzz_check.h"

#include "book/open_book.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

// Offset and capacity of the eight counted strings of a record, in file order.
struct Field {
    std::size_t offset, capacity;
};
// Each field takes a length byte and its capacity, so the next offset is offset + 1 + capacity: 1
// + 1 + 12 = 14. Byte 0 of the record is the group.
constexpr std::array<Field, 8> Fields { { { 1, 12 }, { 14, 12 }, { 27, 15 }, { 43, 15 }, { 59, 12 },
    { 72, 40 }, { 113, 80 }, { 194, 255 } } };
// Fax lies before mobile in the file, while rows and contacts list mobile first.
constexpr std::size_t Surname = 1, FirstName = 14, Phone = 27, Fax = 43, Mobile = 59, Mail = 72;

// The lengths are read as unsigned: as a signed char, 200 would be negative and pass for a fit.
bool LengthsFit(const char* record)
{
    return std::all_of(Fields.begin(), Fields.end(),
        [&](const Field& f) { return static_cast<unsigned char>(record[f.offset]) <= f.capacity; });
}

// Each byte is XORed with its position counted from 1, so a stored 'C' in first place gives 'B'.
// The length byte is taken as it stands; Expect calls this only after LengthsFit.
std::string Unscrambled(const char* record, std::size_t offset)
{
    std::string text(record + offset + 1, static_cast<unsigned char>(record[offset]));
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ (i + 1));
    return text;
}

std::string Padded(std::string name)
{
    name.resize(12, ' ');
    return name;
}

// The group byte is signed, so 0xFD becomes picture -3. The packed captions and values have no
// place in a row and are not compared.
ContactRow RowOf(const char* record, std::uint16_t recordNo)
{
    ContactRow row;
    row.Caption = Unscrambled(record, Surname);
    row.SubItems.FirstName = Unscrambled(record, FirstName);
    row.SubItems.Phone = Unscrambled(record, Phone);
    row.SubItems.Mobile = Unscrambled(record, Mobile);
    row.SubItems.Fax = Unscrambled(record, Fax);
    row.SubItems.Mail = Unscrambled(record, Mail);
    row.Picture = static_cast<std::int8_t>(record[0]);
    row.RecordNo = recordNo;
    return row;
}

// What opening bytes must give.
struct Expected {
    enum { RangeError, PasswordNeeded, PasswordWrong, Opened } outcome = Opened;
    std::string password;
    std::array<std::string, 8> groupNames;
    std::vector<ContactRow> rows; // up to the first damaged record when the opening stops
    std::uint16_t next = 1;
    std::string fileAfter;
};

// The order of the tests decides the outcome: damage to the header comes before the password, and
// the password before any contact. Every early return leaves fileAfter equal to the input, so a
// refused or broken opening must not change the file, even when emptying the trash.
Expected Expect(const std::string& bytes, TrashView view, const std::string& typed)
{
    Expected e;
    e.fileAfter = bytes;
    // Whole division drops a partial record at the end; a file shorter than one record gives 0 and
    // so a range error.
    const std::size_t n = bytes.size() / RecordSize;
    const char* header = bytes.data();
    if (n == 0 || n > MaxRecords || !LengthsFit(header)) {
        e.outcome = Expected::RangeError;
        return e;
    }
    e.password = Unscrambled(header, Surname).substr(0, PasswordLength);
    // A book without a password opens whatever was typed.
    if (!e.password.empty() && e.password != typed) {
        e.outcome = typed.empty() ? Expected::PasswordNeeded : Expected::PasswordWrong;
        return e;
    }
    const std::string mail = Unscrambled(header, Mail);
    // Seven names are spread over the header's strings, the last three being slices of 12 from the
    // mail field. The min keeps substr from throwing on a short mail: 20 characters give a name of
    // 12, one of 8 padded to 12, and one all blanks.
    e.groupNames = { Padded(Unscrambled(header, FirstName).substr(0, 12)),
        Padded(Unscrambled(header, Phone).substr(0, 12)), Padded(Unscrambled(header, Mobile)),
        Padded(Unscrambled(header, Fax).substr(0, 12)), Padded(mail.substr(0, 12)),
        Padded(mail.substr(std::min<std::size_t>(mail.size(), 12), 12)),
        Padded(mail.substr(std::min<std::size_t>(mail.size(), 24), 12)), "Cestino" };
    // Collects the emptied file: the header, then each record that stays, byte for byte.
    std::string kept = bytes.substr(0, RecordSize);
    bool trashSeen = false;
    for (std::size_t r = 1; r < n; ++r) {
        const char* record = header + r * RecordSize;
        if (!LengthsFit(record)) {
            e.outcome = Expected::RangeError;
            // Rows gathered so far are kept for the comparison, but kept is dropped: trash seen
            // earlier is not removed from a damaged book.
            return e;
        }
        if (static_cast<std::int8_t>(record[0]) >= TrashGroup && view != TrashView::Show) {
            trashSeen = true;
            // A hidden record stays in the file and uses up its number; an emptied one does not.
            // With groups 0, 7, 2, 7, hiding numbers the shown contacts 1 and 3 with next 5,
            // emptying numbers them 1 and 2 with next 3.
            if (view == TrashView::Hide)
                ++e.next;
            continue;
        }
        e.rows.push_back(RowOf(record, e.next++));
        kept.append(record, RecordSize);
    }
    // Without trash the file stays as it was, a partial tail included; a rewrite loses the tail,
    // since kept holds whole records only.
    if (view == TrashView::Empty && trashSeen)
        e.fileAfter = kept;
    return e;
}

// Cuts every length byte down to its capacity, so that most inputs reach the walk over the contacts.
void RepairLengths(std::string& bytes)
{
    // Starts at the header and leaves a partial tail alone.
    for (std::size_t at = 0; at + RecordSize <= bytes.size(); at += RecordSize)
        for (const Field& f : Fields) {
            auto& length = reinterpret_cast<unsigned char&>(bytes[at + f.offset]);
            // A length that fits is unchanged; for capacity 12, 13 becomes 0 and 200 becomes 5.
            length = static_cast<unsigned char>(length % (f.capacity + 1));
        }
}

std::size_t FilesInDirectory()
{
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()));
}

// Values the target puts in before opening, so that a refused opening which still set the names
// shows up.
const std::array<std::string, 8> Untouched { "a", "b", "c", "d", "e", "f", "g", "h" };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TempBookDir dir;
    if (size == 0)
        return 0;
    const TrashView views[] = { TrashView::Show, TrashView::Hide, TrashView::Empty };
    // Option byte 14, for example, means: 14 % 3 = 2, empty the trash; 14 / 3 % 3 = 1, the book's
    // own password; 14 / 9 % 2 = 1, repair the lengths.
    const TrashView view = views[data[0] % 3];
    const int typedChoice = data[0] / 3 % 3;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    // Must come before the password is taken from the bytes, since it may change the length of
    // that field.
    if (data[0] / 9 % 2)
        RepairLengths(bytes);

    std::string typed;
    if (typedChoice > 0 && bytes.size() > Surname && static_cast<unsigned char>(bytes[Surname]) <= 12) {
        typed = Unscrambled(bytes.data(), Surname).substr(0, PasswordLength);
        // One character more than the stored password can never equal it, and is never empty, so a
        // protected book must answer PasswordWrong, not PasswordNeeded.
        if (typedChoice == 2)
            typed += '!';
    }
    WriteFileBytes("f.pab", bytes);
    const Expected e = Expect(bytes, view, typed);

    BookState state;
    state.GroupNames = Untouched;
    ContactTable table;
    std::string error;
    OpenResult result = OpenResult::Opened;
    // Only RunError is an expected failure; any other exception leaves the target and ends the run
    // as a finding.
    try {
        result = OpenBook(state, table, "f.pab", typed, view);
    } catch (const RunError& x) {
        error = x.what();
    }

    // Checked before the outcomes part, so it holds for refused and damaged books as well.
    FUZZ_CHECK(FileBytes("f.pab") == e.fileAfter);
    FUZZ_CHECK(FilesInDirectory() == 1); // no temporary file left behind
    switch (e.outcome) {
    case Expected::RangeError:
        FUZZ_CHECK(error == "Range check error");
        FUZZ_CHECK(state.BookFileName.empty());
        FUZZ_CHECK(SameRows(table, e.rows)); // the rows loaded before the damaged record stay
        return 0;
    case Expected::PasswordNeeded:
    case Expected::PasswordWrong:
        FUZZ_CHECK(error.empty());
        FUZZ_CHECK(result
            == (e.outcome == Expected::PasswordNeeded ? OpenResult::PasswordNeeded
                                                      : OpenResult::PasswordWrong));
        FUZZ_CHECK(state.BookFileName.empty());
        FUZZ_CHECK(table.Count() == 0);
        FUZZ_CHECK(state.GroupNames == Untouched);
        return 0;
    case Expected::Opened:
        break;
    }
    FUZZ_CHECK(error.empty() && result == OpenResult::Opened);
    FUZZ_CHECK(state.BookFileName == "f.pab");
    FUZZ_CHECK(state.BookPassword == e.password);
    FUZZ_CHECK(state.GroupNames == e.groupNames);
    // One past the last record left in the file, hidden ones included.
    FUZZ_CHECK(state.NextRecordNo == e.next);
    FUZZ_CHECK(SameRows(table, e.rows));

    if (view == TrashView::Empty) {
        // The emptied book holds the same contacts, now with nothing in the trash.
        BookState again;
        ContactTable shown;
        // The same typed password must still open the book, so the rewrite has to keep the header.
        FUZZ_CHECK(OpenBook(again, shown, "f.pab", typed, TrashView::Show) == OpenResult::Opened);
        FUZZ_CHECK(SameRows(shown, e.rows));
        // The numbers given while emptying must match the positions in the rewritten file, or
        // later changes to a row would reach the wrong record.
        FUZZ_CHECK(again.NextRecordNo == e.next);
        FUZZ_CHECK(FileBytes("f.pab") == e.fileAfter);
    }
    return 0;
}
