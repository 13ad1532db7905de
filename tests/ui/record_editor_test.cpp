/*
 * Drives the contact editor through the program's windows and checks what reaches its boxes, the
 * table in the main window and the book file on disk. A typical test writes Casa.pab, opens it
 * through the chooser, opens a contact or a new one, types as a user would, and then saves or
 * cancels. The editor holds its target from opening to saving, so some tests change the table or
 * the open book in between and check that the save finds the right record or writes nothing.
 */
#include "window_fixture.h"

#include "find_control.h"

#include "panel_fixture.h"
#include "table/contact_table.h"
#include "ui/dialog/panel_controls.h"
#include "ui/dialog/record_editor.h"
#include "ui/widgets/screen_text.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include <filesystem>
#include <map>

namespace {

// Records 1 to 11; record 5 carries renamed captions and extra texts, record 7 is in the trash.
std::vector<Contact> ElevenContacts()
{
    std::vector<Contact> contacts;
    // Record i sits at index i - 1 and gets group i % 7, so record 3 is in group 3 and record 8 in
    // group 1.
    for (int i = 1; i <= 11; ++i)
        contacts.push_back({ i % 7, "Cognome" + std::to_string(i), "Nome" + std::to_string(i) });
    contacts[4] = { 3, "Societ\xE0", "Bruno", "06 555", "333 9", "06 556", "bruno@example.org",
        "Ufficio|Casa|Fax 2|Cellulare 2|Mail2|Note", "06 1|06 2|||b@example.org|cara \xE8 la nota|" };
    contacts[6].group = TrashGroup;
    return contacts;
}

// The captions the form shows when no contact has been opened before.
const QStringList DefaultCaptions = { "Telefono 2", "Telefono 3", "Fax 2", "Cellulare 2", "Mail2", "Note" };

} // namespace

class RecordEditorTest : public QObject, public WindowTest {
    Q_OBJECT

private:
    DialogWindow& Dialog() { return W().Dialog(); }
    RecordEditor& Editor() { return *Find<RecordEditor>(Dialog(), ObjectName::RecordEditor); }
    // Searched for in the whole dialog and not in the editor, so that tests can check which of its
    // widgets is the parent.
    QComboBox* Selector() { return Find<QComboBox>(Dialog(), ObjectName::GroupSelector); }
    ContactTable& Table() { return W().program.Table; }
    BookState& State() { return W().program.State; }
    QTableView* Lv() { return Find<QTableView>(W().Main(), ObjectName::ContactView); }

    void StartWith(const std::vector<Contact>& contacts, const char* trash = ObjectName::HideTrashButton)
    {
        WriteBook("Casa.pab", contacts);
        Start();
        // The trash choice comes before the book is opened, so that the table is filled by it.
        // With the trash hidden, the eleven contacts give ten rows, as record 7 is left out.
        Find<QRadioButton>(Dialog(), trash)->click();
        QVERIFY(W().ChooseBook("Casa.pab"));
        W().OpenChosen();
        QVERIFY(!State().BookFileName.empty());
        W().Activate(&W().Main());
    }

    // Gives the row where the surname stands now, which a sort or a hidden contact can change, or
    // -1 if it is not in the table. The whole text has to match, so "Cognome1" does not find
    // "Cognome10". BookText turns the surname into the bytes that the table holds.
    int RowOf(const QString& surname)
    {
        for (int i = 0; i < Table().Count(); ++i)
            if (Table().Row(i).Caption == BookText(surname))
                return i;
        return -1;
    }

    // The surname has to be in the table, since a row of -1 has no cell to click.
    void ClickRow(const QString& surname)
    {
        const QRect cell = Lv()->visualRect(Lv()->model()->index(RowOf(surname), 1));
        QTest::mouseClick(Lv()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // A double click on the row, as the user opens a contact.
    void EditContact(const QString& surname)
    {
        ClickRow(surname);
        const QRect cell = Lv()->visualRect(Lv()->model()->index(RowOf(surname), 1));
        QTest::mouseDClick(Lv()->viewport(), Qt::LeftButton, {}, cell.center());
        W().Activate(&Dialog());
    }

    void NewContact()
    {
        W().Press(Find<QToolButton>(W().Main(), ObjectName::NewContactButton));
        W().Activate(&Dialog());
    }

    void ChooseGroup(int i)
    {
        ChooseEntry(Selector(), i);
        // A failed check here ends this helper and marks the test as failed, but the calling test
        // runs on.
        QCOMPARE(Selector()->currentIndex(), i);
    }

    // Renames the caption of extra field i through the caption box and its button.
    void RenameCaption(int i, const QString& caption)
    {
        // The focus has to come first, because it makes field i the one that the caption box and
        // its button work on. Without it the new caption would go to the field that had the focus
        // before.
        Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[static_cast<std::size_t>(i)])
            ->setFocus(Qt::MouseFocusReason);
        Retype(Find<LabelledEdit>(Editor(), ObjectName::CaptionBox), caption);
        QTest::mouseClick(Find<QToolButton>(Editor(), ObjectName::ApplyCaptionButton), Qt::LeftButton);
    }

    // Presses the button and checks nothing, as a save may also be refused. Callers look at the
    // messages, at the window and at the file.
    void Save() { W().Press(Find<QPushButton>(Editor(), ObjectName::SaveButton)); }

    QStringList Captions()
    {
        QStringList captions;
        for (const char* box : ObjectName::ExtraFields)
            captions << Find<LabelledEdit>(Editor(), box)->Caption();
        return captions;
    }

    QStringList ExtraTexts()
    {
        QStringList texts;
        for (const char* box : ObjectName::ExtraFields)
            texts << Find<LabelledEdit>(Editor(), box)->text();
        return texts;
    }

    // Reopens the book as it is now on disk and shows the contact again.
    void ReopenAndEdit(const QString& surname)
    {
        W().ShowChooser();
        W().OpenChosen();
        W().Activate(&W().Main());
        EditContact(surname);
    }

private slots:
    void init() { NewDirectory(); }
    void cleanup() { Stop(); }

    void openingNeedsABook_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("new contact") << ObjectName::NewContactButton;
        QTest::newRow("details") << ObjectName::DetailsAction;
    }

    void openingNeedsABook()
    {
        QFETCH(QString, how);
        Start();
        // The row gives the name of a control, and that name decides between pressing the button
        // and triggering the action.
        if (how == QLatin1String(ObjectName::NewContactButton))
            W().Press(Find<QToolButton>(W().Main(), ObjectName::NewContactButton));
        else
            W().Trigger(ObjectName::DetailsAction);
        QCOMPARE(W().prompts.Messages, QStringList { "Nessuna rubrica attiva. Aprire o creare rubrica" });
        QCOMPARE(Dialog().ShownPanel(), Find<QWidget>(Dialog(), ObjectName::ChooserPanel));
        // Without a book the editor must not take a target, or a later save would have something
        // to write to.
        QCOMPARE(Editor().EditTarget(), RecordEditor::Target::None);
    }

    void detailsWithoutSelectionLeavesTheChooserInFront()
    {
        StartWith(ElevenContacts());
        // The chooser is brought up on purpose: the command fails for lack of a selected contact
        // and must not have switched the panel by then.
        W().ShowChooser();
        W().Trigger(ObjectName::DetailsAction);
        QCOMPARE(W().prompts.Messages, QStringList { "Selezionare il record !!" });
        QVERIFY(Dialog().isVisible());
        QCOMPARE(Dialog().ShownPanel(), Find<QWidget>(Dialog(), ObjectName::ChooserPanel));
        QCOMPARE(Selector()->parentWidget(), &Editor());
    }

    void counter_data()
    {
        QTest::addColumn<QString>("surname"); // empty: a new contact
        QTest::addColumn<QString>("counter");
        // The book has 11 records with the trashed one, though ten rows are shown. The counter
        // goes by the records, so a new contact is number 12 of 12.
        QTest::newRow("new contact") << ""
                                     << "12/12";
        QTest::newRow("record 5") << "Societ\u00E0"
                                  << "5/11";
        QTest::newRow("record 1") << "Cognome1"
                                  << "1/11";
    }

    void counter()
    {
        QFETCH(QString, surname);
        QFETCH(QString, counter);
        StartWith(ElevenContacts());
        // Until a contact is opened the label holds just the letter n.
        QCOMPARE(Find<QLabel>(Editor(), ObjectName::CounterLabel)->text(), QStringLiteral("n"));
        if (surname.isEmpty())
            NewContact();
        else
            EditContact(surname);
        QCOMPARE(Find<QLabel>(Editor(), ObjectName::CounterLabel)->text(), counter);
        QCOMPARE(Dialog().ShownPanel(), &Editor());
        QVERIFY(Dialog().isVisible());
        // The surname box has the focus, so the user can type at once.
        QCOMPARE(QApplication::focusWidget(), Find<LabelledEdit>(Editor(), ObjectName::MainFields[0]));
        QCOMPARE(Selector()->parentWidget(), &Editor());
    }

    // A text longer than its box shows its start: the box is scrolled to the left.
    void longTextsOpenAtTheirStart()
    {
        const std::string mail = "giovanna.bartolomei.ferraris@esempio.org";
        // The five bars in front put this note in the sixth extra field, and its own bar closes
        // that field.
        const std::string note = std::string(120, 'n') + "|";
        StartWith({ { 0, "Bartolomei", "Giovanna", "", "", "", mail, "||||||", "|||||" + note } });
        EditContact("Bartolomei");
        for (LabelledEdit* box : { Find<LabelledEdit>(Editor(), ObjectName::MainFields[5]),
                 Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[5]) }) {
            // Makes sure that the text really is wider than the box. A text that fitted would show
            // its start in any case and the checks below would prove nothing.
            QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) > box->width(),
                qPrintable(box->objectName()));
            QCOMPARE(box->cursorPosition(), 0);
            // The cursor, before the first letter, is at the box's left edge.
            QVERIFY2(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 8,
                qPrintable(box->objectName()));
        }
    }

    void newContactIsAppended()
    {
        StartWith(ElevenContacts());
        // Left over from a contact shown before: the texts go, the captions stay.
        EditContact(QString::fromUtf8("Societ\u00E0"));
        // Cancelling leaves the captions of record 5 in the form, which are the ones expected
        // below.
        W().Press(Find<QPushButton>(Editor(), ObjectName::CancelButton));
        NewContact();
        // The group does not carry over from the contact shown before, which was in group 3: a new
        // one starts in group 0.
        QCOMPARE(Selector()->currentIndex(), 0);
        for (const char* box : ObjectName::MainFields)
            QCOMPARE(Find<LabelledEdit>(Editor(), box)->text(), QString());
        QCOMPARE(ExtraTexts(), QStringList(6, QString()));
        QCOMPARE(Captions(), (QStringList { "Ufficio", "Casa", "Fax 2", "Cellulare 2", "Mail2", "Note" }));

        Retype(Find<LabelledEdit>(Editor(), ObjectName::MainFields[0]), QString::fromUtf8("Perù"));
        W().Type(Find<LabelledEdit>(Editor(), ObjectName::MainFields[1]), "Ada");
        W().Type(Find<LabelledEdit>(Editor(), ObjectName::MainFields[2]), "06 777");
        W().Type(Find<LabelledEdit>(Editor(), ObjectName::MainFields[5]), "ada@example.org");
        W().Type(Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[4]), "ada2@example.org");
        ChooseGroup(4);
        Save();

        QVERIFY(!Dialog().isVisible());
        QVERIFY(W().prompts.Messages.isEmpty());
        QCOMPARE(Table().Count(), 11); // ten shown, the trash hidden, one new
        const ContactRow& row = Table().Row(Table().Count() - 1);
        // The table holds Windows-1252 text, in which the last letter is the single byte F9.
        QCOMPARE(row.Caption, std::string("Per\xF9"));
        QCOMPARE(row.SubItems[0], std::string("Ada"));
        QCOMPARE(row.SubItems[1], std::string("06 777"));
        QCOMPARE(row.Picture, 4);
        // The number follows the eleven records in the file, not the ten rows shown, so the row at
        // index 10 is record 12.
        QCOMPARE(row.RecordNo, std::uint16_t(12));
        QCOMPARE(State().NextRecordNo, std::uint16_t(13));
        const BookRecord stored = FileRecord("Casa.pab", 12);
        QCOMPARE(stored.Group, std::int8_t(4));
        QCOMPARE(stored.Surname.Str(), std::string("Per\xF9"));
        QCOMPARE(stored.Mail.Str(), std::string("ada@example.org"));
        // Each stored part ends with a bar, the last one too.
        QCOMPARE(stored.PackedCaptions.Str(), std::string("Ufficio|Casa|Fax 2|Cellulare 2|Mail2|Note|"));
        // Four bars close the empty fields 1 to 4, the address is field 5, and the last bar closes
        // the empty field 6.
        QCOMPARE(stored.PackedValues.Str(), std::string("||||ada2@example.org||"));
        QCOMPARE(Editor().EditTarget(), RecordEditor::Target::None);
    }

    void theFormCaptionsAreStoredAsShown()
    {
        // The book is empty, so the contact saved below becomes record 1.
        StartWith({});
        NewContact();
        QCOMPARE(Captions(), DefaultCaptions);
        W().Type(Find<LabelledEdit>(Editor(), ObjectName::MainFields[0]), "Solo");
        Save();
        const BookRecord stored = FileRecord("Casa.pab", 1);
        QCOMPARE(
            stored.PackedCaptions.Str(), std::string("Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|"));
        // The six captions have 45 characters, and with a bar after each that makes 51.
        QCOMPARE(stored.PackedCaptions.Length, std::uint8_t(51));
        // Six empty fields still store their six bars, so reading them back finds six parts.
        QCOMPARE(stored.PackedValues.Str(), std::string("||||||"));
    }

    void mainFieldsAreCutToTheirStoredWidth_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("typedLength");
        QTest::addColumn<int>("shownLength");
        QTest::addColumn<int>("storedLength");
        // Two limits apply in turn. Of 25 letters typed the box keeps 20, and the file keeps the
        // first 12 of those.
        QTest::newRow("surname") << 0 << 25 << 20 << 12;
        QTest::newRow("first name") << 1 << 25 << 20 << 12;
        QTest::newRow("mail") << 5 << 70 << 60 << 40;
    }

    void mainFieldsAreCutToTheirStoredWidth()
    {
        QFETCH(int, field);
        QFETCH(int, typedLength);
        QFETCH(int, shownLength);
        QFETCH(int, storedLength);
        StartWith({});
        NewContact();
        QString typed;
        for (int i = 0; i < typedLength; ++i)
            typed += QChar(u'a' + i % 26);
        LabelledEdit* box
            = Find<LabelledEdit>(Editor(), ObjectName::MainFields[static_cast<std::size_t>(field)]);
        // A contact without a surname is not saved, so one is typed when another field is under
        // test.
        if (field != 0)
            W().Type(Find<LabelledEdit>(Editor(), ObjectName::MainFields[0]), "X");
        W().Type(box, typed);
        QCOMPARE(box->text(), typed.left(shownLength));
        QVERIFY(W().prompts.Messages.isEmpty());
        Save();
        // A name or mail address is shortened in the file without a message, unlike the numbers
        // tested further down.
        QVERIFY(W().prompts.Messages.isEmpty());
        const BookRecord stored = FileRecord("Casa.pab", 1);
        // Listed in the order of MainFields, so that the same index picks the box and its stored
        // field.
        const std::string fields[] = { stored.Surname.Str(), stored.FirstName.Str(), stored.Phone.Str(),
            stored.Mobile.Str(), stored.Fax.Str(), stored.Mail.Str() };
        QCOMPARE(fields[field], BookText(typed.left(storedLength)));
    }

    // A number box takes the whole typing; the save writes it in a shorter form of the same
    // number, saying so, or is refused when none fits.
    void aTypedNumberIsFittedOnSave_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: nothing saved
        QTest::addColumn<QString>("message");
        // The mobile field takes 12 characters. Without spaces the number still has 13, so +39 is
        // dropped as well and 10 are left.
        QTest::newRow("Italian mobile") << 3 << "+39 347 987 6543"
                                        << "3479876543"
                                        << QString::fromUtf8("Numeri scritti in forma più corta: "
                                                             "\"Cellulare\": 3479876543");
        // The telephone field takes 15 characters. The 16 typed become 13 without spaces, which
        // fits, so +39 stays.
        QTest::newRow("landline with spaces")
            << 2 << "+39 06 1234 5678"
            << "+390612345678"
            << QString::fromUtf8("Numeri scritti in forma più corta: \"Telefono\": +390612345678");
        // These 11 characters fit as typed, so the space stays and no message is due.
        QTest::newRow("a mobile that fits") << 3 << "347 9876543"
                                            << "347 9876543" << QString();
        // Without spaces 16 characters remain, one more than the field takes, and a foreign prefix
        // is not dropped.
        QTest::newRow("foreign, too long in any form")
            << 4 << "+44 7911 123 456 789" << QString()
            << QString::fromUtf8("Il numero del campo \"Fax\" non ci sta nei suoi 15 caratteri, nemmeno "
                                 "senza spazi né +39: contatto non salvato.");
    }

    void aTypedNumberIsFittedOnSave()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        StartWith({});
        NewContact();
        W().Type(Find<LabelledEdit>(Editor(), ObjectName::MainFields[0]), "X");
        LabelledEdit* box
            = Find<LabelledEdit>(Editor(), ObjectName::MainFields[static_cast<std::size_t>(field)]);
        W().Type(box, typed);
        // The box takes the full typing, even past the stored width, and says nothing before the
        // save.
        QCOMPARE(box->text(), typed);
        QVERIFY(W().prompts.Messages.isEmpty());
        Save();
        QCOMPARE(W().prompts.Messages, message.isEmpty() ? QStringList() : QStringList { message });
        if (stored.isEmpty()) {
            // After a refusal the typing is still there and the editor stays open, so the user can
            // correct the number.
            QCOMPARE(box->text(), typed);
            QVERIFY(Dialog().isVisible());
            QCOMPARE(Dialog().ShownPanel(), &Editor());
            return;
        }
        const BookRecord record = FileRecord("Casa.pab", 1);
        const std::string numbers[] = { record.Phone.Str(), record.Mobile.Str(), record.Fax.Str() };
        // The list starts at the telephone, which is main field 2, hence the shift by 2.
        QCOMPARE(numbers[field - 2], BookText(stored));
    }

    void anExistingContactMakesTheRoundTrip()
    {
        StartWith(ElevenContacts());
        EditContact(QString::fromUtf8("Societ\u00E0"));
        QCOMPARE(Selector()->currentIndex(), 3);
        QCOMPARE(Find<LabelledEdit>(Editor(), ObjectName::MainFields[0])->text(),
            QString::fromUtf8("Societ\u00E0"));
        QCOMPARE(Find<LabelledEdit>(Editor(), ObjectName::MainFields[3])->text(), QStringLiteral("333 9"));
        QCOMPARE(Find<LabelledEdit>(Editor(), ObjectName::MainFields[4])->text(), QStringLiteral("06 556"));
        QCOMPARE(Captions(), (QStringList { "Ufficio", "Casa", "Fax 2", "Cellulare 2", "Mail2", "Note" }));
        QCOMPARE(ExtraTexts(),
            (QStringList { "06 1", "06 2", "", "", "b@example.org", QString::fromUtf8("cara è la nota") }));
        // A caption comes from the book: shown as it is, never as markup.
        for (const char* box : ObjectName::ExtraFields)
            QCOMPARE(
                Find<QLabel>(Editor(), (std::string(box) + ObjectName::LabelSuffix).c_str())->textFormat(),
                Qt::PlainText);

        // The caption box follows the extra field that has the focus.
        Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[1])->setFocus(Qt::TabFocusReason);
        // The focus alone moves the caption box to the second extra field; nothing is clicked or
        // typed for it.
        QCOMPARE(Editor().CaptionIndex(), 1);
        QCOMPARE(Find<LabelledEdit>(Editor(), ObjectName::CaptionBox)->text(), QStringLiteral("Casa"));
        // The euro sign tests a character outside Latin-1. Windows-1252 has it as byte 80, which
        // is what the file is checked for below.
        RenameCaption(2, QString::fromUtf8("Fax ufficio €"));
        QCOMPARE(Editor().CaptionIndex(), 2);
        Retype(Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[2]), "06 3");
        Retype(Find<LabelledEdit>(Editor(), ObjectName::MainFields[1]), "Bruna");
        ChooseGroup(6);
        Save();

        QVERIFY(W().prompts.Messages.isEmpty());
        const ContactRow& row = Table().Row(RowOf(QString::fromUtf8("Societ\u00E0")));
        QCOMPARE(row.SubItems[0], std::string("Bruna"));
        QCOMPARE(row.Picture, 6);
        // An edit keeps the record's number, and the next free number stays at 12, so the contact
        // was replaced and not appended.
        QCOMPARE(row.RecordNo, std::uint16_t(5));
        QCOMPARE(State().NextRecordNo, std::uint16_t(12));
        const BookRecord stored = FileRecord("Casa.pab", 5);
        QCOMPARE(stored.Group, std::int8_t(6));
        QCOMPARE(stored.FirstName.Str(), std::string("Bruna"));
        QCOMPARE(stored.PackedCaptions.Str(),
            std::string("Ufficio|Casa|Fax ufficio \x80|Cellulare 2|Mail2|Note|"));
        QCOMPARE(stored.PackedValues.Str(), std::string("06 1|06 2|06 3||b@example.org|cara \xE8 la nota|"));
        // The record just before the edited one is looked at too, as a write at a wrong offset
        // would spoil a neighbour.
        QCOMPARE(FileRecord("Casa.pab", 4).Surname.Str(), std::string("Cognome4"));

        ReopenAndEdit(QString::fromUtf8("Societ\u00E0"));
        QCOMPARE(Find<LabelledEdit>(Editor(), ObjectName::MainFields[1])->text(), QStringLiteral("Bruna"));
        QCOMPARE(Selector()->currentIndex(), 6);
        // The caption has come back from the byte 80 in the file to the euro sign on the screen.
        QCOMPARE(Captions()[2], QString::fromUtf8("Fax ufficio €"));
        QCOMPARE(ExtraTexts()[2], QStringLiteral("06 3"));
        // Opening does not reset the caption box.
        QCOMPARE(Editor().CaptionIndex(), 2);
        QCOMPARE(
            Find<LabelledEdit>(Editor(), ObjectName::CaptionBox)->text(), QString::fromUtf8("Fax ufficio €"));
    }

    void emptyPackedFieldsOpenWithEmptyCaptions()
    {
        StartWith(ElevenContacts());
        EditContact("Cognome2");
        // Record 2 was written without captions. They show as empty, and the form's own captions
        // do not fill in for them.
        QCOMPARE(Captions(), QStringList(6, QString()));
        QCOMPARE(ExtraTexts(), QStringList(6, QString()));
    }

    void captionsOverEightyWarnAndComeBackCut()
    {
        StartWith(ElevenContacts());
        EditContact("Cognome2");
        const QString caption = QStringLiteral("Didascalia lunghissima %1"); // 24 characters
        for (int i = 0; i < 4; ++i)
            RenameCaption(i, caption.arg(i));
        Save();
        // This is a warning and not a refusal: the contact is saved and the window closes.
        QCOMPARE(W().prompts.Messages, QStringList { "Didascalie troppo lunghe - max 75 caratteri totali" });
        QVERIFY(!Dialog().isVisible());
        // Four captions of 24 with their bars and two empty ones make 102; 80 are kept.
        QString packed;
        for (int i = 0; i < 4; ++i)
            packed += caption.arg(i) + '|';
        // What the file keeps is the start of the packed text, cut at 80 characters without regard
        // to the bars.
        QCOMPARE(FileRecord("Casa.pab", 2).PackedCaptions.Str(), BookText(packed.left(80)));

        ReopenAndEdit("Cognome2");
        // Three captions with their bars take 75 of the 80 characters, which leaves five for the
        // fourth. The last two were cut off together with their bars and read back as empty.
        QCOMPARE(
            Captions(), (QStringList { caption.arg(0), caption.arg(1), caption.arg(2), "Didas", "", "" }));
    }

    // A "|" would split an extra field or caption in two when stored, pushing the last one out.
    void aBarCannotBeTypedIntoAnExtraFieldOrCaption()
    {
        StartWith(ElevenContacts());
        EditContact(QString::fromUtf8("Societ\u00E0"));
        // Typed key by key, the bar alone is dropped and the letters after it still go in.
        Retype(Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[0]), "06 1|nuovo");
        QCOMPARE(
            Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[0])->text(), QStringLiteral("06 1nuovo"));
        // The caption box drops the bar in the same way, and the button then applies
        // "CasaUfficio".
        RenameCaption(1, "Casa|Ufficio");
        Save();
        ReopenAndEdit(QString::fromUtf8("Societ\u00E0"));
        // The other five values are still in their places, so no extra part was stored.
        QCOMPARE(ExtraTexts(),
            (QStringList {
                "06 1nuovo", "06 2", "", "", "b@example.org", QString::fromUtf8("cara \u00E8 la nota") }));
        QCOMPARE(Captions().at(1), QStringLiteral("CasaUfficio"));
    }

    // A pasted number too long for its box is never cut: it is refused whole, and the message
    // shows the shorter form that fits.
    void aNumberPastItsFieldIsRefusedWhole_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("message");
        // Without spaces the number has 13 characters, one too many for this field, so the form
        // offered is the one without +39.
        QTest::newRow("Italian mobile")
            << 3 << "+39 347 987 6543"
            << QString::fromUtf8("Il campo \"Cellulare\" tiene 12 caratteri: numero non "
                                 "inserito.\nLa forma nazionale, senza +39, ci sta: "
                                 "3479876543");
        // Here taking out the spaces is enough, 13 characters in a field of 15, and the offered
        // form keeps +39.
        QTest::newRow("landline with spaces")
            << 2 << "+39 06 1234 5678"
            << QString::fromUtf8(
                   "Il campo \"Telefono\" tiene 15 caratteri: numero non inserito.\nSenza spazi né "
                   "segni ci sta: +390612345678");
        // No form fits, so the message gives the limit and offers nothing.
        QTest::newRow("foreign, too long in any form")
            << 4 << "+44 7911 123 456 789"
            << QString::fromUtf8("Il campo \"Fax\" tiene 15 caratteri: numero non inserito.");
    }

    void aNumberPastItsFieldIsRefusedWhole()
    {
        QFETCH(int, field);
        QFETCH(QString, pasted);
        QFETCH(QString, message);
        StartWith({});
        NewContact();
        LabelledEdit* box = Find<LabelledEdit>(Editor(), ObjectName::MainFields[field]);
        QGuiApplication::clipboard()->setText(pasted);
        box->paste();
        // The same numbers can be typed in full and are fitted on saving, but a paste is turned
        // down at once and leaves the box empty.
        QCOMPARE(box->text(), QString());
        QCOMPARE(W().prompts.Messages, QStringList { message });
    }

    void theSurnameIsRequired()
    {
        StartWith(ElevenContacts());
        // The bytes of the whole book are kept, so that a write to another record would be noticed
        // too.
        const std::string before = FileBytes("Casa.pab");
        EditContact("Cognome3");
        Retype(Find<LabelledEdit>(Editor(), ObjectName::MainFields[0]), "");
        Save();
        QCOMPARE(
            W().prompts.Messages, QStringList { QString::fromUtf8("Il cognome è un campo obbligatorio") });
        QVERIFY(Dialog().isVisible());
        // The refusal leaves the editor in front with the contact still open in it.
        QCOMPARE(Dialog().ShownPanel(), &Editor());
        QCOMPARE(FileBytes("Casa.pab"), before);
        // The contact is still the target once the surname is back.
        W().Type(Find<LabelledEdit>(Editor(), ObjectName::MainFields[0]), "Cognome3b");
        Save();
        // The second save goes to record 3, so the refused one did not clear the target.
        QCOMPARE(FileRecord("Casa.pab", 3).Surname.Str(), std::string("Cognome3b"));
    }

    void extraTextsThatDoNotFit_data()
    {
        QTest::addColumn<int>("noteLength");
        QTest::addColumn<bool>("saved");
        // The other five fields are empty: the note and six bars.
        QTest::newRow("255 packed characters") << 249 << true;
        // One letter more than the row above: 250 and the six bars make 256, which is refused.
        QTest::newRow("256 packed characters") << 250 << false;
    }

    void extraTextsThatDoNotFit()
    {
        QFETCH(int, noteLength);
        QFETCH(bool, saved);
        StartWith(ElevenContacts());
        const std::string before = FileBytes("Casa.pab");
        EditContact("Cognome3");
        Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[5])->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(
            Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[5]), QString(noteLength, QChar(u'n')));
        // The box takes the text in both rows, so the limit comes into play at the save and not
        // while typing.
        QCOMPARE(Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[5])->text().size(), noteLength);
        Save();
        if (saved) {
            QVERIFY(W().prompts.Messages.isEmpty());
            QVERIFY(!Dialog().isVisible());
            QCOMPARE(FileRecord("Casa.pab", 3).PackedValues.Str(), "|||||" + std::string(249, 'n') + "|");
            return;
        }
        QCOMPARE(W().prompts.Messages,
            QStringList { "Dati troppo lunghi - max 250 caratteri nelle righe azzurre" });
        QVERIFY(Dialog().isVisible());
        QCOMPARE(Dialog().ShownPanel(), &Editor());
        // The refused text is still whole in the box, ready to be shortened.
        QCOMPARE(Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[5])->text().size(), noteLength);
        QCOMPARE(FileBytes("Casa.pab"), before);
        // Shortened, the same contact is saved.
        QTest::keyClick(Find<LabelledEdit>(Editor(), ObjectName::ExtraFields[5]), Qt::Key_Backspace);
        Save();
        QVERIFY(!Dialog().isVisible());
        // One letter less makes 249 and six bars, the 255 characters of the row that saves.
        QCOMPARE(FileRecord("Casa.pab", 3).PackedValues.Str(), "|||||" + std::string(249, 'n') + "|");
    }

    void typedSelectorTextCountsAsGroupZero()
    {
        StartWith(ElevenContacts());
        EditContact(QString::fromUtf8("Societ\u00E0"));
        QCOMPARE(Selector()->currentIndex(), 3);
        Selector()->lineEdit()->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(Selector()->lineEdit(), "zz");
        // The changed text matches no entry of the list, so the selector has no current index any
        // more.
        QCOMPARE(Selector()->currentIndex(), -1);
        QCOMPARE(Selector()->currentText(), QStringLiteral("Gruppo 3    zz"));
        Save();
        // The index of -1 must not reach the file. Group 0 is stored, and not the group 3 that the
        // contact had before.
        QCOMPARE(FileRecord("Casa.pab", 5).Group, std::int8_t(0));
    }

    void enterSavesAndTabSkipsTheSaveButton()
    {
        StartWith(ElevenContacts());
        EditContact("Cognome3");
        Find<QPushButton>(Editor(), ObjectName::CancelButton)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Find<QPushButton>(Editor(), ObjectName::CancelButton), Qt::Key_Tab);
        // Starting from the cancel button, one Tab must not land on the save button.
        QVERIFY(QApplication::focusWidget() != Find<QPushButton>(Editor(), ObjectName::SaveButton));
        Retype(Find<LabelledEdit>(Editor(), ObjectName::MainFields[1]), "Invio");
        // Enter in a text box saves just as a press of the button does.
        QTest::keyClick(Find<LabelledEdit>(Editor(), ObjectName::MainFields[1]), Qt::Key_Return);
        QVERIFY(!Dialog().isVisible());
        QCOMPARE(FileRecord("Casa.pab", 3).FirstName.Str(), std::string("Invio"));
    }

    void cancelWritesNothing()
    {
        StartWith(ElevenContacts());
        const std::string before = FileBytes("Casa.pab");
        EditContact("Cognome3");
        Retype(Find<LabelledEdit>(Editor(), ObjectName::MainFields[1]), "Cambiato");
        W().Press(Find<QPushButton>(Editor(), ObjectName::CancelButton));
        QVERIFY(!Dialog().isVisible());
        QCOMPARE(Editor().EditTarget(), RecordEditor::Target::None);
        QCOMPARE(FileBytes("Casa.pab"), before);
        // The table shows the old name as well, so typing in the editor does not touch the row
        // before a save.
        QCOMPARE(Table().Row(RowOf("Cognome3")).SubItems[0], std::string("Nome3"));
        // A save with no target only hides the window.
        Dialog().ShowPanel(&Editor());
        // ShowPanel brings the editor back without giving it a target, and the cancel above has
        // cleared the old one.
        Save();
        QVERIFY(!Dialog().isVisible());
        QCOMPARE(FileBytes("Casa.pab"), before);
    }

    // What the main window does while the editor shows Cognome3 (record 3).
    void theEditorKeepsItsTarget_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("search") << "search";
        QTest::newRow("sort") << "sort";
        QTest::newRow("export") << "export";
        QTest::newRow("another row selected") << "select";
        QTest::newRow("trash while the trash is shown") << "trash";
    }

    void theEditorKeepsItsTarget()
    {
        QFETCH(QString, action);
        // With the trash shown, a trashed contact keeps its row, so the editor can still find its
        // target in the "trash" row.
        StartWith(ElevenContacts(), ObjectName::ShowTrashButton);
        EditContact("Cognome3");
        Retype(Find<LabelledEdit>(Editor(), ObjectName::MainFields[1]), "Salvato");

        W().Activate(&W().Main());
        if (action == QLatin1String("search")) {
            W().Type(Find<QLineEdit>(W().Main(), ObjectName::FindBox), "Cognome1");
            W().Press(Find<QToolButton>(W().Main(), ObjectName::FindButton));
            // The search marks the row it finds by changing its picture, so the picture no longer
            // stands for the group.
            QCOMPARE(Table().Row(RowOf("Cognome1")).Picture, FoundImage);
        } else if (action == QLatin1String("sort")) {
            // Clicks the header of the first column, five pixels in from its left edge, to sort
            // the table.
            QTest::mouseClick(Lv()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                QPoint(Lv()->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
            // Before the sort record 3 stands in row 2. The move matters, as a save that went by
            // the old row would hit another contact.
            QVERIFY(RowOf("Cognome3") != 2);
        } else if (action == QLatin1String("export")) {
            // The file name is set before the command runs, because the export asks for one.
            W().prompts.FileNames = { QStringLiteral("uscita.txt") };
            W().Trigger(ObjectName::ExportExchangeAction);
            QVERIFY(std::filesystem::exists("uscita.txt"));
        } else if (action == QLatin1String("select")) {
            // The selection moves to another contact, and the save must still go to the one in the
            // editor.
            ClickRow("Cognome9");
        } else {
            ClickRow("Cognome3");
            W().Trigger(ObjectName::TrashAction);
            QCOMPARE(Table().Row(RowOf("Cognome3")).Picture, TrashGroup);
        }
        // Taken after the action and not before it, since moving record 3 to the trash changes the
        // file as well.
        const std::string before = FileBytes("Casa.pab");

        Save();
        QCOMPARE(Table().Row(RowOf("Cognome3")).SubItems[0], std::string("Salvato"));
        // The row still carries number 3, wherever the action has left it in the table.
        QCOMPARE(Table().Row(RowOf("Cognome3")).RecordNo, std::uint16_t(3));
        QCOMPARE(FileRecord("Casa.pab", 3).FirstName.Str(), std::string("Salvato"));
        const std::string after = FileBytes("Casa.pab");
        // Only record 3 changed.
        QCOMPARE(after.substr(0, 3 * RecordSize), before.substr(0, 3 * RecordSize));
        // Record 3 takes up the bytes from 3 * RecordSize to 4 * RecordSize, as the space of one
        // record comes before record 1. The two comparisons cover what lies before and after it.
        QCOMPARE(after.substr(4 * RecordSize), before.substr(4 * RecordSize));
    }

    // While the editor is open, its contact leaves the table: the save writes nothing.
    void aTargetThatLeftTheTableWritesNothing_data()
    {
        QTest::addColumn<bool>("newContact");
        QTest::addColumn<QString>("action");
        // With the trash hidden the contact loses its row as soon as it is trashed.
        QTest::newRow("trashed while the trash is hidden") << false << "trash";
        // Record 3 is there again after the reopening, in the same place, and the editor must
        // still let go of it.
        QTest::newRow("the same book opened again") << false << "reopen";
        QTest::newRow("another book opened") << false << "other";
        QTest::newRow("a book created") << false << "create";
        QTest::newRow("new contact, another book opened") << true << "other";
        QTest::newRow("new contact, a book created") << true << "create";
    }

    void aTargetThatLeftTheTableWritesNothing()
    {
        QFETCH(bool, newContact);
        QFETCH(QString, action);
        // This book has three records so that it too has a record 3. A target kept as a bare
        // number would overwrite Altro3.
        WriteBook("Altro.pab", { { 1, "Altro1" }, { 1, "Altro2" }, { 1, "Altro3" } });
        StartWith(ElevenContacts());
        if (newContact) {
            NewContact();
            // A surname is typed so that the save cannot stop at the missing one, which would hide
            // what is tested here.
            W().Type(Find<LabelledEdit>(Editor(), ObjectName::MainFields[0]), "Nuovo");
        } else {
            EditContact("Cognome3");
            Retype(Find<LabelledEdit>(Editor(), ObjectName::MainFields[1]), "Perso");
        }

        W().Activate(&W().Main());
        if (action == QLatin1String("trash")) {
            ClickRow("Cognome3");
            W().Trigger(ObjectName::TrashAction);
            QCOMPARE(RowOf("Cognome3"), -1);
        } else if (action == QLatin1String("create")) {
            W().ShowChooser();
            W().Press(Find<QPushButton>(Dialog(), ObjectName::CreateButton));
            W().Type(Find<LimitedEdit>(Dialog(), ObjectName::BookNameBox), "Nuova");
            Find<LimitedEdit>(Dialog(), ObjectName::PasswordBox)->clear();
            Find<LimitedEdit>(Dialog(), ObjectName::RepeatPasswordBox)->clear();
            W().Press(Find<QPushButton>(Dialog(), ObjectName::OkButton));
            QCOMPARE(State().BookFileName, std::string("Nuova.pab"));
        } else {
            W().ShowChooser();
            // Reopening the same book and opening another take the same path; just the book chosen
            // differs.
            QVERIFY(W().ChooseBook(action == QLatin1String("other") ? "Altro.pab" : "Casa.pab"));
            W().OpenChosen();
        }
        QVERIFY(!State().BookFileName.empty());
        // Keeps the bytes of each book in the directory, so that a write to the wrong book shows
        // as well.
        std::map<std::string, std::string> before;
        for (const std::string& book : ListBooks())
            before[book] = FileBytes(book);
        const QStringList rows = W().Surnames();
        const std::uint16_t next = State().NextRecordNo;

        // The editor is put in front directly, because opening a contact again would give it a new
        // target.
        Dialog().ShowPanel(&Editor());
        Save();
        // The typed text is dropped without a message.
        QCOMPARE(W().prompts.Messages, QStringList());
        QVERIFY(!Dialog().isVisible());
        QCOMPARE(Editor().EditTarget(), RecordEditor::Target::None);
        for (const auto& [book, bytes] : before)
            QCOMPARE(FileBytes(book), bytes);
        QCOMPARE(W().Surnames(), rows);
        // The next number is unchanged, so the abandoned new contact has not used one up.
        QCOMPARE(State().NextRecordNo, next);
    }

    void aContactGoesToTheTrashAndBack()
    {
        // The trash has to be shown, or Cognome7 would have no row to open.
        StartWith(ElevenContacts(), ObjectName::ShowTrashButton);
        EditContact("Cognome7");
        // The trash is an entry of the group list like the others, and its index is the group
        // number itself.
        QCOMPARE(Selector()->currentIndex(), TrashGroup);
        ChooseGroup(2);
        Save();
        QCOMPARE(Table().Row(RowOf("Cognome7")).Picture, 2);
        // Leaving the trash is an ordinary change of group, stored in the record that the contact
        // already had.
        QCOMPARE(FileRecord("Casa.pab", 7).Group, std::int8_t(2));

        EditContact("Cognome4");
        ChooseGroup(TrashGroup);
        Save();
        QCOMPARE(Table().Row(RowOf("Cognome4")).Picture, TrashGroup);
        QCOMPARE(FileRecord("Casa.pab", 4).Group, std::int8_t(TrashGroup));

        W().ShowChooser();
        // The choice is changed in the chooser and the book opened again, so the rows below follow
        // the groups as the file has them.
        Find<QRadioButton>(Dialog(), ObjectName::HideTrashButton)->click();
        W().OpenChosen();
        QCOMPARE(RowOf("Cognome4"), -1);
        // Cognome7, which this book started with in the trash, now shows with the trash hidden,
        // while Cognome4 has gone.
        QVERIFY(RowOf("Cognome7") >= 0);
    }
};

QTEST_MAIN(RecordEditorTest)
#include "record_editor_test.moc"
