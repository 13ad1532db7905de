// The window beside the companion tool, a real second writer on the same book, between the
// window's opening and its save, edit, trash and rename: the window writes nothing over what the
// tool wrote, says so, reads the book again and loses no typed contact. And the book names the
// two write, in the file system's encoding.

#include "panel_fixture.h"
#include "window_fixture.h"

#include "find_control.h"

#include "store/book_files.h"
#include "support/book_records.h"
#include "support/tool_process.h"
#include "table/contact_table.h"
#include "ui/dialog/group_panel.h"
#include "ui/dialog/panel_controls.h"
#include "ui/dialog/record_editor.h"

#include <QTableView>

#include <filesystem>

namespace {

// TheWindowReopened compares this with the whole list of prompts, so one more message or one
// changed word fails the tests that go through it.
const QString Changed
    = QString::fromUtf8("La rubrica è stata modificata da un altro programma: viene riaperta");

// Waits for the tool to end, so what it wrote is in the file before the window's next step. The
// caller checks the exit code, as a failed run would leave the book unchanged and the test without
// its second writer.
Outcome Tool(const std::vector<std::string>& args)
{
    return ToolRun(QUIBRO_BOOK, args).Wait();
}

// The book's records as the file holds them now, unscrambled, header left out.
std::vector<std::string> SurnamesOnDisk()
{
    // A fresh state that takes nothing from the window, so the result shows what the file holds
    // and not what the window remembers.
    BookState state;
    state.BookFileName = "Casa.pab";
    std::vector<std::string> surnames;
    // The count includes the header, which is record 0: the four contacts of FamilyBook give n = 5
    // and r runs from 1 to 4.
    const std::uint64_t n = RecordCount(BookFile("Casa.pab").Seen());
    for (std::uint16_t r = 1; r < n; ++r) {
        const BookRecord record = ReadRecord(state, r);
        // One line for a contact, as "Verdi:Luca:2". An empty first name leaves the two colons
        // together, "Nuovo::0", and a trashed contact is listed too, with group 7.
        surnames.push_back(
            record.Surname.Str() + ":" + record.FirstName.Str() + ":" + std::to_string(record.Group));
    }
    return surnames;
}

} // namespace

// The tests share one course: the window is brought to a point where it is about to write, the
// tool writes to the same book, and the window's write is then tried. That first try must end in
// TheWindowReopened. Where an editor was open, a second Save, with no further write by the tool,
// must go through.
class SecondWriterTest : public QObject, public WindowTest {
    Q_OBJECT
private:
    RecordEditor& Editor() { return *Find<RecordEditor>(W().Dialog(), ObjectName::RecordEditor); }
    ContactTable& Table() { return W().program.Table; }
    QTableView* Lv() { return Find<QTableView>(W().Main(), ObjectName::ContactView); }

    // Looks in the table as it stands now, since a row number found before the window read the
    // book again may belong to another contact. Gives -1 when no caption matches.
    int RowOf(const char* surname)
    {
        for (int i = 0; i < Table().Count(); ++i)
            if (Table().Row(i).Caption == surname)
                return i;
        return -1;
    }
    QRect Cell(const char* surname) { return Lv()->visualRect(Lv()->model()->index(RowOf(surname), 1)); }
    void Select(const char* surname)
    {
        // The click goes to the viewport because visualRect answers in the viewport's coordinates,
        // not in those of the whole view with its headers.
        QTest::mouseClick(Lv()->viewport(), Qt::LeftButton, {}, Cell(surname).center());
    }
    // A double click on the row, as the user opens a contact.
    void EditContact(const char* surname)
    {
        Select(surname);
        QTest::mouseDClick(Lv()->viewport(), Qt::LeftButton, {}, Cell(surname).center());
        W().Activate(&W().Dialog());
    }
    // Leaves the contact typed but unsaved, which is the moment the tests use to let the tool
    // write. MainFields[0] is the surname and MainFields[1] the first name.
    void NewContact(const QString& surname)
    {
        W().Press(Find<QToolButton>(W().Main(), ObjectName::NewContactButton));
        W().Activate(&W().Dialog());
        Retype(Find<LabelledEdit>(Editor(), ObjectName::MainFields[0]), surname);
    }
    void Save() { W().Press(Find<QPushButton>(Editor(), ObjectName::SaveButton)); }
    // The tool adds three contacts to the open book.
    static void ToolImports()
    {
        // Each line is a group, a colon and the fields parted by bars, so "0:A1|Nome|||||" is read
        // back from the book as "A1:Nome:0".
        WriteFileBytes("A.txt", "0:A1|Nome|||||\r\n0:A2|Nome|||||\r\n0:A3|Nome|||||\r\n");
        QCOMPARE(Tool({ "import", "Casa.pab", "A.txt" }).code, 0);
    }
    // The window told of the change and read the book again; the editor is still open.
    void TheWindowReopened(int rows)
    {
        // A failed check returns from this helper only; the failure still counts against the test
        // that called it.
        QCOMPARE(W().prompts.Messages, QStringList { Changed });
        // Emptied so that a check after the second Save sees just what that Save said.
        W().prompts.Messages.clear();
        QCOMPARE(Table().Count(), rows);
        // The window must count the records as the file does now. After the import that is 8,
        // seven contacts and the header; a number kept from before the tool wrote would still be
        // 5, the place of the imported A1.
        QCOMPARE(W().program.State.NextRecordNo, std::uint16_t(RecordCount(BookFile("Casa.pab").Seen())));
    }

private slots:
    void init() { NewDirectory(); }
    void cleanup() { Stop(); }

    void aNewContactAfterTheToolImportedIsAddedAfterTheImport()
    {
        StartWithBook(FamilyBook);
        NewContact(QStringLiteral("Nuovo"));
        ToolImports();
        // This Save meets a book that has grown since it was opened, so it writes nothing; the
        // editor stays open with the surname still in its box.
        Save();
        TheWindowReopened(7);
        QVERIFY(Editor().isVisible());
        QCOMPARE(Find<LabelledEdit>(Editor(), ObjectName::MainFields[0])->text(), QStringLiteral("Nuovo"));
        // The same typed contact once more, now against the book just read again. No message may
        // come and the editor closes.
        Save();
        QVERIFY(W().prompts.Messages.isEmpty());
        QVERIFY(!Editor().isVisible());
        // The order is that of the file: the four old contacts, the three imported ones, then
        // Nuovo. Had it been written at its old place, it would stand where A1 is.
        QCOMPARE(SurnamesOnDisk(),
            (std::vector<std::string> { "Rossi:Mario:0", "Bianchi:Anna:7", "Verdi:Luca:2", "Neri:Paola:7",
                "A1:Nome:0", "A2:Nome:0", "A3:Nome:0", "Nuovo::0" }));
    }

    // Emptying the trash takes out Bianchi and Neri, both in group 7, and moves Verdi from record
    // 3 to record 2. The open edit has to follow the contact and not the record number it started
    // with.
    void anEditAfterTheToolEmptiedTheTrashChangesTheSameContact()
    {
        StartWithBook(FamilyBook);
        EditContact("Verdi");
        Retype(Find<LabelledEdit>(Editor(), ObjectName::MainFields[1]), QStringLiteral("Luigi"));
        QCOMPARE(Tool({ "dump", "Casa.pab", "--trash", "empty" }).code, 0);
        Save();
        TheWindowReopened(2);
        QVERIFY(Editor().isVisible());
        QCOMPARE(Find<LabelledEdit>(Editor(), ObjectName::MainFields[1])->text(), QStringLiteral("Luigi"));
        // Compares addresses: the editor must point at the row of the table as read again, not at
        // one from before. The first name typed stays in the box, although the row still holds
        // "Luca".
        QCOMPARE(Editor().EditRow(), &Table().Row(RowOf("Verdi")));
        Save();
        QVERIFY(W().prompts.Messages.isEmpty());
        QCOMPARE(SurnamesOnDisk(), (std::vector<std::string> { "Rossi:Mario:0", "Verdi:Luigi:2" }));
    }

    // The book shrinks from 5 records to 3 while the new contact is being typed. It must become
    // record 3; written at the old end, it would leave records between that are no contacts, and
    // the list read from disk would show them.
    void aNewContactAfterTheToolEmptiedTheTrashWritesNoGhost()
    {
        StartWithBook(FamilyBook);
        NewContact(QStringLiteral("Nuovo"));
        QCOMPARE(Tool({ "dump", "Casa.pab", "--trash", "empty" }).code, 0);
        Save();
        TheWindowReopened(2);
        Save();
        QCOMPARE(
            SurnamesOnDisk(), (std::vector<std::string> { "Rossi:Mario:0", "Verdi:Luca:2", "Nuovo::0" }));
    }

    void trashAfterTheToolImportedWritesNothing()
    {
        StartWithBook(FamilyBook);
        Select("Rossi");
        ToolImports();
        // Taken after the import, so the comparison below covers what the window does and not what
        // the tool did.
        const std::string before = FileBytes("Casa.pab");
        // Unlike a Save there is nothing typed to keep, so the test does not try again: Rossi
        // simply stays out of the trash and the file stays the same to the byte.
        W().Trigger(ObjectName::TrashAction);
        TheWindowReopened(7);
        QCOMPARE(FileBytes("Casa.pab"), before);
    }

    void aContactTheToolRemovedIsSavedAsNew()
    {
        // Edited while trashed and shown; the tool empties the trash meanwhile.
        StartWithBook(FamilyBook);
        EditContact("Neri");
        Retype(Find<LabelledEdit>(Editor(), ObjectName::MainFields[1]), QStringLiteral("Paola Maria"));
        // Takes the contact out of the trash, from group 7 to group 1. Both this choice and the
        // new first name have to outlive the second reading of the book.
        ChooseEntry(Find<QComboBox>(W().Dialog(), ObjectName::GroupSelector), 1);
        QCOMPARE(Tool({ "dump", "Casa.pab", "--trash", "empty" }).code, 0);
        Save();
        TheWindowReopened(2);
        // The contact is no longer in the book, so there is no row left to change and the editor
        // turns from an edit into an append. The next Save then writes Neri as the last record, in
        // group 1.
        QCOMPARE(Editor().EditTarget(), RecordEditor::Target::Append);
        Save();
        QCOMPARE(SurnamesOnDisk(),
            (std::vector<std::string> { "Rossi:Mario:0", "Verdi:Luca:2", "Neri:Paola Maria:1" }));
    }

    void aRenameAfterTheToolRenamedKeepsTheToolsNames()
    {
        StartWithBook(FamilyBook);
        // A line starting with "#:" carries group names instead of a contact. Each is filled with
        // spaces to 12 characters and closed by "#": "Amici" takes seven spaces, "Lavoro" six.
        WriteFileBytes("gruppi.txt", "#:Amici       #Lavoro      #\r\n");
        QCOMPARE(Tool({ "import", "Casa.pab", "gruppi.txt" }).code, 0);
        // The header is the first RecordSize bytes and holds the group names. Kept as the tool
        // left it, to show that the window's rename changed none of it.
        const std::string header = FileBytes("Casa.pab").substr(0, RecordSize);
        W().Trigger(ObjectName::GroupNamesAction);
        ChooseEntry(Find<QComboBox>(W().Dialog(), ObjectName::GroupSelector), 2);
        Retype(Find<LabelledEdit>(W().Dialog(), ObjectName::GroupNameBox), QStringLiteral("Famiglia"));
        W().Press(Find<QPushButton>(W().Dialog(), ObjectName::ApplyGroupNameButton));
        TheWindowReopened(4);
        QCOMPARE(FileBytes("Casa.pab").substr(0, RecordSize), header);
        // The window takes over the tool's names with their filling spaces, so the comparison
        // needs all 12 characters.
        QCOMPARE(W().program.State.GroupNames[0], std::string("Amici       "));
    }

    void namesAreFileNamesInUtf8BothWays()
    {
        QCOMPARE(Tool({ "create", "Citt\xc3\xa0" }).code, 0);
        // The byte E0 followed by a dot is not valid UTF-8. The chooser shows U+FFFD in its place,
        // which is what the bytes EF BF BD below spell.
        WriteBook("Vecchia\xe0.pab", FamilyBook); // not UTF-8: written by an older program
        Start();
        QVERIFY(W().ChooseBook(QString::fromUtf8("Città.pab")));
        QVERIFY(W().ChooseBook(QString::fromUtf8("Vecchia\xEF\xBF\xBD.pab")));
        // The name on screen cannot be turned back into the file's bytes, so opening works only if
        // the window keeps the real name beside the shown one.
        W().OpenChosen();
        // Two rows of four contacts: the trashed Bianchi and Neri are not shown here.
        QCOMPARE(Table().Count(), 2);
        QCOMPARE(W().Main().windowTitle(), QString::fromUtf8("Quibro rubrica - Vecchia\xEF\xBF\xBD.pab"));
        W().ShowChooser();
        W().Press(Find<QPushButton>(W().Dialog(), ObjectName::CreateButton));
        Retype(Find<LimitedEdit>(W().Dialog(), ObjectName::BookNameBox), QString::fromUtf8("Caffè"));
        Retype(Find<LimitedEdit>(W().Dialog(), ObjectName::PasswordBox), QString());
        Retype(Find<LimitedEdit>(W().Dialog(), ObjectName::RepeatPasswordBox), QString());
        W().Press(Find<QPushButton>(W().Dialog(), ObjectName::OkButton));
        // The typed "è" must reach the disk as the UTF-8 bytes C3 A8. The state's file name and
        // the tool's list are then held to the same bytes.
        QVERIFY(std::filesystem::exists("Caff\xc3\xa8.pab"));
        QCOMPARE(W().program.State.BookFileName, std::string("Caff\xc3\xa8.pab"));
        QVERIFY(Tool({ "list" }).out.find("Caff\xc3\xa8.pab\n") != std::string::npos);
    }

    void textsTheBookCannotHoldAreRefused()
    {
        Start();
        W().Press(Find<QPushButton>(W().Dialog(), ObjectName::CreateButton));
        // An accented name such as "Caffè" is accepted, Cyrillic letters are not. The message
        // quotes the name as typed.
        Retype(Find<LimitedEdit>(W().Dialog(), ObjectName::BookNameBox), QString::fromUtf8("Дом"));
        Retype(Find<LimitedEdit>(W().Dialog(), ObjectName::PasswordBox), QString());
        Retype(Find<LimitedEdit>(W().Dialog(), ObjectName::RepeatPasswordBox), QString());
        W().Press(Find<QPushButton>(W().Dialog(), ObjectName::OkButton));
        QCOMPARE(W().prompts.Messages,
            QStringList { QString::fromUtf8("Nome rubrica con caratteri non ammessi: Дом") });
        W().prompts.Messages.clear();
        // Now the name is good and just the password is refused. That no Casa.pab exists
        // afterwards shows that the password is checked before a file is made.
        Retype(Find<LimitedEdit>(W().Dialog(), ObjectName::BookNameBox), QStringLiteral("Casa"));
        Retype(Find<LimitedEdit>(W().Dialog(), ObjectName::PasswordBox), QString::fromUtf8("пароль"));
        Retype(Find<LimitedEdit>(W().Dialog(), ObjectName::RepeatPasswordBox), QString::fromUtf8("пароль"));
        W().Press(Find<QPushButton>(W().Dialog(), ObjectName::OkButton));
        QCOMPARE(W().prompts.Messages,
            QStringList { QString::fromUtf8("Password con caratteri non ammessi: пароль") });
        QVERIFY(!std::filesystem::exists("Casa.pab"));
        Stop();

        // Starts again in an empty directory, as init would, because this part needs a book that
        // is already open.
        NewDirectory();
        StartWithBook(FamilyBook);
        EditContact("Rossi");
        Retype(Find<LabelledEdit>(Editor(), ObjectName::MainFields[1]), QString::fromUtf8("Mario ☎"));
        Save();
        // Names the field and just the character that does not fit, not the whole text "Mario ☎".
        // The editor stays open for a correction and the record on disk keeps "Mario".
        QCOMPARE(W().prompts.Messages,
            QStringList { QString::fromUtf8("Caratteri non ammessi nel campo Nome: ☎") });
        QVERIFY(Editor().isVisible());
        QCOMPARE(SurnamesOnDisk().front(), std::string("Rossi:Mario:0"));
    }
};

QTEST_MAIN(SecondWriterTest)
#include "second_writer_test.moc"
