/*
 * Gives the sync tests a book of four contacts and the means to change or read it and its card
 * folder. Edit goes through OpenBook, ReadRecord and CommitRecord, EditCard replaces text in a
 * card's bytes, and BookContacts and FolderCards turn the two sides into lists of strings to
 * compare. Each helper opens the files afresh, so the files on disk are the state they share. The
 * constructor writes only the book: the helpers that read the folder need a Sync() or a
 * create_directory before them.
 */
#pragma once

// A small book and its card folder, synced and changed on either side by the tests.

#include "book/commit.h"
#include "book/open_book.h"
#include "store/book_files.h"
#include "support/book_builder.h"
#include "support/book_records.h"
#include "support/temp_dir.h"
#include "sync/sync_book.h"
#include "table/contact_table.h"
#include "vcard/vcard_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace
// with SyncCounts. A failed EXPECT_EQ then prints the summary instead of raw bytes.
inline void PrintTo(const SyncCounts& counts, std::ostream* os)
{
    *os << SyncSummary(counts);
}

namespace sync_test {

namespace fs = std::filesystem;

inline const char* const Book = "Casa.pab";
inline const char* const Folder = "schede";

// A phone's card with more than a book holds: a postal address, a photo, a third phone.
inline const std::string GialliCard
    = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:telefono-7\r\nFN:Rosa Gialli\r\n"
      "N:Gialli;Rosa;;;\r\nTEL;TYPE=voice:06 7\r\nTEL;TYPE=cell:347 7\r\n"
      "TEL;TYPE=work:06 77\r\nTEL;TYPE=home:06 777\r\nTEL;TYPE=voice:06 7777\r\n"
      "TEL;TYPE=voice:06 77777\r\nTEL;TYPE=voice:06 777777\r\n"
      "TEL;TYPE=voice:06 7777777\r\nTEL;TYPE=voice:06 77777777\r\n"
      "PHOTO;ENCODING=b;TYPE=JPEG:AAAA\r\nADR:;;Via Po 1;Roma;;;\r\nEND:VCARD\r\n";

class BookAndFolder {
public:
    // Rossi, Verdi, Bianchi, and Neri in the trash, in a directory of their own.
    BookAndFolder()
    {
        WriteFileBytes(Book,
            BookBytes({ { 0, "Rossi", "Mario", "02 1" }, { 1, "Verdi", "Anna", "02 2" },
                { 2, "Bianchi", "Ugo", "02 3" }, { 7, "Neri", "Tom", "02 4" } }));
    }

    SyncResult Sync() { return SyncBook(Book, "", Folder); }

    // Changes a contact as the record editor does.
    void Edit(const std::string& surname, const std::function<void(BookRecord&)>& change)
    {
        BookState state;
        ContactTable table;
        // ASSERT leaves only this function, not the test that called it, and compiles only because
        // Edit returns void. Record and BookContacts return values and so use EXPECT.
        ASSERT_EQ(OpenBook(state, table, Book, "", TrashView::Show), OpenResult::Opened);
        for (int i = 0; i < table.Count(); ++i) {
            if (table.Row(i).Caption != surname)
                continue;
            BookRecord record = ReadRecord(state, table.Row(i).RecordNo);
            change(record);
            // Passing the existing row makes this a change of that contact. Only the first match
            // is changed, and the loop ends here because the commit has been given the table it
            // walks.
            CommitRecord(state, table, record, &table.Row(i), CommitMode::Write);
            return;
        }
        FAIL() << "no contact " << surname;
    }

    // The contact of that surname as the book holds it, unscrambled.
    BookRecord Record(const std::string& surname) const
    {
        BookState state;
        ContactTable table;
        EXPECT_EQ(OpenBook(state, table, Book, "", TrashView::Show), OpenResult::Opened);
        for (int i = 0; i < table.Count(); ++i) {
            if (table.Row(i).Caption == surname)
                return ReadRecord(state, table.Row(i).RecordNo);
        }
        ADD_FAILURE() << "no contact " << surname;
        return {};
    }

    // The card file whose N starts with surname.
    fs::path CardOf(const std::string& surname) const
    {
        for (const auto& entry : fs::directory_iterator(Folder)) {
            // The newline before N keeps an FN line from matching, and the semicolon ends the
            // surname, so "Verdi" does not find "Verdiverdive". With two cards of one surname,
            // either may be returned.
            if (FileBytes(entry.path()).find("\nN:" + surname + ";") != std::string::npos)
                return entry.path();
        }
        ADD_FAILURE() << "no card of " << surname;
        return {};
    }
    void EditCard(const std::string& surname, const std::string& from, const std::string& to)
    {
        const fs::path card = CardOf(surname);
        std::string text = FileBytes(card);
        const std::size_t at = text.find(from);
        // Stops before the write, so a text that is not in the card shows as a failure and not as
        // an edit that changed nothing.
        ASSERT_NE(at, std::string::npos) << from;
        WriteFileBytes(card, text.replace(at, from.size(), to));
    }

    // "group Surname phone mail" of every contact, in record order.
    std::vector<std::string> BookContacts() const
    {
        BookState state;
        ContactTable table;
        EXPECT_EQ(OpenBook(state, table, Book, "", TrashView::Show), OpenResult::Opened);
        std::vector<std::string> contacts;
        for (int i = 0; i < table.Count(); ++i) {
            const ContactRow& r = table.Row(i);
            // Picture is the contact's group, so Neri in the trash gives "7 Neri 02 4".
            std::string line = std::to_string(r.Picture) + " ";
            line.append(r.Caption.View()).append(" ").append(r.SubItems.Phone.View());
            if (!r.SubItems.Mail.empty())
                line.append(" ").append(r.SubItems.Mail.View());
            contacts.push_back(line);
        }
        return contacts;
    }

    // "Surname phone mail" of every card, sorted.
    std::vector<std::string> FolderCards() const
    {
        std::vector<std::string> cards;
        for (const auto& entry : fs::directory_iterator(Folder)) {
            std::vector<ReportLine> report;
            const auto parsed = ParseVCards(FileBytes(entry.path()), report);
            // A file without exactly one card still gets an entry, so it cannot vanish from the
            // comparison.
            if (parsed.size() != 1) {
                cards.push_back("? " + entry.path().filename().string());
                continue;
            }
            const BookRecord r = ContactFromVCard(parsed[0], DefaultGroups(), report).Record;
            cards.push_back(
                r.Surname.Str() + " " + r.Phone.Str() + (r.Mail.Length ? " " + r.Mail.Str() : ""));
        }
        // Directory order is unspecified; sorting makes the list comparable with a fixed one.
        std::sort(cards.begin(), cards.end());
        return cards;
    }

    static std::array<std::string, 8> DefaultGroups()
    {
        return { "Gruppo 0    ", "Gruppo 1    ", "Gruppo 2    ", "Gruppo 3    ", "Gruppo 4    ",
            "Gruppo 5    ", "Gruppo 6    ", "Cestino" };
    }

private:
    // As a member it is constructed before the constructor's body writes the book, and lives as
    // long as the fixture.
    TempBookDir dir_;
};

} // namespace sync_test
