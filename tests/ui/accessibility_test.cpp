/*
 * Checks that the program can be used by keyboard and by screen reader: names, roles, tab order,
 * shortcuts, text that fits its control and pictures at double density. Most tests go through
 * Show, which starts the program in a fresh directory, brings it to one of the screens and returns
 * the window to look at, or null when it does not get there. The helpers before the class then
 * read that window: accessible names, reachable controls, texts that are cut. Table-driven tests
 * take the screen as a data column, and init and cleanup run around each row, so no state passes
 * from one row to the next.
 */
#include "window_fixture.h"

#include "find_control.h"

#include "panel_fixture.h"
#include "ui/dialog/group_panel.h"
#include "ui/dialog/help_page.h"
#include "ui/dialog/panel_controls.h"
#include "ui/dialog/record_editor.h"
#include "ui/sync/sync_settings_dialog.h"
#include "ui/widgets/marquee.h"
#include "ui/widgets/pictures.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTimer>

namespace {

// Six captions, one for each extra field in order, each closed by a bar: the third, at index 2, is
// "Fax 2".
const std::string FormCaptions = "Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|";

// Two contacts with the form's captions, one with captions of its own.
const std::vector<Contact> OfficeBook = {
    { 0, "Rossi", "Mario", "06 1", "333 1", "", "mario@example.org", FormCaptions, "||||||" },
    { 1, "Verdi", "Luca", "02 2", "", "", "", "Ufficio|Casa||||Note|", "||||||" },
};

// The states that Show can bring the program to; a value added here needs a case there, and a row
// in the tables that are to cover it.
enum class Screen {
    MainWindow,
    NarrowMainWindow,
    Chooser,
    PasswordPanel,
    RecordEditor,
    GroupPanel,
    HelpPage,
    SyncSettings,
};

// What the screen reader reads as the name of control.
QString AccessibleName(QWidget* control)
{
    // A control without an accessible interface gives an empty name, so everyControlHasAName
    // reports it like one with a blank name.
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(control);
    return shown ? shown->text(QAccessible::Name) : QString();
}

// A control is what the user can reach: it takes the focus or it is a button. The edit box of
// a combo box is read as part of the combo box.
QList<QWidget*> Controls(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Asked relative to window, so the controls of panels that are hidden inside it do not
        // count, while the window itself need not be on the screen.
        if (!w->isVisibleTo(window) || qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        // Buttons count even when they refuse the focus, because the mouse and a screen reader
        // still reach them.
        if (w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(w))
            controls << w;
    }
    return controls;
}

// Used in failure messages and as the identity of a control in the tab order: the object name if
// there is one, else a button's text, else the class name.
QString Label(QWidget* w)
{
    // No focused widget is an answer too: a tab walk then shows "(none)" in its list.
    if (!w)
        return QStringLiteral("(none)");
    if (!w->objectName().isEmpty())
        return w->objectName();
    auto* button = qobject_cast<QAbstractButton*>(w);
    return button ? button->text() : QString::fromLatin1(w->metaObject()->className());
}

// A label's or button's text as drawn: a single "&" marks the key that follows and is not drawn.
QString Drawn(QString text)
{
    // The doubled ampersand is parked as \x01 while the single ones are removed, then comes back
    // as one: "A && &B" goes through "A \x01 &B" and "A \x01 B" to "A & B". Removing single ones
    // first would lose both.
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// The texts of labels, buttons and edit boxes of window that are wider than the room their
// control gives them, as "name "text": needed > room".
QStringList CutTexts(QWidget* window)
{
    QStringList cut;
    // A text exactly as wide as its room still fits. An empty one is skipped, since icon and
    // margins alone could exceed the width of a small button.
    const auto check = [&](QWidget* w, const QString& text, int needed, int room) {
        if (!text.isEmpty() && needed > room)
            cut << QStringLiteral("%1 \"%2\": %3 > %4").arg(Label(w), text).arg(needed).arg(room);
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        const QFontMetrics metrics = w->fontMetrics();
        QStyle* style = w->style();
        // The order of the casts counts: a QPushButton is a QAbstractButton as well, and is
        // measured here by its own rule because its branch comes first.
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // The text is measured as one line, so a label that wraps its words would be reported
            // as cut.
            check(w, label->text(), metrics.horizontalAdvance(Drawn(label->text())),
                label->contentsRect().width());
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            // The picture takes its own width and a gap of 4 pixels: with a 16 pixel icon, 20
            // pixels are added to the text.
            const int picture = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
            // The frame runs along both sides, hence twice its width.
            const int margins = style->pixelMetric(QStyle::PM_ButtonMargin)
                + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
            check(w, push->text(), metrics.horizontalAdvance(Drawn(push->text())) + picture + margins,
                push->width());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // Radio buttons, check boxes and tool buttons: their size hint is their indicator and text.
            check(w, button->text(), button->sizeHint().width(), button->width());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->echoMode() == QLineEdit::Normal) {
            // The style works out the text area from this option, so it needs the state, rectangle
            // and frame width of the edit box. Boxes that hide their input do not get here, as
            // their text is not what is drawn.
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.rect = edit->rect();
            option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
            // QLineEdit keeps 2 pixels free on either side of its text.
            const int room = style->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - 4;
            check(w, edit->text(), metrics.horizontalAdvance(edit->text()), room);
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            check(w, group->title(), metrics.horizontalAdvance(group->title()), group->width());
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            // A header is a single widget with many captions, so each section is measured against
            // its own width and one header can add several entries.
            for (int s = 0; s < header->count(); ++s) {
                const QString caption = header->model()->headerData(s, header->orientation()).toString();
                check(w, caption, QFontMetrics(header->font()).horizontalAdvance(caption),
                    header->sectionSize(s));
            }
        }
    }
    return cut;
}

} // namespace

// Lets Screen travel in a QVariant, as a data column and QFETCH need. It has to stand at global
// scope, before the first use in addColumn.
Q_DECLARE_METATYPE(Screen)

class AccessibilityTest : public QObject, public WindowTest {
    Q_OBJECT

private:
    MainWindow& Main() { return W().Main(); }
    DialogWindow& Dialog() { return W().Dialog(); }
    // The editor lives inside the dialog window and is looked up at each call, so the dialog must
    // have made it by then.
    RecordEditor& Editor() { return *Find<RecordEditor>(Dialog(), ObjectName::RecordEditor); }

    void OpenEditorOnFirstRow()
    {
        // The dialog may be the active window, when the group panel was opened before; selecting
        // and editing start from the main window.
        W().Activate(&Main());
        Find<QTableView>(Main(), ObjectName::ContactView)->selectRow(0);
        Main().EditSelectedContact();
        // Key presses and focus checks need the dialog to be the active window, since the
        // application has no focus widget without one.
        W().Activate(&Dialog());
    }

    void OpenGroupPanel()
    {
        Main().EditGroupNames();
        W().Activate(&Dialog());
    }

    // Shows screen; the editor and the group panel each after the other, so that the group
    // selector has moved between them.
    QWidget* Show(Screen screen)
    {
        // Callers check the result with QVERIFY, so a screen that cannot be reached fails there
        // instead of being searched as a null window.
        switch (screen) {
        case Screen::MainWindow:
            StartWithBook(OfficeBook);
            return &Main();
        case Screen::NarrowMainWindow:
            // The top tool bar no longer holds all it has, and shows its button for the rest.
            StartWithBook(OfficeBook);
            Main().resize(Main().minimumSize());
            // The window system may apply the new size later, so the test waits for it before
            // going on.
            if (!QTest::qWaitFor([this] { return Main().size() == Main().minimumSize(); }, EventGuardMs))
                return nullptr;
            // The layout of the narrowed tool bar is posted as events; they are delivered here, so
            // that the controls stand in their final places when they are checked.
            QApplication::sendPostedEvents();
            return &Main();
        case Screen::Chooser:
            // With a book in the directory but none opened, the program comes up with the chooser.
            WriteBook("Casa.pab", OfficeBook);
            Start();
            return &Dialog();
        case Screen::PasswordPanel:
            WriteBook("Casa.pab", OfficeBook);
            Start();
            // Creating a book asks for its name and password, which brings up the password panel
            // in the same dialog.
            W().Press(Find<QPushButton>(Dialog(), ObjectName::CreateButton));
            return &Dialog();
        case Screen::RecordEditor:
            StartWithBook(OfficeBook);
            OpenGroupPanel();
            OpenEditorOnFirstRow();
            return &Dialog();
        case Screen::GroupPanel:
            StartWithBook(OfficeBook);
            OpenEditorOnFirstRow();
            OpenGroupPanel();
            return &Dialog();
        case Screen::HelpPage:
            StartWithBook(OfficeBook);
            W().Press(Find<QToolButton>(Main(), ObjectName::HelpButton));
            return &Dialog();
        case Screen::SyncSettings:
            StartWithBook(OfficeBook);
            W().Trigger(ObjectName::SyncAction);
            // Null when the action has not opened the dialog; the caller's check then fails.
            return Main().findChild<SyncSettingsDialog*>();
        }
        return nullptr;
    }

    // Rows shared by the tests that look at whole windows. The help page has none here;
    // windowsAreAFrameAndADialog is the test that shows it.
    static void AddScreenRows()
    {
        QTest::addColumn<Screen>("screen");
        QTest::newRow("main window") << Screen::MainWindow;
        QTest::newRow("narrow main window") << Screen::NarrowMainWindow;
        QTest::newRow("chooser") << Screen::Chooser;
        QTest::newRow("password panel") << Screen::PasswordPanel;
        QTest::newRow("record editor") << Screen::RecordEditor;
        QTest::newRow("group names panel") << Screen::GroupPanel;
        QTest::newRow("sync settings") << Screen::SyncSettings;
    }

    // The labels of the controls that Tab reaches in turn from start, start itself first.
    static QStringList TabWalk(QWidget* start, int presses)
    {
        // The window of start must be active, otherwise there is no focus widget to send the key
        // to. The walk holds one label more than there are presses.
        start->setFocus(Qt::TabFocusReason);
        QStringList walk { Label(QApplication::focusWidget()) };
        for (int i = 0; i < presses; ++i) {
            // Sent to whatever has the focus now, so each press goes on from where the last one
            // ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walk << Label(QApplication::focusWidget());
        }
        return walk;
    }

    // Presses key with modifiers in the focused control of window and waits for the menu it
    // opens, at once or after the press (with its own event loop or not): recorded and closed.
    static QWidget* PressForPopup(QWidget* window, int key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* popup = nullptr;
        // Started before the key is pressed: a menu that runs its own event loop holds up keyClick
        // until it closes, and the timer still fires inside that loop and closes it.
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&popup] {
            if (QWidget* open = QApplication::activePopupWidget()) {
                // Kept before the popup is closed, since it is no longer the active popup
                // afterwards. The pointer is meant for comparing with the expected menu.
                popup = open;
                open->close();
            }
        });
        look.start(5);
        // Without a focused control the window itself takes the key.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        // No popup within the guard is a null answer, which the caller's check shows.
        return QTest::qWaitFor([&popup] { return popup != nullptr; }, EventGuardMs) ? popup : nullptr;
    }

private slots:
    // Qt Test calls this before each test function and each of its data rows, so books written by
    // one row are not there for the next.
    void init() { NewDirectory(); }
    void cleanup() { Stop(); }

    void everyControlHasAName_data() { AddScreenRows(); }
    void everyControlHasAName()
    {
        QFETCH(Screen, screen);
        QWidget* window = Show(screen);
        QVERIFY(window);
        // Collected instead of failing at the first, so that one run names all controls that lack
        // a name.
        QStringList unnamed;
        for (QWidget* control : Controls(window))
            if (AccessibleName(control).trimmed().isEmpty())
                unnamed << Label(control);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    void namesComeFromTheScreen_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("control");
        // The expected words are the ones a sighted user sees for that control: a caption, a
        // label, a placeholder or a hint.
        QTest::addColumn<QString>("name");
        QTest::newRow("a tool button by its hint") << Screen::MainWindow << ObjectName::MailButton
                                                   << "Invia una mail ai destinatati marcati (M,C,B)";
        QTest::newRow("the last tool button")
            << Screen::MainWindow << ObjectName::QuitButton << "Esce dal programma";
        QTest::newRow("the drop-down button by its caption")
            << Screen::MainWindow << ObjectName::ToolsButton << "Tools";
        QTest::newRow("the find box by its placeholder")
            << Screen::MainWindow << ObjectName::FindBox << "Find";
        QTest::newRow("the table") << Screen::MainWindow << ObjectName::ContactView << "Contatti";
        QTest::newRow("a chooser button by its caption")
            << Screen::Chooser << ObjectName::DeleteButton << "Elimina rubrica";
        QTest::newRow("the repeat box by its placeholder")
            << Screen::PasswordPanel << ObjectName::RepeatPasswordBox << "Reinserire password";
        QTest::newRow("a main field by its label")
            << Screen::RecordEditor << ObjectName::MainFields[5] << "Mail";
        // The editor is open on the first contact, whose third caption is "Fax 2".
        QTest::newRow("an extra field by its caption")
            << Screen::RecordEditor << ObjectName::ExtraFields[2] << "Fax 2";
        QTest::newRow("the caption box by its label")
            << Screen::RecordEditor << ObjectName::CaptionBox << "Didascalia";
        QTest::newRow("a picture button by its hint")
            << Screen::RecordEditor << ObjectName::CancelButton << "Esce senza salvare i dati";
        // The spaces at the end belong to the entry's text and are compared as well.
        QTest::newRow("the selector by its entry, as combo boxes are read here")
            << Screen::GroupPanel << ObjectName::GroupSelector << "Gruppo 0    ";
        QTest::newRow("the new name by its label")
            << Screen::GroupPanel << ObjectName::GroupNameBox << "Nuovo valore";
    }
    void namesComeFromTheScreen()
    {
        QFETCH(Screen, screen);
        QFETCH(QString, control);
        QFETCH(QString, name);
        QWidget* window = Show(screen);
        QVERIFY(window);
        // A control that is not found gives an empty name and so fails the comparison instead of
        // crashing.
        QCOMPARE(AccessibleName(window->findChild<QWidget*>(control)), name);
    }

    // A screen reader hears a frame and a dialog, the dialog named by what it shows; the
    // window titles stay.
    void windowsAreAFrameAndADialog_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("window");
        // The role is carried as an int, so the enum needs no registration of its own as a column
        // type.
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        // Kept apart from the name: the dialog's title is "Form2" on each of its panels, while its
        // accessible name changes with the panel.
        QTest::addColumn<QString>("title");
        QTest::newRow("main window") << Screen::MainWindow << "Form1" << int(QAccessible::Window)
                                     << "Quibro rubrica - Casa.pab"
                                     << "Quibro rubrica - Casa.pab";
        QTest::newRow("chooser") << Screen::Chooser << "Form2" << int(QAccessible::Dialog) << "Rubriche"
                                 << "Form2";
        // The chooser and its password panel count as the same dialog to a listener, hence the
        // same name.
        QTest::newRow("password panel")
            << Screen::PasswordPanel << "Form2" << int(QAccessible::Dialog) << "Rubriche"
            << "Form2";
        QTest::newRow("record editor")
            << Screen::RecordEditor << "Form2" << int(QAccessible::Dialog) << "Contatto"
            << "Form2";
        QTest::newRow("group names") << Screen::GroupPanel << "Form2" << int(QAccessible::Dialog)
                                     << "Nomi dei gruppi"
                                     << "Form2";
        QTest::newRow("help page") << Screen::HelpPage << "Form2" << int(QAccessible::Dialog) << "Guida"
                                   << "Form2";
    }
    void windowsAreAFrameAndADialog()
    {
        QFETCH(Screen, screen);
        QFETCH(QString, window);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QVERIFY(Show(screen));
        // The cast gives both branches a common type, since the two windows are different classes.
        QWidget* w = window == "Form1" ? static_cast<QWidget*>(&Main()) : &Dialog();
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(w);
        QCOMPARE(int(shown->role()), role);
        QCOMPARE(shown->text(QAccessible::Name), name);
        QCOMPARE(w->windowTitle(), title);
    }

    // Its default action opens the menu, and returns first: the menu runs an event loop of its own.
    void theToolsButtonOpensItsMenuOnAPress()
    {
        StartWithBook(OfficeBook);
        QAccessibleInterface* tools
            = QAccessible::queryAccessibleInterface(Find<QToolButton>(Main(), ObjectName::ToolsButton));
        QAccessibleActionInterface* actions = tools->actionInterface();
        QVERIFY(actions && !actions->actionNames().isEmpty());
        // Assistive tools take the first action as the default, so opening the menu has to come
        // first.
        QCOMPARE(actions->actionNames().constFirst(), QAccessibleActionInterface::showMenuAction());
        QMenu* menu = Find<QMenu>(Main(), ObjectName::ToolsMenu);
        // Stays at -1 until the timer has seen the menu open, so a menu that does not come up
        // cannot pass for one without children.
        int childrenWhileOpen = -1;
        QString firstEntry;
        QTimer look;
        // The menu's own event loop keeps this function waiting, so what can be seen while it is
        // open is read from the timer, which also closes it.
        connect(&look, &QTimer::timeout, this, [&] {
            if (!menu->isVisible())
                return;
            // The menu is a child of the button just while it is open: 1 is expected now and 0
            // after it has closed.
            childrenWhileOpen = tools->childCount();
            // The child is the menu itself and its first child is the first entry.
            if (QAccessibleInterface* shown = tools->child(0))
                firstEntry = shown->child(0)->text(QAccessible::Name);
            menu->close();
        });
        look.start(10);
        actions->doAction(actions->actionNames().constFirst());
        QVERIFY2(!menu->isVisible(), "the press returns before the menu opens");
        // Runs the event loop, in which the menu opens, is read by the timer and is closed again.
        QTRY_COMPARE_WITH_TIMEOUT(childrenWhileOpen, 1, EventGuardMs);
        QCOMPARE(firstEntry, QStringLiteral("Importa record"));
        QTRY_COMPARE_WITH_TIMEOUT(tools->childCount(), 0, EventGuardMs);
    }

    void theMarqueeReadsItsLines()
    {
        Start();
        QAccessibleInterface* marquee
            = QAccessible::queryAccessibleInterface(Find<Marquee>(Main(), ObjectName::Marquee));
        QCOMPARE(marquee->role(), QAccessible::Link);
        QAccessibleTextInterface* text = marquee->textInterface();
        QVERIFY(text);
        // The text interface gives the whole text as one string, with a newline between the lines
        // that the marquee shows.
        const QStringList lines = text->text(0, text->characterCount()).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith(QStringLiteral("https://example.org/")), qPrintable(lines[0]));
        // Padding or an empty line would be read out as a pause, so the lines must come without
        // either.
        for (const QString& line : lines)
            QVERIFY(!line.isEmpty() && line == line.trimmed());
        // A press opens the link, after it has returned.
        marquee->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Nothing is opened yet when doAction returns; the link follows from the event loop.
        QVERIFY(W().desktop.openedUrls.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(
            W().desktop.openedUrls, QStringList { "https://example.org/" }, EventGuardMs);
    }

    void theTableReadsItsColumnsAndRows()
    {
        StartWithBook(OfficeBook);
        QAccessibleTableInterface* table
            = QAccessible::queryAccessibleInterface(Find<QTableView>(Main(), ObjectName::ContactView))
                  ->tableInterface();
        QVERIFY(table);
        // Through this interface a screen reader asks for cells by row and column, counted from 0,
        // row first.
        QCOMPARE(table->columnCount(), 7);
        QCOMPARE(table->rowCount(), 2);
        // The space at the end is part of the column's caption.
        QCOMPARE(table->columnDescription(2), QStringLiteral("Telefono "));
        QCOMPARE(table->columnDescription(5), QStringLiteral("Indirizzo mail"));
        QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("Verdi"));
        QCOMPARE(table->cellAt(0, 5)->text(QAccessible::Name), QStringLiteral("mario@example.org"));
    }

    // The group picture is told in words, by the cell's description and tooltip; the cell is
    // still named by the surname.
    void theGroupPictureIsToldInWords()
    {
        // Four contacts in groups 0, 7, 2 and 12: an ordinary group, the trash, one to be found
        // and one whose picture has no words.
        StartWithBook({ { 0, "Rossi" }, { 7, "Bianchi" }, { 2, "Verdi" }, { 12, "Russo" } });
        W().Type(Find<QLineEdit>(Main(), ObjectName::FindBox), QStringLiteral("verdi"));
        QTest::keyClick(Find<QLineEdit>(Main(), ObjectName::FindBox), Qt::Key_Return);
        // The contact found has moved to the top, and the rows below are compared in this order.
        QCOMPARE(W().Surnames(), (QStringList { "Verdi", "Bianchi", "Russo", "Rossi" }));
        QAccessibleTableInterface* table
            = QAccessible::queryAccessibleInterface(Find<QTableView>(Main(), ObjectName::ContactView))
                  ->tableInterface();
        // Being found goes before the group: Verdi is in group 2 and is told as "Trovato". Bianchi
        // is in the trash, Russo in group 12 has no description, and Rossi tells the default name
        // of group 0.
        const QStringList described = { "Trovato", "Cestino", "", "Gruppo 0" };
        for (int row = 0; row < 4; ++row) {
            QAccessibleInterface* cell = table->cellAt(row, 0);
            QCOMPARE(cell->text(QAccessible::Name), W().Surnames()[row]);
            QCOMPARE(cell->text(QAccessible::Description), described[row]);
            // The tooltip comes from the model and must say the same as the accessible
            // description, so mouse users and listeners learn the same.
            QCOMPARE(Find<QTableView>(Main(), ObjectName::ContactView)
                         ->model()
                         ->index(row, 0)
                         .data(Qt::ToolTipRole)
                         .toString(),
                described[row]);
        }
        // A renamed group is told by its new name.
        Main().EditGroupNames();
        ChooseEntry(Find<QComboBox>(Dialog(), ObjectName::GroupSelector), 0);
        Retype(Find<LabelledEdit>(Dialog(), ObjectName::GroupNameBox), QStringLiteral("Amici"));
        W().Press(Find<QPushButton>(Dialog(), ObjectName::ApplyGroupNameButton));
        // Row 3 is Rossi, the contact in group 0. The table interface taken before the change has
        // to give the new name without the book being opened again.
        QCOMPARE(table->cellAt(3, 0)->text(QAccessible::Description), QStringLiteral("Amici"));
    }

    void theMarqueeSaysWhatAClickDoes()
    {
        Start();
        QAccessibleInterface* marquee
            = QAccessible::queryAccessibleInterface(Find<Marquee>(Main(), ObjectName::Marquee));
        // The name and the description are separate: one tells what the marquee shows, the other
        // that a click opens a web page.
        QVERIFY(!marquee->text(QAccessible::Name).isEmpty());
        QVERIFY(marquee->text(QAccessible::Description).contains(QStringLiteral("pagina web")));
    }

    // The name of an extra field is its caption as it stands: the contact's, or one applied now.
    void anExtraFieldIsNamedByItsCaptionAsItChanges()
    {
        StartWithBook(OfficeBook);
        // The second contact has captions of its own, "Ufficio|Casa||||Note|", so its third field,
        // at index 2, has none.
        Find<QTableView>(Main(), ObjectName::ContactView)->selectRow(1);
        Main().EditSelectedContact();
        W().Activate(&Dialog());
        QCOMPARE(AccessibleName(Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[0])),
            QStringLiteral("Ufficio"));
        // A field without a caption is named by its place, counted from 1: index 2 gives 3.
        QCOMPARE(AccessibleName(Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[2])),
            QStringLiteral("Campo aggiuntivo 3"));
        QCOMPARE(
            QAccessible::queryAccessibleInterface(Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[2]))
                ->text(QAccessible::Description),
            QStringLiteral("Campo aggiuntivo 3"));

        // The caption box works on the extra field that had the focus last, so that field has to
        // be focused before the new caption is typed.
        Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[2])->setFocus(Qt::MouseFocusReason);
        Retype(Find<LabelledEdit>(Editor(), ObjectName::CaptionBox), QStringLiteral("Fax casa"));
        // Ctrl+Return applies the caption; the last check makes sure that it does not also save
        // the contact and close the dialog.
        QTest::keyClick(
            Find<LabelledEdit>(Editor(), ObjectName::CaptionBox), Qt::Key_Return, Qt::ControlModifier);
        // The caption may change after the key press has returned, so the name is compared once
        // the field shows it.
        QTRY_COMPARE_WITH_TIMEOUT(Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[2])->Caption(),
            QStringLiteral("Fax casa"), EventGuardMs);
        QCOMPARE(AccessibleName(Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[2])),
            QStringLiteral("Fax casa"));
        QVERIFY2(Dialog().isVisible(), "applying a caption from the keyboard does not save");
    }

    void tabOrder_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("start");
        // Labels as Label gives them, the start control first. A list that ends with its start
        // control shows that the walk closes the circle and that no control is missing from it.
        QTest::addColumn<QStringList>("order");
        QTest::newRow("chooser: one stop for the list and one for the trash options")
            << Screen::Chooser << ObjectName::CreateButton
            << QStringList { ObjectName::CreateButton, ObjectName::OpenButton, ObjectName::DeleteButton,
                   "Casa.pab", ObjectName::HideTrashButton, ObjectName::CreateButton };
        // The controls of the panel come between the book list and the trash options, and the walk
        // goes on to the first chooser button after them.
        QTest::newRow("password panel before the trash options, the password box skipped")
            << Screen::PasswordPanel << ObjectName::DeleteButton
            << QStringList { ObjectName::DeleteButton, "Casa.pab", ObjectName::BookNameBox,
                   ObjectName::MaskPasswordBox, ObjectName::OkButton, ObjectName::AbortButton,
                   ObjectName::RepeatPasswordBox, ObjectName::HideTrashButton, ObjectName::CreateButton };
        // The walk runs through the main fields, then the extra fields in the order of their
        // captions, and ends with the group selector before it starts again.
        QTest::newRow("record editor, save skipped")
            << Screen::RecordEditor << ObjectName::MainFields[0]
            << QStringList { ObjectName::MainFields[0], ObjectName::MainFields[1], ObjectName::MainFields[2],
                   ObjectName::MainFields[3], ObjectName::MainFields[4], ObjectName::MainFields[5],
                   ObjectName::ExtraFields[0], ObjectName::ExtraFields[1], ObjectName::ExtraFields[2],
                   ObjectName::ExtraFields[3], ObjectName::ExtraFields[4], ObjectName::ExtraFields[5],
                   ObjectName::CaptionBox, ObjectName::CancelButton, ObjectName::GroupSelector,
                   ObjectName::MainFields[0] };
        QTest::newRow("group names panel")
            << Screen::GroupPanel << ObjectName::GroupSelector
            << QStringList { ObjectName::GroupSelector, ObjectName::GroupNameBox,
                   ObjectName::ApplyGroupNameButton, ObjectName::CloseGroupNamesButton,
                   ObjectName::GroupSelector };
        // The table is a single stop: Tab leaves it for the tool bar instead of moving from cell
        // to cell.
        QTest::newRow("main window: top bar, left bar, table, and out of the table again")
            << Screen::MainWindow << ObjectName::ToolsButton
            << QStringList { ObjectName::ToolsButton, ObjectName::HelpButton, ObjectName::FindBox,
                   ObjectName::FindButton, ObjectName::Marquee, ObjectName::NewContactButton,
                   ObjectName::MailButton, ObjectName::DialPhoneButton, ObjectName::DialMobileButton,
                   ObjectName::ChooserButton, ObjectName::QuitButton, ObjectName::ContactView,
                   ObjectName::ToolsButton };
    }
    void tabOrder()
    {
        QFETCH(Screen, screen);
        QFETCH(QString, start);
        QFETCH(QStringList, order);
        QWidget* window = Show(screen);
        QVERIFY(window);
        // The start control is already in the list, so a list of n labels takes n - 1 presses.
        QCOMPARE(TabWalk(window->findChild<QWidget*>(start), static_cast<int>(order.size()) - 1), order);
    }

    // Tab skips passwordBox, but a keyboard user still gets there: Shift+Tab from the next box.
    void thePasswordIsTypedFromTheKeyboard()
    {
        // A book with a password, so pressing Open leads to the password panel instead of opening
        // it.
        WriteBook("Segreta.pab", OfficeBook, "chiave");
        Start();
        W().Press(Find<QPushButton>(Dialog(), ObjectName::OpenButton));
        QCOMPARE(Dialog().PasswordPanelPurpose(), DialogWindow::PasswordPurpose::OpenBook);
        // Three presses from Open: Delete, the one book, then the mask box. Opening needs no book
        // name, so the walk does not stop at a name box as it does when a book is created.
        QCOMPARE(TabWalk(Find<QPushButton>(Dialog(), ObjectName::OpenButton), 3),
            (QStringList { ObjectName::OpenButton, ObjectName::DeleteButton, "Segreta.pab",
                ObjectName::MaskPasswordBox }));
        // Backtab is the key that Qt reports for Shift+Tab; the modifier goes with it as on a real
        // keyboard.
        QTest::keyClick(
            Find<QCheckBox>(Dialog(), ObjectName::MaskPasswordBox), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), Find<LimitedEdit>(Dialog(), ObjectName::PasswordBox));
        QCOMPARE(Find<LimitedEdit>(Dialog(), ObjectName::PasswordBox)->text(), QString());
        QTest::keyClicks(Find<LimitedEdit>(Dialog(), ObjectName::PasswordBox), QStringLiteral("chiave"));
        // Return in the box confirms the panel, as the OK button would. The two comparisons below
        // show that the book was opened with both its contacts.
        QTest::keyClick(Find<LimitedEdit>(Dialog(), ObjectName::PasswordBox), Qt::Key_Return);
        QCOMPARE(W().program.State.BookFileName, std::string("Segreta.pab"));
        QCOMPARE(W().program.Table.Count(), 2);
    }

    void theBookListIsWalkedWithTheArrowKeys()
    {
        // Forty books fill more than the visible part of the list, so that scrolling is tested
        // too.
        for (int i = 0; i < 40; ++i)
            WriteBook("Rubrica" + std::to_string(i) + ".pab", {});
        Start();
        // Two columns of 20, in the order of the directory.
        const auto book
            = [this](int i) { return QString::fromStdString(Dialog().Books()[static_cast<std::size_t>(i)]); };
        // Tab from the last chooser button enters the list at its first book.
        QCOMPARE(TabWalk(Find<QPushButton>(Dialog(), ObjectName::DeleteButton), 1).last(), book(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(Dialog().ChosenBook(), 1);
        // One column to the right is 20 books further: 1 becomes 21.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(Dialog().ChosenBook(), 21);
        // 18 steps down from 21 end at 39, the last book.
        for (int i = 0; i < 18; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(Dialog().ChosenBook(), 39);
        // Held in a variable because the scroll check and the last Tab both start from this entry.
        QWidget* entry = QApplication::focusWidget();
        QCOMPARE(Label(entry), book(39));
        QWidget* view
            = Find<QGroupBox>(Dialog(), ObjectName::BookList)->findChild<QScrollArea*>()->viewport();
        // The entry's rectangle in the coordinates of the visible part, so that comparing it with
        // the viewport's rectangle tells whether it is fully in view.
        const QRect shown(entry->mapTo(view, QPoint(0, 0)), entry->size());
        QVERIFY2(view->rect().contains(shown), "the entry the arrows reach is scrolled into view");
        // One stop for the whole list: the next Tab leaves it.
        QTest::keyClick(entry, Qt::Key_Tab);
        QCOMPARE(Label(QApplication::focusWidget()), QString::fromLatin1(ObjectName::HideTrashButton));
    }

    void theTrashOptionsAreChosenWithTheArrowKeys()
    {
        WriteBook("Casa.pab", OfficeBook);
        Start();
        Find<QRadioButton>(Dialog(), ObjectName::HideTrashButton)->setFocus(Qt::TabFocusReason);
        // The arrow both moves the focus and chooses the option, as in any group of radio buttons.
        QTest::keyClick(Find<QRadioButton>(Dialog(), ObjectName::HideTrashButton), Qt::Key_Down);
        QCOMPARE(Dialog().TrashOption(), TrashView::Show);
        // Two presses from Delete: the book list, then the trash options. Their stop is the option
        // chosen now, no longer the one where the walk would first have entered.
        QCOMPARE(TabWalk(Find<QPushButton>(Dialog(), ObjectName::DeleteButton), 2).last(),
            QString::fromLatin1(ObjectName::ShowTrashButton));
    }

    void mainWindowKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Names the branch of checks that mainWindowKeys runs for the row; a word it does not know
        // would be checked as "closed".
        QTest::addColumn<QString>("outcome");
        QTest::newRow("F1: the help page") << int(Qt::Key_F1) << 0 << "help";
        QTest::newRow("F10: the Tools menu") << int(Qt::Key_F10) << 0 << "tools";
        QTest::newRow("Ctrl+F: into the find box") << int(Qt::Key_F) << int(Qt::ControlModifier) << "find";
        QTest::newRow("Ctrl+O: the chooser") << int(Qt::Key_O) << int(Qt::ControlModifier) << "chooser";
        QTest::newRow("Ctrl+Q: the end") << int(Qt::Key_Q) << int(Qt::ControlModifier) << "closed";
    }
    void mainWindowKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, outcome);
        StartWithBook(OfficeBook);
        // The focus starts in the table, which has keys of its own, so the shortcuts have to work
        // from there.
        Find<QTableView>(Main(), ObjectName::ContactView)->setFocus();
        QWidget* popup = nullptr;
        // The Tools menu may hold up the key press until it closes, so it goes through the helper
        // that closes it from a timer.
        if (outcome == "tools")
            popup = PressForPopup(&Main(), key, Qt::KeyboardModifiers(modifiers));
        else
            QTest::keyClick(Find<QTableView>(Main(), ObjectName::ContactView), static_cast<Qt::Key>(key),
                Qt::KeyboardModifiers(modifiers));
        // A button's key presses it as a click would, a moment later.
        if (outcome == "help") {
            QTRY_VERIFY_WITH_TIMEOUT(Dialog().isVisible(), EventGuardMs);
            QCOMPARE(
                Dialog().ShownPanel(), static_cast<QWidget*>(Find<HelpPage>(Dialog(), ObjectName::HelpPage)));
        } else if (outcome == "tools") {
            QCOMPARE(popup, static_cast<QWidget*>(Find<QMenu>(Main(), ObjectName::ToolsMenu)));
        } else if (outcome == "find") {
            // Moving the focus is not enough: the box must also stay empty, so that the F of the
            // shortcut is not typed into it.
            QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(Main(), ObjectName::FindBox));
            QCOMPARE(Find<QLineEdit>(Main(), ObjectName::FindBox)->text(), QString());
        } else if (outcome == "chooser") {
            QTRY_VERIFY_WITH_TIMEOUT(Dialog().isVisible(), EventGuardMs);
            QCOMPARE(Dialog().ShownPanel(), Find<QWidget>(Dialog(), ObjectName::ChooserPanel));
        } else {
            // The end of the program shows here as the main window disappearing.
            QTRY_VERIFY_WITH_TIMEOUT(!Main().isVisible(), EventGuardMs);
        }
    }

    void theContextMenuOpensFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Menu") << int(Qt::Key_Menu) << 0;
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void theContextMenuOpensFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        StartWithBook(OfficeBook);
        Main().move(0, 0); // so that the menu need not move to stay on the screen
        QTableView* contactView = Find<QTableView>(Main(), ObjectName::ContactView);
        contactView->setFocus();
        // The menu belongs to the current cell, not to the mouse position, so the second row is
        // made current to tell the two apart.
        contactView->setCurrentIndex(contactView->model()->index(1, 0));
        QTest::keyClick(contactView, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QMenu* menu = Find<QMenu>(Main(), ObjectName::ContactMenu);
        // Checked without waiting: the menu has to be open when the key press returns, and it may
        // not block it.
        QVERIFY(menu->isVisible());
        const QRect row = contactView->visualRect(contactView->currentIndex());
        // The menu's corner lies at the lower left corner of the current cell. visualRect counts
        // from the viewport, hence the mapping to the screen from there.
        QCOMPARE(menu->pos(), contactView->viewport()->mapToGlobal(row.bottomLeft()));
        // The menu would otherwise stay open over the window into the clean-up.
        menu->close();
    }

    void theMarqueeOpensItsLinkFromTheKeyboard()
    {
        Start();
        W().Activate(&Main());
        // The marquee comes right after the find button in the tab order, so the keyboard reaches
        // it before the link is tried.
        QCOMPARE(TabWalk(Find<QToolButton>(Main(), ObjectName::FindButton), 1).last(),
            QString::fromLatin1(ObjectName::Marquee));
        QTest::keyClick(Find<Marquee>(Main(), ObjectName::Marquee), Qt::Key_Return);
        // Compared without waiting, as a key opens the link during the press, unlike the
        // accessible action.
        QCOMPARE(W().desktop.openedUrls, QStringList { "https://example.org/" });
    }

    void theTableIsSortedFromTheKeyboard()
    {
        StartWithBook(OfficeBook);
        Find<QTableView>(Main(), ObjectName::ContactView)->setFocus();
        // The second place shows the first names: Mario Rossi, Luca Verdi.
        QTest::keyClick(Find<QTableView>(Main(), ObjectName::ContactView), Qt::Key_2, Qt::ControlModifier);
        // The first press puts Mario before Luca, so it sorts downwards.
        QCOMPARE(W().Surnames(), (QStringList { "Rossi", "Verdi" }));
        QTest::keyClick(Find<QTableView>(Main(), ObjectName::ContactView), Qt::Key_2, Qt::ControlModifier);
        // The same key again turns the order round: Luca, then Mario.
        QCOMPARE(W().Surnames(), (QStringList { "Verdi", "Rossi" }));
        // After a drag the key follows the column to its new place: the phones, 06 1 and 02 2.
        Find<QTableView>(Main(), ObjectName::ContactView)->horizontalHeader()->moveSection(2, 1);
        QTest::keyClick(Find<QTableView>(Main(), ObjectName::ContactView), Qt::Key_2, Qt::ControlModifier);
        // Downwards by phone, 06 1 comes before 02 2. Sorting by first name upwards would have
        // left Verdi on top, so the key did follow the place and not the old column.
        QCOMPARE(W().Surnames(), (QStringList { "Rossi", "Verdi" }));
    }

    void noTextIsCutOff_data() { AddScreenRows(); }
    void noTextIsCutOff()
    {
        QFETCH(Screen, screen);
        QWidget* window = Show(screen);
        QVERIFY(window);
        // The whole list goes into the message, so one failure shows each cut text with the width
        // it needs and the width it has.
        const QStringList cut = CutTexts(window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    // At twice the pixel density every picture is drawn anew from its drawing, both looks of
    // the tool bar pictures included.
    void picturesAreDrawnAtTheScreensDensity()
    {
        for (int i = 0; i < ToolPictureCount; ++i) {
            const QIcon icon = ToolPicture(i);
            // The size is given in logical pixels: 32 at a ratio of 2.0 must give 64 real ones. A
            // picture kept at one fixed size could come back smaller.
            const QPixmap normal = icon.pixmap(QSize(32, 32), 2.0, QIcon::Normal);
            const QPixmap hover = icon.pixmap(QSize(32, 32), 2.0, QIcon::Active);
            QCOMPARE(normal.size(), QSize(64, 64));
            QCOMPARE(hover.size(), QSize(64, 64));
            // Equal images would mean that the hover look is missing at this density and the
            // normal one stands in for it.
            QVERIFY2(hover.toImage() != normal.toImage(), "the look under the mouse at double density");
        }
        // The other pictures have one look, so their size alone is checked: 24 logical pixels make
        // 48.
        for (const QString& path : PicturePaths())
            QCOMPARE(QIcon(path).pixmap(QSize(24, 24), 2.0).size(), QSize(48, 48));
    }
};

// Supplies main with a QApplication and runs the private slots as tests. The include after it is
// needed because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
