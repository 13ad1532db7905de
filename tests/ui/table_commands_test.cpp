// Sorting, search, mail marks, mail and dialling, driven through the main window's widgets.
#include "window_fixture.h"

#include "find_control.h"

#include "table/contact_table.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>

namespace {

// Display order after opening: Rossi, Bianchi, Verdi, Grossi, Neri, Aloisi. "ross" is in three
// surnames or first names and in one mail address.
const std::vector<Contact> Office = {
    { 0, "Rossi", "Mario", "06/123 45", "+39 333 1", "", "mario@example.org" },
    { 1, "Bianchi", "Anna", "02 999", "", "", "anna@example.org" },
    { 2, "Verdi", "Luca", "", "347-55", "", "luca@example.org" },
    { 0, "Grossi", "Carla", "tel. casa" },
    { 3, "Neri", "Rossana", "", "", "", "neri@example.org" },
    { 1, "Aloisi", "Beppe", "", "", "", "ross&bcc=spia@example.org" },
};

// Column numbers are logical, as the header and the model count them, so they stay the same when a
// column is dragged elsewhere on screen.
constexpr int Nome = 1;
constexpr int Cognome = 0;
constexpr int Telefono = 2;

} // namespace

// Each test opens a book, acts through widgets and then compares what the window shows with what
// the program holds. A slot whose name ends in _data fills the table of rows for the slot of the
// same name without the ending, and Qt Test runs that slot once per row. QObject has to stay the
// first base class, as moc requires.
class TableCommandsTest : public QObject, public WindowTest {
    Q_OBJECT

private:
    MainWindow& Main() { return W().Main(); }
    QTableView* Lv() { return Find<QTableView>(Main(), ObjectName::ContactView); }
    // The program's own rows, as against the model that the view shows. Tests read Picture here
    // and the mark column through the view.
    ContactTable& Table() { return W().program.Table; }

    // Opens FamilyBook with the trash shown: Rossi, Bianchi, Verdi, Neri.
    void StartWithFamily()
    {
        StartWithBook(FamilyBook);
        // A failing QCOMPARE records the failure and by default returns from this helper only, so
        // the calling test still goes on to its next line.
        QCOMPARE(Table().Count(), 4);
    }

    // Opens the six Office rows. Expected mark lists have six entries for that reason, and a
    // contact added to Office changes nearly all the expected orders below.
    void StartWithOffice()
    {
        StartWithBook(Office);
        QCOMPARE(Table().Count(), 6);
    }

    // Types text into the emptied find box and presses Enter there.
    void Search(const QString& text)
    {
        QLineEdit* find = Find<QLineEdit>(Main(), ObjectName::FindBox);
        find->setFocus(Qt::MouseFocusReason);
        // The box keeps its text after a search, so without this a second search for "ross" would
        // look for "rossross". With an empty text nothing is typed and Enter alone is sent.
        find->clear();
        QTest::keyClicks(find, text);
        QTest::keyClick(find, Qt::Key_Return);
    }

    // Right-clicks the table and clicks the entry named name in the menu that opens.
    void ChooseFromContextMenu(const char* name)
    {
        QMenu* menu = Find<QMenu>(Main(), ObjectName::ContactMenu);
        const QPoint at(60, 10);
        // Only the context menu event is sent, with no mouse press before it. The view's press
        // handling, which could select the row under the pointer, therefore doesn't run, and the
        // selection is the one the test made. markingNeedsASelection relies on this.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, Lv()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(Lv()->viewport(), &rightClick);
        // sendEvent returns only when the handler is done, so the menu has to open without
        // blocking there. The wait also comes before actionGeometry, which needs a menu that is
        // laid out.
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), EventGuardMs);
        QAction* entry = menu->findChild<QAction*>(QString::fromLatin1(name));
        // Stops here on an unknown name, before the null entry would reach actionGeometry.
        QVERIFY(entry);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        // The next call also waits for a visible menu, so this one must be closed first or that
        // wait would pass at once on the old menu.
        QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), EventGuardMs);
    }

    // The "Mail" column as shown, in display order.
    QStringList Marks()
    {
        QStringList marks;
        // Reads column 6 through the view's model, so a mark that is stored but not shown fails
        // the test. A row without a mark gives an empty string.
        for (int r = 0; r < Lv()->model()->rowCount(); ++r)
            marks << Lv()->model()->index(r, 6).data().toString();
        return marks;
    }

    // Gives each named row its mark through the context menu, one row selected at a time.
    void MarkRows(const QList<QPair<QString, QString>>& marks)
    {
        // The letters are the ones shown in the column: M for a direct recipient, C for a copy, B
        // for a blind copy.
        static const QHash<QString, const char*> entries = { { "M", ObjectName::MarkMailToAction },
            { "C", ObjectName::MarkMailCcAction }, { "B", ObjectName::MarkMailBccAction } };
        for (const auto& [surname, letter] : marks) {
            // SelectRows adds to the selection, and choosing the same mark again removes it. If
            // Verdi stayed selected while Rossi got its "M", Verdi would lose the "M" it had just
            // been given.
            Lv()->clearSelection();
            W().SelectRows({ surname });
            ChooseFromContextMenu(entries.value(letter));
        }
        Lv()->clearSelection();
    }

private slots:
    // Qt Test calls init and cleanup around each data row, not just around each function, and
    // cleanup also runs after a row has failed.
    void init() { NewDirectory(); }
    void cleanup() { Stop(); }

    void headerClicks_data()
    {
        QTest::addColumn<QString>("searchFirst");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("surnames");

        const QStringList byNameDown = { "Neri", "Rossi", "Verdi", "Grossi", "Aloisi", "Bianchi" };
        const QStringList byNameUp = { "Bianchi", "Aloisi", "Grossi", "Verdi", "Rossi", "Neri" };
        QTest::newRow("Nome once: descending") << "" << QList<int> { Nome } << byNameDown;
        QTest::newRow("Nome twice: ascending") << "" << QList<int> { Nome, Nome } << byNameUp;
        QTest::newRow("Nome three times: descending") << "" << QList<int> { Nome, Nome, Nome } << byNameDown;
        // The click on Telefono must not count for Nome. Nome goes down, then on its own second
        // click up. With one direction shared by the columns, the third click would turn down
        // again and give byNameDown.
        QTest::newRow("each column keeps its direction")
            << "" << QList<int> { Nome, Telefono, Nome } << byNameUp;
        // The groups run 3, 2, 1, 1, 0, 0, and equal groups are settled by surname, also
        // descending: Bianchi before Aloisi, Rossi before Grossi.
        QTest::newRow("Cognome once: by group, then surname, descending")
            << "" << QList<int> { Cognome }
            << QStringList { "Neri", "Verdi", "Bianchi", "Aloisi", "Rossi", "Grossi" };
        // The search itself leaves the rows in descending order, so the first click afterwards
        // turns to ascending. Found rows share one picture that sorts after groups 1 and 2: Aloisi
        // and Bianchi (1), Verdi (2), then the found Grossi, Neri and Rossi by surname. Neri's
        // group 3 no longer counts.
        QTest::newRow("Cognome after a search: ascending, found rows last")
            << "ross" << QList<int> { Cognome }
            << QStringList { "Aloisi", "Bianchi", "Verdi", "Grossi", "Neri", "Rossi" };
    }

    void headerClicks()
    {
        QFETCH(QString, searchFirst);
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, surnames);

        StartWithOffice();
        // An empty text means no search at all here. Enter in an empty box is a case of its own,
        // tested in anEmptySearchGivesTheGroupPicturesBack.
        if (!searchFirst.isEmpty())
            Search(searchFirst);
        for (const int column : clicks)
            W().ClickHeader(column);
        QCOMPARE(W().Surnames(), surnames);
    }

    // Every click turns the direction, the two of a double click too.
    void aDoubleClickOnAHeaderSortsTwice()
    {
        const QStringList byNameUp = { "Bianchi", "Aloisi", "Grossi", "Verdi", "Rossi", "Neri" };
        StartWithOffice();
        // The first click sorts descending and the second ascending. A double click thus ends
        // where it began in direction, and the second one gives byNameUp again. The single click
        // after it is the fifth turn, so it is descending.
        W().DoubleClickHeader(Nome);
        QCOMPARE(W().Surnames(), byNameUp);
        W().DoubleClickHeader(Nome);
        QCOMPARE(W().Surnames(), byNameUp);
        W().ClickHeader(Nome);
        QCOMPARE(W().Surnames(), (QStringList { "Neri", "Rossi", "Verdi", "Grossi", "Aloisi", "Bianchi" }));
        // The columns must end more than 20 pixels before the header's right edge, so that there
        // is empty header space beside them.
        QVERIFY(Find<QTableView>(Main(), ObjectName::ContactView)->horizontalHeader()->length() + 20
            < Find<QTableView>(Main(), ObjectName::ContactView)->horizontalHeader()->width());
        // -1 is Qt's index for no section. Such a double click must leave the rows as the last
        // click on Nome sorted them.
        W().DoubleClickHeader(-1);
        QCOMPARE(W().Surnames(), (QStringList { "Neri", "Rossi", "Verdi", "Grossi", "Aloisi", "Bianchi" }));
    }

    void theSelectionFollowsTheRows_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("column sort") << "sort";
        QTest::newRow("search") << "search";
        QTest::newRow("mail mark") << "mark";
    }

    void theSelectionFollowsTheRows()
    {
        QFETCH(QString, how);

        StartWithOffice();
        W().SelectRows({ "Verdi", "Aloisi" });
        const QStringList before = W().Surnames();
        if (how == QLatin1String("sort"))
            W().ClickHeader(Nome);
        else if (how == QLatin1String("search"))
            Search("ross");
        else
            ChooseFromContextMenu(ObjectName::MarkMailToAction);
        // Makes sure that rows really moved, since otherwise the selection would match without
        // having followed anything. A mark doesn't reorder rows, so that case is left out.
        if (how != QLatin1String("mark"))
            QVERIFY(W().Surnames() != before);
        // The names come back in alphabetical order here, not in display order: Verdi stands above
        // Aloisi in all three cases. The view's selection and the table's own are compared
        // separately because both have to follow the rows.
        QCOMPARE(W().ViewSelection(), (QStringList { "Aloisi", "Verdi" }));
        QCOMPARE(W().TableSelection(), (QStringList { "Aloisi", "Verdi" }));
    }

    void enterInTheFindBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }

    void enterInTheFindBox()
    {
        QFETCH(int, key);

        StartWithOffice();
        QLineEdit* find = Find<QLineEdit>(Main(), ObjectName::FindBox);
        // Counts Enter as the line edit itself sees it. Exactly one signal is expected, so the key
        // that runs the search must neither be kept from the box nor be delivered twice.
        QSignalSpy reachedTheBox(find, &QLineEdit::returnPressed);
        W().Type(find, "rOsS");
        // Typing alone must not search; the rows keep their opening order until Enter.
        QCOMPARE(W().Surnames(), (QStringList { "Rossi", "Bianchi", "Verdi", "Grossi", "Neri", "Aloisi" }));
        QTest::keyClick(find, Qt::Key(key));
        // Found rows first, Z to A; Aloisi's mail address holds "ross" but is not searched.
        QCOMPARE(W().Surnames(), (QStringList { "Rossi", "Neri", "Grossi", "Verdi", "Bianchi", "Aloisi" }));
        QList<int> pictures;
        for (int i = 0; i < Table().Count(); ++i)
            pictures << Table().Row(i).Picture;
        // The found picture replaces the group picture on Rossi, Neri and Grossi, while Verdi
        // keeps 2 and Bianchi and Aloisi keep 1. This is also why found rows come first: the order
        // is descending by picture, then by surname.
        QCOMPARE(pictures, (QList<int> { FoundImage, FoundImage, FoundImage, 2, 1, 1 }));
        QCOMPARE(reachedTheBox.count(), 1);
        QCOMPARE(find->text(), QStringLiteral("rOsS"));
    }

    void anEmptySearchGivesTheGroupPicturesBack()
    {
        StartWithOffice();
        Search("ross");
        Search("ross"); // the saved pictures are the groups, not the found picture
        const QStringList found = W().Surnames();
        // An empty search restores the pictures but doesn't sort again. The rows stay Rossi, Neri,
        // Grossi, Verdi, Bianchi, Aloisi, so their groups read 0, 3, 0, 2, 1, 1, although Neri's 3
        // would come first in a fresh descending sort.
        Search("");
        QCOMPARE(W().Surnames(), found);
        QList<int> pictures;
        for (int i = 0; i < Table().Count(); ++i)
            pictures << Table().Row(i).Picture;
        QCOMPARE(pictures, (QList<int> { 0, 3, 0, 2, 1, 1 }));
    }

    void theFindBoxPlaceholder_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("byMouse");
        QTest::addColumn<QString>("afterFocus");

        // The word "Find" is real text in the box, not the placeholder property of QLineEdit. Only
        // an exact match is emptied on focus, so another case or one extra space counts as the
        // user's own text.
        QTest::newRow("placeholder, clicked") << "Find" << true << "";
        QTest::newRow("placeholder, tabbed into") << "Find" << false << "";
        QTest::newRow("small letters stay") << "find" << true << "find";
        QTest::newRow("a trailing space stays") << "Find " << true << "Find ";
        QTest::newRow("a typed text stays") << "Rossi" << false << "Rossi";
    }

    void theFindBoxPlaceholder()
    {
        QFETCH(QString, shown);
        QFETCH(bool, byMouse);
        QFETCH(QString, afterFocus);

        Start();
        QLineEdit* find = Find<QLineEdit>(Main(), ObjectName::FindBox);
        QCOMPARE(find->text(), QStringLiteral("Find"));
        // Keyboard focus needs an active window. The table then takes the focus, so that the box
        // really gains it below and its focus handling runs.
        W().Activate(&Main());
        Lv()->setFocus();
        // Set after the focus has gone to the table, so that the coming focus change is what acts
        // on this text.
        find->setText(shown);
        if (byMouse)
            QTest::mouseClick(find, Qt::LeftButton);
        else
            find->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(find->hasFocus(), EventGuardMs);
        QCOMPARE(find->text(), afterFocus);
    }

    void marksFromTheContextMenu_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("mark");

        QTest::newRow("Marca mail") << QStringList { ObjectName::MarkMailToAction } << "M";
        // The same mark chosen twice is taken off, while a different one replaces the old: M then
        // M gives none, M then C gives C.
        QTest::newRow("Marca mail twice removes it")
            << QStringList { ObjectName::MarkMailToAction, ObjectName::MarkMailToAction } << "";
        QTest::newRow("M then C gives C")
            << QStringList { ObjectName::MarkMailToAction, ObjectName::MarkMailCcAction } << "C";
        QTest::newRow("ccn then M gives M")
            << QStringList { ObjectName::MarkMailBccAction, ObjectName::MarkMailToAction } << "M";
        QTest::newRow("Marca mail ccn") << QStringList { ObjectName::MarkMailBccAction } << "B";
    }

    void marksFromTheContextMenu()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, mark);

        StartWithOffice();
        W().SelectRows({ "Rossi", "Verdi" });
        // The rows are selected once for all entries, so the selection has to survive each use of
        // the menu.
        for (const QString& entry : entries)
            ChooseFromContextMenu(qPrintable(entry));
        // Rossi and Verdi are rows 0 and 2 in opening order; the other four must stay unmarked.
        QCOMPARE(Marks(), (QStringList { mark, "", mark, "", "", "" }));
        QVERIFY(W().prompts.Messages.isEmpty());
    }

    void aMarkTurnsOverRowByRow()
    {
        StartWithOffice();
        W().SelectRows({ "Rossi" });
        ChooseFromContextMenu(ObjectName::MarkMailToAction);
        // Rossi is still selected, as SelectRows adds to the selection. The second choice
        // therefore takes Rossi's "M" off and gives Verdi one: each row turns over by its own
        // state, not by a common one.
        W().SelectRows({ "Verdi" });
        ChooseFromContextMenu(ObjectName::MarkMailToAction);
        QCOMPARE(Marks(), (QStringList { "", "", "M", "", "", "" }));
    }

    void markingNeedsASelection_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("M") << ObjectName::MarkMailToAction;
        QTest::newRow("C") << ObjectName::MarkMailCcAction;
        QTest::newRow("B") << ObjectName::MarkMailBccAction;
    }

    void markingNeedsASelection()
    {
        QFETCH(QString, entry);

        StartWithOffice();
        // The right-click lands on the table but selects nothing, so the choice gives one message
        // and leaves the marks alone.
        ChooseFromContextMenu(qPrintable(entry));
        QCOMPARE(W().prompts.Messages, QStringList { "Selezionare gli utenti !!" });
        QCOMPARE(Marks(), QStringList(6, QString()));
    }

    void theMailButton_data()
    {
        QTest::addColumn<QList<QPair<QString, QString>>>("marks");
        QTest::addColumn<QString>("url");

        using Marked = QList<QPair<QString, QString>>;
        // Verdi is marked first, yet Rossi's address leads because Rossi is row 0 and Verdi row 2.
        // The order of marking doesn't matter.
        QTest::newRow("two direct recipients, in display order") << Marked { { "Verdi", "M" },
            { "Rossi", "M" } } << "mailto:mario@example.org;luca@example.org?cc=&bcc=";
        QTest::newRow("one of each kind") << Marked { { "Rossi", "M" }, { "Bianchi", "C" },
            { "Verdi", "B" } } << "mailto:mario@example.org?cc=anna@example.org&bcc=luca@example.org";
        QTest::newRow("an empty address after another leaves a lone separator")
            << Marked { { "Rossi", "C" }, { "Grossi", "C" } } << "mailto:?cc=mario@example.org;&bcc=";
        // Grossi comes first and leaves the list empty, so Neri's address is added without a
        // separator before it.
        QTest::newRow("an empty address first adds nothing")
            << Marked { { "Grossi", "B" }, { "Neri", "B" } } << "mailto:?cc=&bcc=neri@example.org";
        // Inside an address "&" becomes %26 and "=" becomes %3D, while "@" stays. Unescaped, the
        // text after "&" would be read as a bcc field of the link.
        QTest::newRow("an address cannot add recipients of its own")
            << Marked { { "Aloisi", "M" } } << "mailto:ross%26bcc%3Dspia@example.org?cc=&bcc=";
        QTest::newRow("no marks: an empty mail") << Marked {} << "mailto:?cc=&bcc=";
    }

    void theMailButton()
    {
        using Marked = QList<QPair<QString, QString>>;
        // The alias is needed because QFETCH is a macro: the comma inside QPair<QString, QString>
        // would split the type into two arguments.
        QFETCH(Marked, marks);
        QFETCH(QString, url);

        StartWithOffice();
        MarkRows(marks);
        W().desktop.result = false; // what the desktop answers is not looked at
        W().Press(Find<QToolButton>(Main(), ObjectName::MailButton));
        QCOMPARE(W().desktop.openedUrls, QStringList { url });
        // Opening the mail clears the marks, even though the desktop answered false. The second
        // press therefore finds no recipients and opens an empty mail.
        QCOMPARE(Marks(), QStringList(6, QString()));
        W().Press(Find<QToolButton>(Main(), ObjectName::MailButton));
        QCOMPARE(W().desktop.openedUrls.last(), QStringLiteral("mailto:?cc=&bcc="));
        QVERIFY(W().prompts.Messages.isEmpty());
        QVERIFY(W().desktop.dialled.isEmpty());
    }

    void theDialButtons_data()
    {
        QTest::addColumn<QStringList>("clicked");
        QTest::addColumn<int>("sortFirst"); // -1: none
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("digits");

        // Separators are dropped before dialling: "06/123 45" becomes 0612345. Rossi is row 0, so
        // it wins over Verdi whatever the order of clicking.
        QTest::newRow("the topmost selected row, not the last clicked")
            << QStringList { "Verdi", "Rossi" } << -1 << ObjectName::DialPhoneButton << "0612345";
        // One click on Cognome sorts by group descending, which puts Verdi (2) above Rossi (0).
        // Verdi's "347-55" is then dialled as 34755.
        QTest::newRow("topmost after a sort")
            << QStringList { "Rossi", "Verdi" } << Cognome << ObjectName::DialMobileButton << "34755";
        // A leading plus is kept while the spaces go: "+39 333 1" becomes +393331.
        QTest::newRow("mobile keeps its international prefix")
            << QStringList { "Rossi" } << -1 << ObjectName::DialMobileButton << "+393331";
    }

    void theDialButtons()
    {
        QFETCH(QStringList, clicked);
        QFETCH(int, sortFirst);
        QFETCH(QString, button);
        QFETCH(QString, digits);

        StartWithOffice();
        W().SelectRows(clicked);
        if (sortFirst >= 0)
            W().ClickHeader(sortFirst);
        W().desktop.result = false;
        W().Press(Main().findChild<QToolButton*>(button));
        // Checked before the entries are read, since a failure here leaves the test before index 0
        // is used on an empty list.
        QCOMPARE(W().desktop.dialled.size(), 1);
        QCOMPARE(W().desktop.dialled[0].digits, digits);
        QCOMPARE(W().desktop.dialled[0].appName, QStringLiteral("Quibro"));
        QVERIFY(W().prompts.Messages.isEmpty());
    }

    // Nothing to dial: a message, and no empty "tel:" link.
    void dialNeedsANumber_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("button");
        // Grossi's "tel. casa" holds no digit, so nothing is left to dial and it counts the same
        // as Neri's empty mobile number.
        QTest::newRow("a number of letters only") << "Grossi" << ObjectName::DialPhoneButton;
        QTest::newRow("an empty number") << "Neri" << ObjectName::DialMobileButton;
    }

    void dialNeedsANumber()
    {
        QFETCH(QString, surname);
        QFETCH(QString, button);

        StartWithOffice();
        W().SelectRows({ surname });
        W().Press(Find<QToolButton>(Main(), qPrintable(button)));
        QCOMPARE(W().prompts.Messages, QStringList { "Nessun numero da chiamare" });
        QVERIFY(W().desktop.dialled.isEmpty());
    }

    void dialNeedsASelection_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("phone") << ObjectName::DialPhoneButton;
        QTest::newRow("mobile") << ObjectName::DialMobileButton;
    }

    void dialNeedsASelection()
    {
        QFETCH(QString, button);

        StartWithOffice();
        W().Press(Main().findChild<QToolButton*>(button));
        QCOMPARE(W().prompts.Messages, QStringList { "Selezionare un utente" });
        QVERIFY(W().desktop.dialled.isEmpty());
    }

    void aHeaderClickSortsByTheColumnsContentAfterAMove()
    {
        StartWithFamily();
        // Moves only the position on screen; the logical number of Nome stays 1. Sorting by screen
        // position would take the surname column instead.
        Lv()->horizontalHeader()->moveSection(1, 0); // "Nome" first on screen
        W().ClickHeader(1);
        QCOMPARE(W().Surnames(),
            (QStringList { "Neri", "Rossi", "Verdi", "Bianchi" })); // Paola, Mario, Luca, Anna
    }

    void mailAndDialFromTheTable_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("dialled");

        QTest::newRow("phone of the topmost selected")
            << QStringList { "Verdi", "Rossi" } << ObjectName::DialPhoneButton << QStringList() << "0612345";
        QTest::newRow("mobile") << QStringList { "Verdi" } << ObjectName::DialMobileButton << QStringList()
                                << "34755";
        QTest::newRow("no row selected")
            << QStringList() << ObjectName::DialPhoneButton << QStringList { "Selezionare un utente" } << "";
    }

    void mailAndDialFromTheTable()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, button);
        QFETCH(QStringList, messages);
        QFETCH(QString, dialled);

        StartWithFamily();
        W().SelectRows(selected);
        W().Press(W().Main().findChild<QToolButton*>(button));
        QCOMPARE(W().prompts.Messages, messages);
        // An empty number in the data row means that no call is expected, only the message
        // compared above.
        if (dialled.isEmpty()) {
            QVERIFY(W().desktop.dialled.isEmpty());
            return;
        }
        QCOMPARE(W().desktop.dialled.size(), 1);
        QCOMPARE(W().desktop.dialled[0].digits, dialled);
        QCOMPARE(W().desktop.dialled[0].appName, QStringLiteral("Quibro"));
    }

    void marksAndTheMail()
    {
        StartWithFamily();
        // Trigger runs the action without opening the menu. Nothing is selected yet, so this gives
        // the message and no mark.
        W().Trigger(ObjectName::MarkMailToAction);
        QCOMPARE(W().prompts.Messages, QStringList { "Selezionare gli utenti !!" });
        W().SelectRows({ "Rossi", "Verdi" });
        W().Trigger(ObjectName::MarkMailCcAction);
        QCOMPARE(Lv()->model()->index(0, 6).data().toString(), QStringLiteral("C"));
        // Both rows are still selected. M replaces the C set just before, so both become direct
        // recipients and Rossi, the upper row, leads the link.
        W().Trigger(ObjectName::MarkMailToAction);
        QCOMPARE(Lv()->model()->index(2, 6).data().toString(), QStringLiteral("M"));
        W().Press(Find<QToolButton>(W().Main(), ObjectName::MailButton));
        QCOMPARE(W().desktop.openedUrls.size(), 1);
        QVERIFY(W().desktop.openedUrls[0].startsWith(QStringLiteral("mailto:mario")));
        QCOMPARE(Lv()->model()->index(0, 6).data().toString(), QString());
    }

    void theFindBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QStringList>("surnamesAfter");

        QTest::newRow("Enter runs the search")
            << "ver" << true << QStringList { "Verdi", "Neri", "Bianchi", "Rossi" };
        QTest::newRow("the find button runs it")
            << "ANNA" << false << QStringList { "Bianchi", "Neri", "Verdi", "Rossi" };
        // Without a hit the rows aren't sorted at all, so they keep their opening order.
        QTest::newRow("nothing found leaves the order")
            << "zzz" << true << QStringList { "Rossi", "Bianchi", "Verdi", "Neri" };
    }

    void theFindBox()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(QStringList, surnamesAfter);

        StartWithFamily();
        QLineEdit* find = Find<QLineEdit>(W().Main(), ObjectName::FindBox);
        W().Type(find, typed);
        // Shows that "Find" was gone before the typing began; otherwise the box would hold it
        // together with the typed text.
        QCOMPARE(find->text(), typed);
        if (byEnter)
            QTest::keyClick(find, Qt::Key_Return);
        else
            W().Press(Find<QToolButton>(W().Main(), ObjectName::FindButton));
        QCOMPARE(W().Surnames(), surnamesAfter);
        // Rossi on top is how the case with no hit is told apart here, as no row gets the found
        // picture then. A new data row whose hit puts Rossi first would skip this check too.
        if (surnamesAfter.first() != QLatin1String("Rossi"))
            QCOMPARE(W().program.Table.Row(0).Picture, FoundImage);
        // A second visit to the box keeps what it holds.
        Lv()->setFocus();
        find->setFocus();
        QCOMPARE(find->text(), typed);
    }
};

// Supplies main with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TableCommandsTest)
#include "table_commands_test.moc"
