/*
 * Checks the main window around its contact table: looks, selection, sorting, trashing, menus and
 * pictures. The selection exists twice, in the program's table, which the commands read, and in
 * the view, which the user sees; several tests compare both after rows have moved or been
 * replaced. Answers to prompts are set before the action that asks for them, and messages are read
 * from the same place afterwards. Each test gets its own directory and starts the program itself.
 */
#include "window_fixture.h"

#include "find_control.h"

#include "store/book_files.h"
#include "support/book_records.h"
#include "table/contact_table.h"
#include "ui/main_window/contact_model.h"
#include "ui/widgets/look.h"
#include "ui/widgets/pictures.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>
#include <QToolBar>

class MainWindowTest : public QObject, public WindowTest {
    Q_OBJECT

private:
    QTableView* Lv() { return Find<QTableView>(W().Main(), ObjectName::ContactView); }

    // Opens FamilyBook with the trash shown: Rossi, Bianchi, Verdi, Neri.
    void StartWithFamily()
    {
        StartWithBook(FamilyBook);
        QCOMPARE(W().program.Table.Count(), 4);
    }

private slots:
    void init() { NewDirectory(); }
    void cleanup() { Stop(); }

    void theTableLooksAsItShould()
    {
        StartWithFamily();
        QAbstractItemModel* model = Lv()->model();
        const QStringList captions
            = { "Cognome", "Nome", "Telefono ", "Cellulare", "Fax", "Indirizzo mail", "Mail" };
        const QList<int> widths = { 150, 150, 120, 120, 100, 200, 50 };
        // Checked before the loop, which indexes both lists up to 6.
        QCOMPARE(model->columnCount(), 7);
        for (int c = 0; c < 7; ++c) {
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), captions[c]);
            QCOMPARE(Lv()->columnWidth(c), widths[c]);
        }
        const QModelIndex rossi = model->index(0, 0);
        QCOMPARE(rossi.data().toString(), QStringLiteral("Rossi"));
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("06/123 45"));
        QCOMPARE(model->index(2, 3).data().toString(), QStringLiteral("347-55"));
        // Only the surname column carries the group picture; the first name beside it has none.
        QVERIFY(!rossi.data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!model->index(0, 1).data(Qt::DecorationRole).isValid());
        QVERIFY(!(model->flags(rossi) & Qt::ItemIsEditable));
        QVERIFY(Lv()->horizontalHeader()->sectionsMovable());
        QCOMPARE(Lv()->palette().color(QPalette::Base), InactiveCaptionBlue.underWhite);
        QCOMPARE(Lv()->palette().color(QPalette::Text), QColor(Qt::white));
        QVERIFY(Lv()->font().bold());
    }

    // 25 pixels high, with the table right under it, at any width of the window.
    void theTopToolBarKeepsItsHeight()
    {
        StartWithFamily();
        // One wide and one narrow window, since a tool bar short of room could otherwise change
        // its height.
        for (const int width : { 967, 300 }) {
            W().Main().resize(width, 410);
            // Laid out once the window has its new width and the layouts' requests are handled.
            QTRY_COMPARE_WITH_TIMEOUT(W().Main().width(), width, EventGuardMs);
            QApplication::sendPostedEvents();
            QCOMPARE(Find<QToolBar>(W().Main(), ObjectName::TopBar)->height(), 25);
            // The table's top edge is at the bar's height, so there is neither a gap nor an
            // overlap between them.
            QCOMPARE(Lv()->mapTo(&W().Main(), QPoint(0, 0)).y(), 25);
        }
    }

    // Surnames start in one column whether their row has a group picture or none (a group
    // number outside 0 to 8, which an import can bring).
    void surnamesLineUpWithOrWithoutAPicture()
    {
        // Group 12 lies above the range of pictures and -3 below it, so both ends are covered.
        StartWithBook({ { 0, "Rossi" }, { 12, "Russo" }, { -3, "Rizzi" } });
        // A selected row or a focus frame would be painted in other colours and disturb the search
        // for white text.
        Lv()->clearSelection();
        Lv()->clearFocus();
        const QImage shot = Lv()->viewport()->grab().toImage();
        // The left end of the white text, in the row's middle band, where the pictures have no white.
        const auto textStart = [&](int row) {
            const QRect cell = Lv()->visualRect(Lv()->model()->index(row, 0));
            for (int x = cell.left(); x <= cell.right(); ++x)
                for (int y = cell.center().y() - 5; y <= cell.center().y(); ++y)
                    if (shot.pixelColor(x, y) == QColor(Qt::white))
                        return x;
            return -1;
        };
        // Besides placing the text to the right of the picture, this rules out -1 for row 0.
        // Without it three rows with no text found would agree with each other and pass.
        QVERIFY(textStart(0) > Lv()->visualRect(Lv()->model()->index(0, 0)).left() + 24);
        QCOMPARE(textStart(1), textStart(0));
        QCOMPARE(textStart(2), textStart(0));
    }

    void textsCrossFromWindows1252()
    {
        // In Windows-1252 the single bytes e0 and e8 are à and è. Read as UTF-8 they would be
        // invalid, so a wrong conversion cannot give the expected texts.
        WriteBook("Casa.pab", { { 0, "Citt\xe0", "Jos\xe8" } });
        Start();
        W().OpenChosen();
        QCOMPARE(Lv()->model()->index(0, 0).data().toString(), QStringLiteral("Città"));
        QCOMPARE(Lv()->model()->index(0, 1).data().toString(), QStringLiteral("Josè"));
    }

    void selectionIsWhatTheCommandsSee()
    {
        StartWithFamily();
        // Named in reverse on purpose: the selection is reported in table order, so Bianchi comes
        // first and is also what FirstSelected returns.
        W().SelectRows({ "Verdi", "Bianchi" });
        QCOMPARE(W().TableSelection(), (QStringList { "Bianchi", "Verdi" }));
        QCOMPARE(QString::fromStdString(std::string(W().program.Table.FirstSelected()->Caption)),
            QStringLiteral("Bianchi"));
        // SelectRows toggles the rows it names. Verdi was already selected and drops out, which
        // leaves Bianchi.
        W().SelectRows({ "Verdi" });
        QCOMPARE(W().TableSelection(), QStringList { "Bianchi" });
    }

    void selectionFollowsTheRowsThroughASort()
    {
        StartWithFamily();
        // These are rows 0 and 1. After the sort they are rows 3 and 1, so a selection kept by row
        // number would hold Neri and Bianchi instead.
        W().SelectRows({ "Rossi", "Bianchi" });
        W().ClickHeader(0); // by group then surname, descending: the trash first, group 0 last
        QCOMPARE(W().Surnames(), (QStringList { "Neri", "Bianchi", "Verdi", "Rossi" }));
        QCOMPARE(W().TableSelection(), (QStringList { "Bianchi", "Rossi" }));
        // The view's own selection is compared as well, since it has to follow the rows separately
        // from the table's.
        QCOMPARE(W().ViewSelection(), (QStringList { "Bianchi", "Rossi" }));
    }

    void aSelectionSurvivesAnImport()
    {
        StartWithFamily();
        W().SelectRows({ "Verdi" });
        // The file has to exist and be set as the prompt's answer before the import is triggered.
        WriteFileBytes("nuovi.txt", "1:Gialli|Gino|||||||||||||||||\r\n");
        W().prompts.FileNames = { QStringLiteral("nuovi.txt") };
        W().Trigger(ObjectName::ImportExchangeAction);
        QCOMPARE(W().prompts.Messages, QStringList { "Fatto" });
        // The imported contact is added at the end, so Verdi keeps its row and must stay selected
        // in the table and the view.
        QCOMPARE(W().Surnames().last(), QStringLiteral("Gialli"));
        QCOMPARE(W().TableSelection(), QStringList { "Verdi" });
        QCOMPARE(W().ViewSelection(), QStringList { "Verdi" });
    }

    void openingAnotherBookClearsTheSelection()
    {
        StartWithFamily();
        WriteBook("Lavoro.pab", { { 1, "Gialli" }, { 1, "Blu" } });
        W().SelectRows({ "Rossi" });
        W().ShowChooser();
        // Lavoro.pab was written after the program started, so the chooser's list is read again
        // before the book is picked from it.
        W().Dialog().RefreshChooser();
        QVERIFY(W().ChooseBook("Lavoro.pab"));
        // The spies are made right before the opening, so they count only the signals it causes.
        QSignalSpy resets(Lv()->model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(Lv()->model(), &QAbstractItemModel::rowsInserted);
        W().OpenChosen();
        QCOMPARE(W().Surnames(), (QStringList { "Gialli", "Blu" }));
        QVERIFY(W().TableSelection().isEmpty());
        QVERIFY(Lv()->selectionModel()->selectedRows().isEmpty());
        // A model reset makes the view drop its selection. If the new rows came in as insertions,
        // the old selection could remain on rows of another book.
        QVERIFY(resets.count() >= 1);
        QCOMPARE(inserts.count(), 0);
    }

    void cancella_data()
    {
        QTest::addColumn<QString>("trashOption");
        QTest::addColumn<bool>("byShortcut");
        QTest::addColumn<QStringList>("surnamesAfter");

        // Trashing moves a contact to the trash group and does not remove it, so with the trash
        // shown all four rows stay. With it hidden the two trashed ones leave the table, while
        // Neri, in the trash from the start, remains.
        QTest::newRow("trash shown, Shift+Del")
            << ObjectName::ShowTrashButton << true << QStringList { "Rossi", "Bianchi", "Verdi", "Neri" };
        QTest::newRow("trash hidden, Shift+Del")
            << ObjectName::HideTrashButton << true << QStringList { "Bianchi", "Neri" };
        QTest::newRow("trash hidden, menu entry")
            << ObjectName::HideTrashButton << false << QStringList { "Bianchi", "Neri" };
    }

    void cancella()
    {
        QFETCH(QString, trashOption);
        QFETCH(bool, byShortcut);
        QFETCH(QStringList, surnamesAfter);

        StartWithFamily();
        W().Dialog().findChild<QRadioButton*>(trashOption)->click();
        W().SelectRows({ "Rossi", "Verdi" });
        if (byShortcut) {
            Lv()->setFocus();
            QTest::keyClick(Lv(), Qt::Key_Delete, Qt::ShiftModifier);
        } else {
            W().Trigger(ObjectName::TrashAction);
        }
        QVERIFY(W().prompts.Messages.isEmpty());
        QCOMPARE(W().Surnames(), surnamesAfter);
        // Row 2 is Verdi only while all four rows are there; with two left it would not exist.
        if (surnamesAfter.size() == 4)
            QCOMPARE(W().program.Table.Row(2).Picture, TrashGroup);
        // Every contact is now in the trash on disk: opened with the trash hidden, none is left.
        W().program.State.BookFileName = "Casa.pab";
        // Record 0 is the header, so a contact's record number is its place in the book plus one:
        // Rossi, in row 0, is record 1 and Verdi, in row 2, is record 3.
        QCOMPARE(int(ReadRecord(W().program.State, 1).Group), TrashGroup);
        QCOMPARE(int(ReadRecord(W().program.State, 3).Group), TrashGroup);
    }

    void cancellaWithNoBookTellsTheRunTimesMessage()
    {
        // No book is opened, so the command has no file to work on and its error reaches the user
        // as a message.
        Start();
        W().Trigger(ObjectName::TrashAction);
        QCOMPARE(W().prompts.Messages, QStringList { "File not found" });
    }

    void theShortcutsWorkOnlyInTheTable()
    {
        StartWithFamily();
        // A row is selected so that the shortcut would have something to trash if it reached the
        // table.
        W().SelectRows({ "Rossi" });
        Find<QLineEdit>(W().Main(), ObjectName::FindBox)->setFocus();
        QTest::keyClick(Find<QLineEdit>(W().Main(), ObjectName::FindBox), Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(W().program.Table.Count(), 4);
        // The count alone would not tell, because a trashed contact stays in view while the trash
        // is shown; its picture would change from 0.
        QCOMPARE(W().program.Table.Row(0).Picture, 0);
    }

    void theContextMenu()
    {
        StartWithFamily();
        QMenu* menu = Find<QMenu>(W().Main(), ObjectName::ContactMenu);
        QStringList entries;
        // Separators have no text of their own, so they are written as "-" to make their place
        // part of the comparison.
        for (QAction* a : menu->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(entries,
            (QStringList { "Nuovo record", "Cancella", "Dettagli", "-", "Marca mail", "Marca mail cc",
                "Marca mail ccn" }));
        QCOMPARE(menu->defaultAction()->text(), QStringLiteral("Marca mail"));
        const QPoint at(50, 10);
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, Lv()->viewport()->mapToGlobal(at));
        // Sent to the viewport, which is the widget that receives mouse events over the rows of a
        // scrolling view; the position is given in its coordinates and on the screen.
        QApplication::sendEvent(Lv()->viewport(), &rightClick);
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), EventGuardMs);
        menu->close();
    }

    void exitClosesTheMainWindow()
    {
        Start();
        W().Press(Find<QToolButton>(W().Main(), ObjectName::QuitButton));
        QVERIFY(!W().Main().isVisible());
    }

    void everyPictureIsDrawn()
    {
        const QStringList paths = PicturePaths();
        QCOMPARE(paths.size(), 25);
        // Counts the pixels that are not fully transparent, out of 576 in a 24 by 24 image. An
        // icon whose file is missing or cannot be read gives 0, well under the limit of 20 used
        // below.
        const auto inked = [](const QIcon& icon) {
            const QImage image = icon.pixmap(QSize(24, 24)).toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += qAlpha(image.pixel(x, y)) > 0;
            return count;
        };
        for (const QString& path : paths)
            QVERIFY2(inked(QIcon(path)) > 20, qPrintable(path));
        // The pictures the windows use, read when first drawn.
        for (int i = 0; i < GroupPictureCount; ++i)
            QVERIFY2(inked(GroupPicture(i)) > 20, qPrintable(QString::number(i)));
        QVERIFY(inked(ButtonPicture(QStringLiteral("ok"))) > 20);
        QVERIFY(!ButtonPicture(QStringLiteral("ok")).isNull());
        for (int i = 0; i < ToolPictureCount; ++i) {
            const QIcon icon = ToolPicture(i);
            // A tool's picture must look different under the mouse, so the two modes may not give
            // the same image.
            QVERIFY(icon.pixmap(QSize(32, 32), QIcon::Active).toImage()
                != icon.pixmap(QSize(32, 32), QIcon::Normal).toImage());
        }
        // The numbers just outside 0 to 8 give a null icon, which is how rows of an unknown group
        // come to have no picture.
        QVERIFY(GroupPicture(-1).isNull());
        QVERIFY(GroupPicture(9).isNull());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
