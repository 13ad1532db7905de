/*
 * Drives the group-name panel through the program's windows and checks the outcome in the names
 * held in memory, the selector's entries, the name box and the stored book. A new directory is
 * made before each test and the program stopped after it, so a test writes its book first, then
 * calls Start, and only then touches a window. The selector is one combo box that moves between
 * this panel and the record editor and takes its index along, and several tests rest on that.
 * Names are compared with their padding, as they are stored.
 */
#include "window_fixture.h"

#include "find_control.h"

#include "panel_fixture.h"
#include "table/contact_table.h"
#include "ui/dialog/group_panel.h"
#include "ui/dialog/panel_controls.h"
#include "ui/dialog/record_editor.h"
#include "ui/widgets/screen_text.h"

#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

namespace {

// Names 0 to 6 are filled with spaces to twelve characters, the width of a name in the header:
// "Gruppo 0" has eight and gets four more. Name 7 has no place in the header and stands unpadded.
// QString comparison counts trailing spaces, so the padding here has to be exact.
const QStringList DefaultNames = { "Gruppo 0    ", "Gruppo 1    ", "Gruppo 2    ", "Gruppo 3    ",
    "Gruppo 4    ", "Gruppo 5    ", "Gruppo 6    ", "Cestino" };

// The list is taken by value, so the caller's list stays as it was and DefaultNames can be the
// base of many rows. The index must lie within the list.
QStringList With(QStringList names, int index, const QString& name)
{
    names[index] = name;
    return names;
}

} // namespace

// QObject has to stay the first base class, because moc requires it of a class with Q_OBJECT.
class GroupPanelTest : public QObject, public WindowTest {
    Q_OBJECT

private:
    DialogWindow& Dialog() { return W().Dialog(); }
    GroupPanel& Panel() { return *Find<GroupPanel>(Dialog(), ObjectName::GroupPanel); }
    // Searched from the dialog and not from the panel, since the selector's parent is at times the
    // record editor; findChild goes down through all levels and finds it under either.
    QComboBox* Selector() { return Find<QComboBox>(Dialog(), ObjectName::GroupSelector); }
    BookState& State() { return W().program.State; }

    // A protected book of three contacts in groups 0, 3 and 5, open.
    void StartWithBook()
    {
        WriteBook("Casa.pab", { { 0, "Rossi" }, { 3, "Verdi" }, { 5, "Bianchi" } }, "segreto");
        Start();
        W().OpenChosen(QStringLiteral("segreto"));
        QCOMPARE(State().BookFileName, std::string("Casa.pab"));
    }

    // "Nomi gruppi" in the main window's Tools menu.
    void OpenPanel()
    {
        // The action belongs to the main window and the controls used afterwards to the dialog, so
        // each window is activated before its turn.
        W().Activate(&W().Main());
        W().Trigger(ObjectName::GroupNamesAction);
        W().Activate(&Dialog());
    }

    // Read from the widget, while Names reads the program's state; a rename that reached only one
    // of the two would show up as a difference.
    QStringList SelectorTexts()
    {
        QStringList texts;
        for (int i = 0; i < Selector()->count(); ++i)
            texts << Selector()->itemText(i);
        return texts;
    }

    QStringList Names()
    {
        QStringList names;
        for (const std::string& name : State().GroupNames)
            names << ScreenText(name);
        return names;
    }

    // The header as stored: password and the names of groups 0 to 6.
    static void CompareHeader(const QStringList& names)
    {
        // Record 0 is the header. It has the layout of a contact, with the password in the surname
        // field and group names in the fields after it.
        const BookRecord header = FileRecord("Casa.pab", 0);
        QCOMPARE(header.Surname.Str(), std::string("segreto"));
        QCOMPARE(ScreenText(header.FirstName.Str()), names[0]);
        QCOMPARE(ScreenText(header.Phone.Str()), names[1]);
        QCOMPARE(ScreenText(header.Mobile.Str()), names[2]);
        QCOMPARE(ScreenText(header.Fax.Str()), names[3]);
        // Three names share the mail field without separators, told apart by their width alone.
        // With group 5 renamed to "Amici" the field reads "Gruppo 4    Amici       Gruppo 6    ",
        // so a name of another length would shift the ones behind it.
        QCOMPARE(ScreenText(header.Mail.Str()), names[4] + names[5] + names[6]);
    }

private slots:
    void init() { NewDirectory(); }
    void cleanup() { Stop(); }

    void openingShowsThePanelWithTheSelector()
    {
        StartWithBook();
        OpenPanel();
        QVERIFY(Dialog().isVisible());
        QCOMPARE(Dialog().ShownPanel(), &Panel());
        QCOMPARE(Selector()->parentWidget(), &Panel());
        // Qt hides a widget when it gets a new parent, so being the panel's child is not enough:
        // the selector must have been shown again after the move.
        QVERIFY(Selector()->isVisible());
        QCOMPARE(
            Find<LabelledEdit>(Panel(), ObjectName::GroupNameBox)->Caption(), QStringLiteral("Nuovo valore"));
        W().Press(Find<QToolButton>(Panel(), ObjectName::CloseGroupNamesButton));
        QVERIFY(!Dialog().isVisible());
    }

    // Most rows expect the same names after reopening, because the header keeps them. Only the row
    // of group 7 differs between the two lists.
    void rename_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("renamed"); // the names right after apply
        QTest::addColumn<QStringList>("reopened"); // after the book is opened again

        const QStringList first = With(DefaultNames, 0, "Famiglia    ");
        const QStringList fifth = With(DefaultNames, 5, "Amici       ");
        const QStringList empty = With(DefaultNames, 3, "            ");
        QTest::newRow("group 0") << 0 << "Famiglia" << first << first;
        QTest::newRow("group 5, beside 4 and 6 in the header") << 5 << "Amici" << fifth << fifth;
        // The new name lives in memory only, so reopening brings back "Cestino".
        QTest::newRow("group 7 until the book is opened again")
            << 7 << "Vecchi" << With(DefaultNames, 7, "Vecchi      ") << DefaultNames;
        QTest::newRow("an empty name is twelve spaces") << 3 << "" << empty << empty;
        // Padding counts characters of the book's one-byte code page: "Città" is five there,
        // though six bytes in UTF-8, and gets seven spaces.
        const QStringList accented = With(DefaultNames, 2, QString::fromUtf8("Città       "));
        QTest::newRow("a letter of the book's code page")
            << 2 << QString::fromUtf8("Città") << accented << accented;
        // "Colleghi di lavoro" has eighteen characters; the first twelve are "Colleghi di " with
        // its last space, so nothing is left to pad.
        QTest::newRow("typing stops at twelve")
            << 1 << "Colleghi di lavoro" << With(DefaultNames, 1, "Colleghi di ")
            << With(DefaultNames, 1, "Colleghi di ");
    }

    void rename()
    {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QStringList, renamed);
        QFETCH(QStringList, reopened);
        StartWithBook();
        OpenPanel();
        ChooseEntry(Selector(), index);
        QCOMPARE(Find<LabelledEdit>(Panel(), ObjectName::GroupNameBox)->text(), DefaultNames[index]);
        Retype(Find<LabelledEdit>(Panel(), ObjectName::GroupNameBox), typed);
        W().Press(Find<QPushButton>(Panel(), ObjectName::ApplyGroupNameButton));

        QVERIFY(W().prompts.Messages.isEmpty());
        QCOMPARE(Names(), renamed);
        QCOMPARE(SelectorTexts(), renamed);
        QCOMPARE(Selector()->currentText(), renamed[index]);
        // The first seven names only, as group 7 is not in the header.
        CompareHeader(renamed.mid(0, 7));
        // Rows keep their group pictures; only the names change.
        const ContactTable& table = W().program.Table;
        QCOMPARE(table.Row(0).Picture, 0);
        QCOMPARE(table.Row(1).Picture, 3);
        QCOMPARE(table.Row(2).Picture, 5);
        // The password shares the header record with the names, so a rename must leave it alone;
        // opening the book with it below checks the stored one too.
        QCOMPARE(State().BookPassword, std::string("segreto"));

        // Opening the book again replaces the names in memory with those read from the file, which
        // shows what was really stored.
        W().ShowChooser();
        W().OpenChosen(QStringLiteral("segreto"));
        QCOMPARE(Names(), reopened);
        QCOMPARE(SelectorTexts(), reopened);
    }

    void aNameTheHeaderCannotHoldIsRefused()
    {
        StartWithBook();
        const std::string before = FileBytes("Casa.pab");
        OpenPanel();
        ChooseEntry(Selector(), 2);
        // Eleven characters, so the limit of twelve cuts nothing off. The message lists just the
        // characters that do not fit, "☎Дом", without the spaces and "Amici".
        Retype(Find<LabelledEdit>(Panel(), ObjectName::GroupNameBox), QString::fromUtf8("Amici ☎ Дом"));
        W().Press(Find<QPushButton>(Panel(), ObjectName::ApplyGroupNameButton));
        QCOMPARE(W().prompts.Messages,
            QStringList { QString::fromUtf8("Caratteri non ammessi nel nome del gruppo: ☎Дом") });
        QCOMPARE(Names(), DefaultNames);
        // The whole file is compared, so even a partial write of the header would be noticed.
        QCOMPARE(FileBytes("Casa.pab"), before);
        QCOMPARE(
            Find<LabelledEdit>(Panel(), ObjectName::GroupNameBox)->text(), QString::fromUtf8("Amici ☎ Дом"));
    }

    void choosingAGroupFillsTheBox_data()
    {
        QTest::addColumn<bool>("bookOpen");
        QTest::addColumn<QString>("name");
        QTest::newRow("book open") << true << "Gruppo 2    ";
        QTest::newRow("no book ever opened: blank entries") << false << "";
    }

    void choosingAGroupFillsTheBox()
    {
        QFETCH(bool, bookOpen);
        QFETCH(QString, name);
        if (bookOpen)
            StartWithBook();
        else
            Start();
        OpenPanel();
        // A text that is no group's name is put in first. Without it the row with blank entries
        // would pass even if choosing an entry never touched the box.
        Find<LabelledEdit>(Panel(), ObjectName::GroupNameBox)->setText(QStringLiteral("prima"));
        ChooseEntry(Selector(), 2);
        QCOMPARE(Find<LabelledEdit>(Panel(), ObjectName::GroupNameBox)->text(), name);
    }

    // The selector keeps the entry last chosen, the editor's too; the box shows that entry's
    // name, whatever it held before, so that apply renames the group in view with its own name.
    void openingShowsTheChosenGroupsName()
    {
        StartWithBook();
        OpenPanel();
        ChooseEntry(Selector(), 1);
        W().Press(Find<QToolButton>(Panel(), ObjectName::CloseGroupNamesButton));

        // The editor shows Verdi, of group 3, and moves the selector to entry 3.
        W().Activate(&W().Main());
        Find<QTableView>(W().Main(), ObjectName::ContactView)->selectRow(1);
        W().Trigger(ObjectName::DetailsAction);
        QCOMPARE(Selector()->currentIndex(), 3);
        QCOMPARE(Selector()->parentWidget(), Find<RecordEditor>(Dialog(), ObjectName::RecordEditor));
        W().Press(Find<QPushButton>(Dialog(), ObjectName::CancelButton));

        OpenPanel();
        // Opening the panel takes the selector back from the editor, with the index the editor
        // gave it.
        QCOMPARE(Selector()->parentWidget(), &Panel());
        QCOMPARE(Selector()->currentIndex(), 3);
        QCOMPARE(
            Find<LabelledEdit>(Panel(), ObjectName::GroupNameBox)->text(), QStringLiteral("Gruppo 3    "));
        // Apply with nothing typed. Had the box kept the name of entry 1, group 3 would now be
        // called "Gruppo 1    ".
        W().Press(Find<QPushButton>(Panel(), ObjectName::ApplyGroupNameButton));
        QCOMPARE(Names(), DefaultNames);

        // Typed into the box and left: the next opening shows the group's name again.
        Retype(Find<LabelledEdit>(Panel(), ObjectName::GroupNameBox), QStringLiteral("Lasciato"));
        W().Press(Find<QToolButton>(Panel(), ObjectName::CloseGroupNamesButton));
        OpenPanel();
        QCOMPARE(
            Find<LabelledEdit>(Panel(), ObjectName::GroupNameBox)->text(), QStringLiteral("Gruppo 3    "));
    }

    // A damaged or foreign record's group byte (here 255) is no entry: the selector shows none,
    // and so does the box, rather than the name of the group chosen before.
    void aContactOfNoGroupLeavesTheBoxEmpty()
    {
        WriteBook("Casa.pab", { { 0, "Rossi" }, { -1, "Straniero" } }, "segreto");
        Start();
        W().OpenChosen(QStringLiteral("segreto"));
        OpenPanel();
        // Entry 2 is chosen first so that the box holds a name that could wrongly stay behind.
        ChooseEntry(Selector(), 2);
        QCOMPARE(Find<LabelledEdit>(Panel(), ObjectName::GroupNameBox)->text(), DefaultNames[2]);
        W().Press(Find<QToolButton>(Panel(), ObjectName::CloseGroupNamesButton));

        W().Activate(&W().Main());
        Find<QTableView>(W().Main(), ObjectName::ContactView)->selectRow(1);
        W().Trigger(ObjectName::DetailsAction);
        QCOMPARE(Selector()->currentIndex(), -1);
        W().Press(Find<QPushButton>(Dialog(), ObjectName::CancelButton));

        OpenPanel();
        QCOMPARE(Selector()->currentIndex(), -1);
        QCOMPARE(Selector()->currentText(), QString());
        QCOMPARE(Find<LabelledEdit>(Panel(), ObjectName::GroupNameBox)->text(), QString());
        const std::string before = FileBytes("Casa.pab");
        // With index -1 there is no group to rename: apply must neither touch a name nor write the
        // file.
        W().Press(Find<QPushButton>(Panel(), ObjectName::ApplyGroupNameButton));
        QCOMPARE(Names(), DefaultNames);
        QCOMPARE(FileBytes("Casa.pab"), before);
    }

    void typedSelectorTextRenamesNothing()
    {
        StartWithBook();
        const std::string before = FileBytes("Casa.pab");
        OpenPanel();
        ChooseEntry(Selector(), 2);
        Retype(Find<LabelledEdit>(Panel(), ObjectName::GroupNameBox), "Nuovo");
        Selector()->lineEdit()->setFocus(Qt::MouseFocusReason);
        // The added letter makes the selector's text match no entry, so the index falls to -1 and
        // "Nuovo" has no group to go to.
        QTest::keyClicks(Selector()->lineEdit(), "x");
        QCOMPARE(Selector()->currentIndex(), -1);
        W().Press(Find<QPushButton>(Panel(), ObjectName::ApplyGroupNameButton));
        QVERIFY(W().prompts.Messages.isEmpty());
        QCOMPARE(Names(), DefaultNames);
        QCOMPARE(FileBytes("Casa.pab"), before);
    }

    void renamingWithNoBookOpenChangesNothing()
    {
        // The book lies in the directory but is never opened, so its bytes show whether apply
        // wrote to a book nobody chose.
        WriteBook("Casa.pab", { { 0, "Rossi" } });
        const std::string before = FileBytes("Casa.pab");
        Start();
        OpenPanel();
        ChooseEntry(Selector(), 2);
        Retype(Find<LabelledEdit>(Panel(), ObjectName::GroupNameBox), "Nuovo");
        W().Press(Find<QPushButton>(Panel(), ObjectName::ApplyGroupNameButton));
        QCOMPARE(W().prompts.Messages, QStringList { "Nessuna rubrica attiva. Aprire o creare rubrica" });
        // Before a book is opened there are already eight names, all empty, rather than the
        // default ones.
        QCOMPARE(Names(), QStringList(8, QString()));
        QCOMPARE(SelectorTexts(), QStringList(8, QString()));
        QCOMPARE(FileBytes("Casa.pab"), before);
        // Apply must not create a book either.
        QCOMPARE(ListBooks().size(), std::size_t(1));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so moc's output has to be included after it,
// below.
QTEST_MAIN(GroupPanelTest)
#include "group_panel_test.moc"
