/*
 * Opens the help page with the main window's button and checks that it comes to the front, what it
 * contains, its colour, its reloading and its link. The press is part of init, so every test
 * starts with the page loaded and shown. The helpers walk the parsed QTextDocument and not the
 * HTML source, so they see what Qt made of the page.
 */
#include "window_fixture.h"

#include "find_control.h"

#include "open_outcomes.h"
#include "ui/dialog/help_page.h"

#include <QImage>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// The defaulted comparison is what lets QCOMPARE compare whole lists of headings, order included.
struct Heading {
    int level;
    QString text;
    bool centred;
    bool operator==(const Heading&) const = default;
};

QList<Heading> Headings(const QTextDocument& page)
{
    QList<Heading> headings;
    for (QTextBlock b = page.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        // Qt gives blocks that are no heading the level 0.
        if (f.headingLevel() > 0)
            headings.append({ f.headingLevel(), b.text(), f.alignment().testFlag(Qt::AlignHCenter) });
    }
    return headings;
}

// Where the page's one link sits in the browser's viewport.
QPoint LinkPosition(HelpPage& page)
{
    QTextDocument* doc = page.document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().isAnchor())
                continue;
            QTextCursor c(doc);
            // One character into the link, so that the cursor's rectangle lies between its first
            // two letters and a click on its centre hits the link and not its edge.
            c.setPosition(it.fragment().position() + 1);
            return page.cursorRect(c).center();
        }
    }
    // A null point means that no link was found; the caller checks for it before clicking.
    return {};
}

} // namespace

class HelpPageTest : public QObject, public WindowTest {
    Q_OBJECT

private:
    HelpPage& Page() { return *Find<HelpPage>(W().Dialog(), ObjectName::HelpPage); }
    void PressHelp() { W().Press(Find<QToolButton>(W().Main(), ObjectName::HelpButton)); }

private slots:
    void init()
    {
        NewDirectory();
        Start();
        // Hidden before the press, so that only the help button can have made the dialog visible.
        W().Dialog().hide();
        PressHelp();
    }
    void cleanup() { Stop(); }

    void helpShowsTheDialogWithThePageInFront()
    {
        QVERIFY(W().Dialog().isVisible());
        QCOMPARE(W().Dialog().ShownPanel(), &Page());
        QVERIFY(Page().toPlainText().startsWith(QStringLiteral("Quibro - Rubrica")));
    }

    // The last section stands after the closing tags and is shown all the same.
    void headingsInOrder()
    {
        const QList<Heading> expected = {
            { 3, "Quibro - Rubrica", false },
            { 4, "Visualizzazione completa del record", true },
            { 4, "Eliminazione record", true },
            { 4, "Ricerca record", true },
            { 4, "Password", true },
            { 4, "Importazione / esportazione record:", true },
            { 4, "vCard, CSV e sincronizzazione", true },
            { 4, "Invio e-mail", true },
        };
        QCOMPARE(Headings(*Page().document()), expected);
    }

    void backgroundIsGreen()
    {
        Page().resize(400, 300);
        const QImage shot = Page().viewport()->grab().toImage();
        // Both points lie close to a corner, clear of the text, so the colour read is the
        // background's.
        QCOMPARE(shot.pixelColor(shot.width() - 3, shot.height() - 3), QColor(0x99, 0xcc, 0x66));
        QCOMPARE(shot.pixelColor(2, 2), QColor(0x99, 0xcc, 0x66));
    }

    // A second press loads the page afresh: the same page, from its top, in front again.
    void helpTwiceReloadsTheSamePage()
    {
        const QString first = Page().toHtml();
        // Made small enough for the page to overflow; otherwise the scroll bar has no range and
        // its value of 0 at the end would prove nothing.
        Page().resize(300, 200);
        Page().verticalScrollBar()->setValue(Page().verticalScrollBar()->maximum());
        QVERIFY(Page().verticalScrollBar()->value() > 0);
        W().ShowChooser();
        QCOMPARE(W().Dialog().ShownPanel(), Find<QWidget>(W().Dialog(), ObjectName::ChooserPanel));

        PressHelp();
        QCOMPARE(W().Dialog().ShownPanel(), &Page());
        QCOMPARE(Page().toHtml(), first);
        QCOMPARE(Page().verticalScrollBar()->value(), 0);
    }

    void linkOpensInTheDesktopsBrowser_data() { AddOpenOutcomeRows(); }

    void linkOpensInTheDesktopsBrowser()
    {
        QFETCH(bool, opens);
        QFETCH(QStringList, messages);
        // Kept to show that the click leaves the page as it is, where a text browser left to
        // itself would try to load the link's target in its place.
        const QString page = Page().toHtml();
        // Set before the click, since it decides whether the opening succeeds. The address is
        // recorded in both cases; only the messages differ.
        W().desktop.result = opens;
        const QPoint link = LinkPosition(Page());
        QVERIFY(!link.isNull());
        QTest::mouseClick(Page().viewport(), Qt::LeftButton, {}, link);
        QCOMPARE(W().desktop.openedUrls, QStringList { "https://example.org/" });
        QCOMPARE(W().prompts.Messages, messages);
        QCOMPARE(Page().toHtml(), page);
    }
};

QTEST_MAIN(HelpPageTest)
#include "help_page_test.moc"
