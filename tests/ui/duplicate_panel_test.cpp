/*
 * Opens the panel of duplicate contacts over small books, works its buttons and keys, and compares
 * what it shows with what the book on disk then holds. A test first writes a book and starts the
 * program, then calls OpenPanel(), and only after that reads the panel's widgets. The panel walks
 * through the groups one by one, so counter, choices and labels are looked up again after each
 * press. Expected results depend on the order of the records in TwoGroups: choices count from 0
 * within a group, records in the file from 1.
 */
#include "window_fixture.h"

#include "panel_fixture.h"
#include "store/book_files.h"
#include "table/contact_table.h"
#include "ui/dialog/duplicate_panel.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include <filesystem>

namespace {

// Two groups: Rossi (records 1, 2 and 4, by names, swapped too) and Bianchi (3 and 5, by mail).
const std::vector<Contact> TwoGroups = {
    { 0, "Rossi", "Mario", "06 1" },
    { 0, "ROSSI", "mario", "", "347 1", "", "mario@rossi.it" },
    { 0, "Bianchi", "Anna", "", "", "", "anna@b.it" },
    { 1, "Mario", "Rossi", "06 2" },
    { 0, "Verdi", "Luca", "", "", "", "ANNA@B.IT" },
};

} // namespace

class DuplicatePanelTest : public QObject, public WindowTest {
    Q_OBJECT

private:
    // Looked up at each call rather than kept, since each test starts a program of its own with
    // its own dialog.
    DuplicatePanel& Panel() { return *Find<DuplicatePanel>(W().Dialog(), ObjectName::DuplicatePanel); }

    void OpenPanel()
    {
        // The main window is made active first, so the command starts from there also when a test
        // opens the panel a second time after the dialog has closed.
        W().Activate(&W().Main());
        W().Trigger(ObjectName::FindDuplicatesAction);
    }

    // The labels of the side-by-side columns, captions first.
    QList<QLabel*> Labels()
    {
        // The contacts' labels belong to the widget inside the scroll area, the captions to a
        // separate widget beside it, so both have to be searched.
        return Panel().fieldCaptions->findChildren<QLabel*>()
            + Panel().contactColumns->widget()->findChildren<QLabel*>();
    }

    QStringList Texts()
    {
        QStringList texts;
        for (const QLabel* label : Labels())
            texts << label->text();
        return texts;
    }

private slots:
    void init() { NewDirectory(); }
    void cleanup() { Stop(); }

    void groupsAreMergedOneAtATime()
    {
        // The trash hidden: the contacts merged leave the table and are not found again.
        WriteBook("Casa.pab", TwoGroups);
        Start();
        W().OpenChosen();
        OpenPanel();
        QVERIFY(W().Dialog().isVisible());
        QCOMPARE(W().Dialog().ShownPanel(), &Panel());
        QCOMPARE(QAccessible::queryAccessibleInterface(&W().Dialog())->text(QAccessible::Name), "Doppioni");
        QCOMPARE(Panel().counter->text(), "Gruppo 1 di 2");
        // One choice for each of records 1, 2 and 4. Record 2 has a mobile number and an address
        // the others lack, so it is the fullest and choice 1 starts checked.
        QCOMPARE(Panel().keepChoices.size(), 3u);
        // The fullest contact is kept by default; fields that differ are marked by more than colour.
        QVERIFY(Panel().keepChoices[1]->isChecked());
        // One filled mobile number against two empty ones counts as a difference. Fax is empty in
        // all three records, so its caption stays unmarked.
        QVERIFY(Texts().contains(QString::fromUtf8("\u2260 Cellulare")));
        QVERIFY(Texts().contains("Fax"));
        QCOMPARE(Panel().keepChoices[1]->accessibleName(), "Tenere ROSSI mario, record 2");

        // Keeps record 1 against the default, so the mobile number and the mail address must come
        // over from record 2 for the checks below to hold.
        W().Press(Panel().keepChoices[0]);
        W().Press(Panel().mergeButton);
        QCOMPARE(W().prompts.Messages, QStringList());
        const BookRecord kept = FileRecord("Casa.pab", 1);
        QCOMPARE(kept.Mobile.Str(), std::string("347 1"));
        QCOMPARE(kept.Mail.Str(), std::string("mario@rossi.it"));
        // The contacts merged away stay in the file, moved to the trash group, so the record
        // numbers of the others do not shift.
        QCOMPARE(FileRecord("Casa.pab", 2).Group, TrashGroup);
        QCOMPARE(FileRecord("Casa.pab", 4).Group, TrashGroup);
        QCOMPARE(W().Surnames(), (QStringList { "Rossi", "Bianchi", "Verdi" }));
        // The table shows the merged contact selected, to the commands and on screen.
        QCOMPARE(W().TableSelection(), QStringList { "Rossi" });
        QCOMPARE(W().ViewSelection(), QStringList { "Rossi" });

        // The merge moves on to the next group by itself, and the total stays 2 although the first
        // group is gone.
        QCOMPARE(Panel().counter->text(), "Gruppo 2 di 2");
        W().Press(Panel().keepApartButton);
        QCOMPARE(W().prompts.Messages, QStringList { "Non ci sono altri doppioni" });
        QVERIFY(!W().Dialog().isVisible());
        // Keeping a group apart is remembered in a file named after the book. That is why the
        // second search finds nothing, though records 3 and 5 still share an address.
        QVERIFY(std::filesystem::exists(DistinctPairsName("Casa.pab")));
        OpenPanel();
        QCOMPARE(W().prompts.Messages.last(), "Nessun doppione trovato");
    }

    // Each row makes one press per group. Only skipped groups are left undecided, so a merge or a
    // pair kept apart does not count in the message, whose last word turns plural from 1 to 2.
    void theEndSaysWhetherSkippedGroupsRemain_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("one skipped") << "Salta"
                                     << "Unisci"
                                     << "Nessun altro gruppo da vedere; 1 saltato";
        QTest::newRow("both skipped") << "Salta"
                                      << "Salta"
                                      << "Nessun altro gruppo da vedere; 2 saltati";
        QTest::newRow("none skipped") << "Unisci"
                                      << "Non sono doppioni"
                                      << "Non ci sono altri doppioni";
    }

    void theEndSaysWhetherSkippedGroupsRemain()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        StartWithBook(TwoGroups);
        OpenPanel();
        // The data names buttons by their text; a text that matches none of the three gives null.
        const auto button = [&](const QString& text) {
            for (QPushButton* b : { Panel().mergeButton, Panel().skipButton, Panel().keepApartButton })
                if (b->text() == text)
                    return b;
            return static_cast<QPushButton*>(nullptr);
        };
        W().Press(button(first));
        W().Press(button(second));
        QCOMPARE(W().prompts.Messages, QStringList { message });
        QVERIFY(!W().Dialog().isVisible());
    }

    void numbersAreComparedByWhatTheyHold_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("differ");
        // Numbers are compared by digits, without spaces, slash and the +39 in front. Two texts
        // with no digits would then look equal, so the rows below ask for the texts themselves to
        // be compared.
        QTest::newRow("the same digits") << "06 1234"
                                         << "+39 06/1234" << false;
        QTest::newRow("other digits") << "06 1234"
                                      << "06 1235" << true;
        QTest::newRow("a text without digits and none") << ""
                                                        << "chiedere a Luca" << true;
        QTest::newRow("two texts without digits") << "n.d."
                                                  << "chiedere a Luca" << true;
        QTest::newRow("the same text without digits") << "n.d."
                                                      << "n.d." << false;
    }

    void numbersAreComparedByWhatTheyHold()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, differ);
        // The two contacts share a name, so they form a group whatever their numbers are and the
        // panel opens in every row.
        StartWithBook(
            { { 0, "Rossi", "Mario", first.toStdString() }, { 0, "Rossi", "Mario", second.toStdString() } });
        OpenPanel();
        // contains() matches whole strings, so a marked caption cannot pass for the plain one.
        QVERIFY(Texts().contains(differ ? QString::fromUtf8("\u2260 Telefono") : QStringLiteral("Telefono")));
    }

    // A contact's text that looks like markup is shown as it is, and loads nothing.
    void contactTextIsNeverMarkup()
    {
        StartWithBook({ { 0, "Rossi", "Mario", "", "", "", "<b>m@rossi.it</b>" },
            { 0, "Rossi", "Mario", "", "", "", "<img src=x.png>" } });
        OpenPanel();
        QVERIFY(Texts().contains("<b>m@rossi.it</b>"));
        // A QLabel left at its default format guesses whether a text is rich and would render
        // these addresses, so the format is checked on every label, not only on the mail ones.
        for (const QLabel* label : Labels())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void keysAndTabOrder()
    {
        StartWithBook(TwoGroups);
        OpenPanel();
        W().Activate(&W().Dialog());
        QCOMPARE(QApplication::focusWidget(), Panel().keepChoices[1]);
        // The choices are a single stop for Tab, at the checked one: five presses go through the
        // four buttons and come back to where the focus began.
        const QList<QWidget*> order { Panel().mergeButton, Panel().skipButton, Panel().keepApartButton,
            Panel().closeButton, Panel().keepChoices[1] };
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // The arrow keys choose another contact; Return on a focused button presses it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QVERIFY(Panel().keepChoices[2]->isChecked());
        Panel().skipButton->setFocus();
        QTest::keyClick(Panel().skipButton, Qt::Key_Return);
        QCOMPARE(Panel().counter->text(), "Gruppo 2 di 2");
        // Escape presses nothing, as in the other panels; Chiudi closes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(W().Dialog().isVisible());
        Panel().closeButton->setFocus();
        QTest::keyClick(Panel().closeButton, Qt::Key_Return);
        QVERIFY(!W().Dialog().isVisible());
        // Skipping and closing write nothing, so the file is still byte for byte the book it
        // started from.
        QCOMPARE(FileBytes("Casa.pab"), BookBytes(TwoGroups));
    }

    void aMergeThatDoesNotFitLeavesTheBookAndTheGroup()
    {
        Contact full { 0, "Rossi", "Mario", "06 1" };
        // All six extra fields are taken, so the second contact's "06 2" has nowhere to go once
        // this contact is the one kept.
        full.captions = "a|b|c|d|e|f|";
        full.values = "1|2|3|4|5|6|";
        const std::vector<Contact> book { full, { 0, "Rossi", "Mario", "06 2" } };
        StartWithBook(book);
        OpenPanel();
        W().Press(Panel().keepChoices[0]);
        W().Press(Panel().mergeButton);
        QCOMPARE(W().prompts.Messages,
            QStringList { "Unione non fatta: nessun campo aggiuntivo libero in \"Rossi Mario\" per Telefono "
                          "\"06 2\": fare spazio e riprovare" });
        // A merge is done whole or not at all: neither contact is changed and the same group stays
        // on screen, ready for another try once there is room.
        QCOMPARE(FileBytes("Casa.pab"), BookBytes(book));
        QCOMPARE(Panel().counter->text(), "Gruppo 1 di 1");
        QVERIFY(W().Dialog().isVisible());
    }
};

QTEST_MAIN(DuplicatePanelTest)
#include "duplicate_panel_test.moc"
