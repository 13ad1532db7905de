// Every text of every panel against its background, measured in the windows' own pixels. Run
// under the desktop's usual light palette and under a dark one: the program draws the same.
#include "window_fixture.h"

#include "find_control.h"

#include "ui/dialog/group_panel.h"
#include "ui/dialog/help_page.h"
#include "ui/dialog/record_editor.h"
#include "ui/widgets/marquee.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTextBlock>

#include <cmath>

namespace {

// The first contact carries packed extra fields, six captions against six values: "06 2" belongs
// to Telefono 2, the next four are empty and "chiamare la sera" belongs to Note. That gives the
// record editor text to measure outside its main fields.
const std::vector<Contact> ContrastBook = {
    { 0, "Rossi", "Mario", "06 1", "333 1", "", "mario@example.org",
        "Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|", "06 2|||||chiamare la sera|" },
    { 1, "Verdi", "Luca", "02 2" },
    { 12, "Neri", "Paola", "011 3" },
};

// The states Show() can bring the program to. Chooser and EmptyChooser are the same dialog with
// and without a book in the directory, which decides whether the open button is enabled.
enum class Screen {
    MainWindow,
    Chooser,
    EmptyChooser,
    PasswordPanel,
    RecordEditor,
    GroupPanel,
    HelpPage,
    SyncSettings
};

// Relative luminance of an sRGB colour, from 0 for black to 1 for white; alpha plays no part.
// Green weighs most, so two colours of equal channel sums can still differ widely here.
double Luminance(QRgb c)
{
    const auto linear = [](int v) {
        const double s = v / 255.0;
        // Undoes the sRGB gamma: near black the curve is a straight line, above it a power. A
        // channel of 10 gives s = 0.039 and takes the division; 11 gives 0.043 and takes the
        // power.
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

// The order of the arguments does not matter, as the lighter colour always goes on top. The result
// runs from 1 for equal colours to 21 for black on white, (1 + 0.05) / (0 + 0.05); the 0.05 also
// keeps black from dividing by zero.
double Ratio(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The background is what the corners of the text's area show, which no letter reaches; the
// text is the pixel farthest from all of them, the middle of a stroke where the glyph covers the
// pixel whole. On a shaded background the corner nearest the text counts.
struct Measured {
    // The colours stay invalid and the ratio 1 when no pixel differs from the corners, so a text
    // that cannot be seen fails the check as the lowest possible contrast.
    QColor background, text;
    double ratio = 1;
};

Measured Measure(const QImage& shot)
{
    Measured m;
    // Below two pixels either way the corners coincide and there is no room for text between them.
    // A null image ends here too, before pixel() is called outside it.
    if (shot.width() < 2 || shot.height() < 2)
        return m;
    const int right = shot.width() - 1, bottom = shot.height() - 1;
    const QRgb corners[]
        = { shot.pixel(0, 0), shot.pixel(right, 0), shot.pixel(0, bottom), shot.pixel(right, bottom) };
    // Gives the corner with the least contrast to a colour. On a box shaded from white to light
    // grey, a black stroke is held against the grey, so the figure is the poorest of the four.
    const auto worst = [&](QRgb colour) {
        QRgb nearest = corners[0];
        for (const QRgb corner : corners)
            if (Ratio(colour, corner) < Ratio(colour, nearest))
                nearest = corner;
        return nearest;
    };
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb colour = shot.pixel(x, y);
            const QRgb background = worst(colour);
            // The ratio only grows, and from 1, so pixels of a corner's colour never count.
            // Smoothed glyph edges lie between text and background and lose to the middle of a
            // stroke.
            if (Ratio(colour, background) > m.ratio) {
                m.ratio = Ratio(colour, background);
                m.text = QColor(colour);
                m.background = QColor(background);
            }
        }
    }
    return m;
}

// What area of w holds only its text, in w's coordinates.
QRect TextArea(QWidget* w)
{
    QStyle* style = w->style();
    const QFontMetrics metrics = w->fontMetrics();
    if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton option;
        // initFrom() copies the rectangle, state and font, but not the text. The contents
        // rectangle leaves out the round indicator, whose own dark strokes could otherwise be
        // measured in place of the text.
        option.initFrom(radio);
        option.text = radio->text();
        return style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    }
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
    }
    if (auto* push = qobject_cast<QPushButton*>(w)) {
        // The picture and the text are centred together, the picture first.
        const int picture = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
        const int text = metrics.horizontalAdvance(push->text());
        // With a button 100 wide, a 16-pixel icon and a text of 40, picture is 20 and left is (100
        // - 20 - 40) / 2 + 20 = 40: the area runs from 40 to 80 and misses the icon. The 4 pixels
        // cut above and below keep the frame out.
        const int left = (push->width() - picture - text) / 2 + picture;
        return { left, 4, text, push->height() - 8 };
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        // The style places the title from the frame, the alignment and the sub-controls asked for;
        // initFrom() sets none of these, so they are filled in by hand before the label's
        // rectangle is asked.
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.textAlignment = group->alignment();
        return style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // An empty box shows its example.
        const QString shown = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
        // A short text gets an area of its own width; a long one is cut to the box less 4 pixels
        // each side, so the frame never supplies a corner or the farthest pixel.
        return { 4, 4, std::min(metrics.horizontalAdvance(shown), edit->width() - 8), edit->height() - 8 };
    }
    if (qobject_cast<QToolButton*>(w))
        return w->rect().adjusted(2, 2, -2, -2);
    return w->rect();
}

// area of w as the window shows it; null while the window's layout has not yet given w room
// for all of it.
QImage Shot(QWidget* w, const QRect& area)
{
    // qWaitFor() runs the event loop until the area is wholly visible or the guard time is over. A
    // clipped area would put its corners on something else, so a null image is returned rather
    // than a partial one.
    if (!QTest::qWaitFor([&] { return w->visibleRegion().contains(area); }, EventGuardMs))
        return {};
    QWidget* window = w->window();
    // The window is grabbed, not w, because a label often paints no background of its own: what
    // lies behind it comes from its parents. mapTo() turns the area into the window's coordinates.
    return window->grab(QRect(w->mapTo(window, area.topLeft()), area.size())).toImage();
}

} // namespace

// Lets Screen travel through the test's data table, by addColumn and QFETCH. The macro specialises
// a Qt template, so it stands at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Screen)

class ContrastTest : public QObject, public WindowTest {
    Q_OBJECT

private:
    MainWindow& Main() { return W().Main(); }
    DialogWindow& Dialog() { return W().Dialog(); }

    // Starts the program, brings it to the wanted state and returns the top-level window that
    // holds the text. Every case does its own start, so it counts on the fresh directory made by
    // init().
    QWidget* Show(Screen screen)
    {
        switch (screen) {
        case Screen::MainWindow:
            StartWithBook(ContrastBook);
            // Row 1 is selected and row 0 is not, so one screen serves both table rows of the
            // data: TextPixels() reads row 1 for "selected row" and row 0 otherwise.
            Find<QTableView>(Main(), ObjectName::ContactView)->selectRow(1);
            return &Main();
        case Screen::Chooser:
            WriteBook("Casa.pab", ContrastBook);
            Start();
            return &Dialog();
        case Screen::EmptyChooser:
            Start();
            return &Dialog();
        case Screen::PasswordPanel:
            Start();
            W().Press(Find<QPushButton>(Dialog(), ObjectName::CreateButton));
            return &Dialog();
        case Screen::RecordEditor:
            StartWithBook(ContrastBook);
            Find<QTableView>(Main(), ObjectName::ContactView)->selectRow(0);
            Main().EditSelectedContact();
            return &Dialog();
        case Screen::GroupPanel:
            StartWithBook(ContrastBook);
            Main().EditGroupNames();
            return &Dialog();
        case Screen::HelpPage:
            StartWithBook(ContrastBook);
            W().Press(Find<QToolButton>(Main(), ObjectName::HelpButton));
            return &Dialog();
        case Screen::SyncSettings: {
            StartWithBook(ContrastBook);
            // The keyring is made to fail before the action opens the dialog, so that keyringNote
            // has something to say when it is measured.
            W().desktop.keyring.answers = false; // its note shows
            W().Trigger(ObjectName::SyncAction);
            auto* dialog = Main().findChild<QDialog*>(QStringLiteral("syncSettings"));
            if (dialog) {
                dialog->findChild<QRadioButton*>(QStringLiteral("serverChoice"))->click();
                // Only the user is typed. The address box is left alone, because its row measures
                // the example text shown while it is empty.
                dialog->findChild<QLineEdit*>(QStringLiteral("userEdit"))->setText(QStringLiteral("anna"));
            }
            return dialog;
        }
        }
        return nullptr;
    }

    // The pixels of one text: a control by its object name, or a part of the table, a menu or
    // the help page.
    QImage TextPixels(QWidget* window, const QString& control, const QString& part)
    {
        QWidget* w = window->findChild<QWidget*>(control);
        // A name that is no object name is tried as a button's text, which is how the entry
        // "Casa.pab" of the book list is found. The test of w inside the loop keeps a control
        // found by name, or the first button that matches.
        for (QAbstractButton* entry : window->findChildren<QAbstractButton*>())
            if (!w && entry->text() == control)
                w = entry;
        if (!w)
            return {};
        if (auto* table = qobject_cast<QTableView*>(w)) {
            // Section 1 is the header over the column whose cells are measured below. The margins
            // taken off here and from the cells keep separator and grid lines out of the corners.
            QHeaderView* header = table->horizontalHeader();
            if (part == "header")
                return Shot(header->viewport(),
                    QRect(header->sectionViewportPosition(1), 0, header->sectionSize(1), header->height())
                        .adjusted(3, 3, -3, -3));
            const int row = part == "selected row" ? 1 : 0;
            return Shot(
                table->viewport(), table->visualRect(table->model()->index(row, 1)).adjusted(2, 2, -2, -2));
        }
        // A menu is a window of its own and has no pixels until it pops up, so it is opened under
        // its button and grabbed directly instead of through Shot(). Its first entry stands for
        // the rest, and it is closed again before returning.
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            menu->popup(
                Find<QToolButton>(Main(), ObjectName::ToolsButton)
                    ->mapToGlobal(QPoint(0, Find<QToolButton>(Main(), ObjectName::ToolsButton)->height())));
            if (!QTest::qWaitForWindowExposed(menu, EventGuardMs))
                return {};
            const QImage shot
                = menu->grab(menu->actionGeometry(menu->actions().constFirst()).adjusted(4, 2, -4, -2))
                      .toImage();
            menu->close();
            return shot;
        }
        if (auto* page = qobject_cast<HelpPage*>(w)) {
            QTextDocument* document = page->document();
            if (part == "heading") {
                // The layout answers in document coordinates, which match the viewport's only
                // while the page is scrolled to its top, as it is when just opened.
                const QRectF heading = document->documentLayout()->blockBoundingRect(document->begin());
                return Shot(page->viewport(), heading.toRect().adjusted(2, 2, -2, -2));
            }
            const QTextCursor link = document->find(QStringLiteral("https://example.org/"));
            // cursorRect() gives the caret's place for one position, so the two ends of the found
            // link need a cursor each. The rectangle from one caret to the other covers the link
            // as long as it stands on a single line.
            QTextCursor start(document), end(document);
            start.setPosition(link.selectionStart());
            end.setPosition(link.selectionEnd());
            return Shot(page->viewport(),
                QRect(page->cursorRect(start).topRight(), page->cursorRect(end).bottomLeft())
                    .adjusted(1, 0, -1, 0));
        }
        // The selector's text sits in its line edit, which TextArea() can measure; the combo box
        // itself would bring in the arrow.
        if (auto* selector = qobject_cast<QComboBox*>(w))
            w = selector->lineEdit();
        return Shot(w, TextArea(w));
    }

private slots:
    void initTestCase()
    {
        // A run under the dark desktop proves nothing unless the desktop's palette is dark.
        if (qEnvironmentVariable("QT_QPA_PLATFORMTHEME") == QLatin1String("kde"))
            QVERIFY2(QApplication::palette().color(QPalette::Window).lightness() < 100,
                "the dark kdeglobals was read");
    }
    void init() { NewDirectory(); }
    void cleanup() { Stop(); }

    void everyTextStandsOutFromItsBackground_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("part");
        // An empty part means the control's own text, or the unselected row when the control is
        // the table.
        const auto row = [](const char* what, Screen screen, const QString& control, const char* part = "") {
            QTest::newRow(what) << screen << control << QString::fromLatin1(part);
        };
        const auto labelOf = [](const char* box) {
            return QString::fromLatin1(box) + QString::fromLatin1(ObjectName::LabelSuffix);
        };
        row("Tools", Screen::MainWindow, ObjectName::ToolsButton);
        row("Help", Screen::MainWindow, ObjectName::HelpButton);
        row("find box", Screen::MainWindow, ObjectName::FindBox);
        row("table row", Screen::MainWindow, ObjectName::ContactView);
        row("selected table row", Screen::MainWindow, ObjectName::ContactView, "selected row");
        row("table header", Screen::MainWindow, ObjectName::ContactView, "header");
        row("marquee", Screen::MainWindow, ObjectName::Marquee);
        row("Tools menu", Screen::MainWindow, ObjectName::ToolsMenu);
        row("Crea rubrica", Screen::Chooser, ObjectName::CreateButton);
        // A disabled button draws with the palette's disabled colours, and it is held to the same
        // ratio as the enabled ones.
        row("Apri rubrica, disabled without books", Screen::EmptyChooser, ObjectName::OpenButton);
        row("Rubriche presenti", Screen::Chooser, ObjectName::BookList);
        row("book in the list", Screen::Chooser, "Casa.pab");
        row("trash option", Screen::Chooser, ObjectName::HideTrashButton);
        row("name box", Screen::PasswordPanel, ObjectName::BookNameBox);
        row("repeat box", Screen::PasswordPanel, ObjectName::RepeatPasswordBox);
        row("Mask password", Screen::PasswordPanel, ObjectName::MaskPasswordBox);
        row("OK", Screen::PasswordPanel, ObjectName::OkButton);
        row("Abort", Screen::PasswordPanel, ObjectName::AbortButton);
        row("main field", Screen::RecordEditor, ObjectName::MainFields[0]);
        row("main field's caption", Screen::RecordEditor, labelOf(ObjectName::MainFields[0]));
        row("extra field", Screen::RecordEditor, ObjectName::ExtraFields[0]);
        row("extra field's caption", Screen::RecordEditor, labelOf(ObjectName::ExtraFields[0]));
        row("Didascalia", Screen::RecordEditor, labelOf(ObjectName::CaptionBox));
        row("record counter", Screen::RecordEditor, ObjectName::CounterLabel);
        row("group selector", Screen::RecordEditor, ObjectName::GroupSelector);
        row("Nuovo valore", Screen::GroupPanel, labelOf(ObjectName::GroupNameBox));
        row("help heading", Screen::HelpPage, ObjectName::HelpPage, "heading");
        row("help link", Screen::HelpPage, ObjectName::HelpPage, "link");
        row("sync choice", Screen::SyncSettings, "serverChoice");
        row("server address example", Screen::SyncSettings, "addressEdit");
        row("server user", Screen::SyncSettings, "userEdit");
        row("no keyring", Screen::SyncSettings, "keyringNote");
        row("Sincronizza", Screen::SyncSettings, "syncButton");
    }
    void everyTextStandsOutFromItsBackground()
    {
        QFETCH(Screen, screen);
        QFETCH(QString, control);
        QFETCH(QString, part);
        QWidget* window = Show(screen);
        QVERIFY(QTest::qWaitForWindowExposed(window, EventGuardMs));
        // The window has to be exposed before its pixels are taken. A control that is not found
        // and one that never gets its room both come back as a null image, reported under the
        // control's name.
        const QImage shot = TextPixels(window, control, part);
        QVERIFY2(!shot.isNull(), qPrintable(control));
        const Measured m = Measure(shot);
        const QString figures = QStringLiteral("%1 on %2: %3:1")
                                    .arg(m.text.name(), m.background.name())
                                    .arg(m.ratio, 0, 'f', 2);
        qInfo("%s", qPrintable(figures));
        // 4.5 is the least contrast that the web accessibility guidelines accept at level AA for
        // text of normal size. The figures read like "#000000 on #ffffff: 21.00:1" and are logged
        // for passing rows too.
        QVERIFY2(m.ratio >= 4.5, qPrintable(figures));
    }
};

QTEST_MAIN(ContrastTest)
#include "contrast_test.moc"
