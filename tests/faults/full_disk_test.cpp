// A full disk while a book is created, during a save, an import, the emptying of the trash and an export, on
// a real small file system: a tmpfs mounted in a mount namespace of this process alone, filled up.

#include "descriptors.h"

#include "book/commit.h"
#include "book/new_book.h"
#include "book/open_book.h"
#include "exchange/exchange.h"
#include "support/book_builder.h"
#include "support/error_of.h"
#include "support/table_rows.h"
#include "support/temp_dir.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Contacts with different names, in group 1, or every third one in the trash.
std::vector<Contact> Contacts(int count, const std::string& prefix, bool someTrashed = false)
{
    std::vector<Contact> contacts;
    for (int i = 0; i < count; ++i)
        contacts.push_back(
            { someTrashed && i % 3 == 2 ? TrashGroup : 1, prefix + std::to_string(i), "Nome" });
    return contacts;
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = dir.Path().string();
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("tmpfs", path.c_str(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "no small tmpfs to fill (mounting needs root and mount namespaces): "
                         << std::strerror(errno);
        mounted_ = true;
        ASSERT_EQ(chdir(path.c_str()), 0); // into the new file system
    }
    void TearDown() override
    {
        if (mounted_)
            umount2(dir.Path().c_str(), MNT_DETACH);
    }

    // Contacts a book needs besides its header so that, on a full disk, exactly room contacts
    // more fit into the last page of the file.
    static int ContactsLeavingRoomFor(int room)
    {
        const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
        for (std::uint64_t records = 2;; ++records) {
            const std::uint64_t slack = (page - records * RecordSize % page) % page;
            if (slack / RecordSize == static_cast<std::uint64_t>(room))
                return static_cast<int>(records - 1);
        }
    }

    // Takes every free page of the file system.
    static void FillDisk()
    {
        const int fd = open("riempimento", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string page(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), 'x');
        while (write(fd, page.data(), page.size()) > 0) { }
        EXPECT_EQ(errno, ENOSPC);
        close(fd);
    }

    // Gives pages back to the file system, from the file that filled it.
    static void FreePages(int pages)
    {
        const auto page = static_cast<std::uintmax_t>(sysconf(_SC_PAGESIZE));
        fs::resize_file(
            "riempimento", fs::file_size("riempimento") - static_cast<std::uintmax_t>(pages) * page);
    }

    // Opens the book, fills the disk and runs what; its message.
    std::string OnFullDisk(
        const std::vector<Contact>& book, TrashView view, const std::function<void()>& what)
    {
        WriteFileBytes("Casa.pab", BookBytes(book));
        EXPECT_EQ(OpenBook(state, table, "Casa.pab", "", view), OpenResult::Opened);
        FillDisk();
        const long descriptors = OpenDescriptors();
        const std::string message = ErrorOf(what);
        EXPECT_EQ(OpenDescriptors(), descriptors) << "a file left open";
        return message;
    }

    // The book opens again with the trash shown and holds exactly these contacts.
    void ExpectBook(const std::vector<std::string>& surnames)
    {
        BookState again;
        ContactTable shown;
        ASSERT_EQ(OpenBook(again, shown, "Casa.pab", "", TrashView::Show), OpenResult::Opened);
        EXPECT_EQ(Surnames(shown), surnames);
    }

    TempBookDir dir;
    BookState state;
    ContactTable table;

private:
    bool mounted_ = false;
};

TEST_F(FullDisk, ACreatedBookLeavesNoEmptyFileAndChangesNothing)
{
    const auto book = Contacts(ContactsLeavingRoomFor(0), "Rossi");
    const std::string message
        = OnFullDisk(book, TrashView::Hide, [&] { CreateBook(state, table, "Nuova.pab", "pw"); });
    EXPECT_EQ(message, "Disk full");
    EXPECT_FALSE(fs::exists("Nuova.pab")) << "an empty book would be listed and never open";
    EXPECT_EQ(state.BookFileName, "Casa.pab");
    EXPECT_EQ(table.Count(), static_cast<int>(book.size()));
}

TEST_F(FullDisk, ASaveStopsAndTakesItsRowBack)
{
    const auto book = Contacts(ContactsLeavingRoomFor(0), "Rossi");
    const BookRecord added = RecordOf({ 2, "Nuovo" });
    const std::string message = OnFullDisk(
        book, TrashView::Hide, [&] { CommitRecord(state, table, added, nullptr, CommitMode::Write); });
    EXPECT_EQ(message, "Disk full");
    EXPECT_EQ(state.NextRecordNo, book.size() + 1);
    EXPECT_EQ(table.Count(), static_cast<int>(book.size()));
    EXPECT_EQ(FileBytes("Casa.pab"), BookBytes(book)) << "no piece of the record is left at the end";
    std::vector<std::string> surnames = Surnames(table);
    ExpectBook(surnames);

    // Once there is room again the same contact is saved at the same record number.
    fs::remove("riempimento");
    CommitRecord(state, table, added, nullptr, CommitMode::Write);
    surnames.push_back("Nuovo");
    ExpectBook(surnames);
}

TEST_F(FullDisk, AnImportStopsAndKeepsTheContactsBeforeIt)
{
    const auto book = Contacts(ContactsLeavingRoomFor(2), "Rossi");
    std::string text = "#:Amici       #\r\n";
    for (const Contact& c : Contacts(4, "Verdi"))
        text += "1:" + c.surname + "|" + c.firstName + "|||||\r\n";
    WriteFileBytes("entrata.txt", text);
    const std::string message = OnFullDisk(
        book, TrashView::Hide, [&] { ImportFile(state, table, [] { return std::string("entrata.txt"); }); });
    EXPECT_EQ(message, "Disk full");
    std::vector<std::string> surnames = Surnames(table);
    ASSERT_EQ(surnames.size(), book.size() + 2) << "two contacts fitted before the disk was full";
    EXPECT_EQ(surnames.back(), "Verdi1");
    EXPECT_EQ(state.NextRecordNo, book.size() + 3);
    ExpectBook(surnames);
    BookState again;
    ContactTable shown;
    OpenBook(again, shown, "Casa.pab", "", TrashView::Hide);
    EXPECT_EQ(again.GroupNames[0], "Amici       ") << "the header was rewritten in place";
}

TEST_F(FullDisk, AnImportStoppedInALaterWriteKeepsEveryWholeRecordBeforeIt)
{
    // Room for a few hundred records: the import's writes of many records each fill the disk in
    // the third of them, part-way through a record.
    const auto book = Contacts(ContactsLeavingRoomFor(2), "Rossi");
    std::string text;
    for (const Contact& c : Contacts(600, "Verdi"))
        text += "1:" + c.surname + "|" + c.firstName + "|||||\r\n";
    WriteFileBytes("entrata.txt", text);
    const std::string message = OnFullDisk(book, TrashView::Hide, [&] {
        FreePages(40);
        ImportFile(state, table, [] { return std::string("entrata.txt"); });
    });
    EXPECT_EQ(message, "Disk full");
    const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    const std::uint64_t size = (book.size() + 1) * RecordSize;
    const std::size_t fitted = ((page - size % page) % page + 40 * page) / RecordSize;
    ASSERT_GT(fitted, 2 * 146u);
    ASSERT_LT(fitted, 600u);
    EXPECT_EQ(fs::file_size("Casa.pab"), size + fitted * RecordSize) << "whole records only";
    EXPECT_EQ(table.Count(), static_cast<int>(book.size() + fitted));
    EXPECT_EQ(table.Row(table.Count() - 1).Caption, "Verdi" + std::to_string(fitted - 1));
    EXPECT_EQ(state.NextRecordNo, book.size() + fitted + 1);
    ExpectBook(Surnames(table));
}

TEST_F(FullDisk, EmptyingTheTrashLeavesTheBookAsItWas)
{
    const auto book = Contacts(12, "Rossi", true);
    WriteFileBytes("Casa.pab", BookBytes(book));
    FillDisk();
    const std::string bytes = FileBytes("Casa.pab");
    const long descriptors = OpenDescriptors();
    EXPECT_EQ(ErrorOf([&] { OpenBook(state, table, "Casa.pab", "", TrashView::Empty); }), "Disk full");
    EXPECT_EQ(OpenDescriptors(), descriptors) << "a file left open";
    EXPECT_EQ(state.BookFileName, "") << "no book is open";
    EXPECT_EQ(FileBytes("Casa.pab"), bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2)
        << "no temporary file left";
    std::vector<std::string> surnames;
    for (const Contact& c : book)
        surnames.push_back(c.surname);
    ExpectBook(surnames);
}

TEST_F(FullDisk, AnExportStopsAndLeavesAnEarlierFileAsItWas)
{
    WriteFileBytes("uscita.txt", "precedente\r\n");
    const std::string message = OnFullDisk(Contacts(60, "Rossi"), TrashView::Hide,
        [&] { ExportBook(state, table, [] { return std::string("uscita.txt"); }); });
    EXPECT_EQ(message, "Disk full");
    EXPECT_EQ(FileBytes("uscita.txt"), "precedente\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3)
        << "no temporary file left";
}

} // namespace
