// The real desktop services against a stand-in xdg-open that writes down its arguments.
#include "book/record_rows.h"
#include "support/book_builder.h"
#include "support/event_guard.h"
#include "table/contact_table.h"
#include "table/dial.h"
#include "table/mail.h"
#include "ui/platform/desktop_services.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class DesktopServicesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void handsTheExactTextToTheDesktop_data();
    void handsTheExactTextToTheDesktop();

private:
    QTemporaryDir dir_;
    // Made in initTestCase once PATH leads to the script, and shared by the rows of the test.
    std::unique_ptr<DesktopServices> desktop_;
    ContactTable table_; // the mail and the calls come from it, as in the main window
};

void DesktopServicesTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    const QString call = dir_.filePath("call");
    QFile script(dir_.filePath("xdg-open"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // One argument per line, and the file appears only once it is whole.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                     .arg(call)
                     .toUtf8());
    // Closing flushes what QFile still buffers and gives up the write handle; Linux refuses to
    // execute a file that is open for writing.
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The directory goes in front, so a search for xdg-open meets the script before an installed
    // one. The old PATH stays behind it because the script itself needs mv.
    qputenv("PATH", dir_.path().toLocal8Bit() + ":" + qgetenv("PATH"));
    desktop_ = MakeDesktopServices();

    // The second address holds "?", "=" and "&", which would start or split header fields in a
    // mailto URL if they went out unescaped. The byte E8 of the third is "è" in Windows-1252 and
    // has to leave as the UTF-8 pair C3 A8.
    const Contact contacts[] = {
        { 0, "Rossi", "Mario", "02 123", "+39 333 4567", "", "mario@x.it" },
        { 0, "Verdi", "Anna", "", "", "", "a?body=x&cc=evil@y.it" },
        { 0, "Neri", "Luca", "", "", "", "nicol\xE8@x.it" },
    };
    // The count is taken before the row is appended, so the record numbers run from 1 to 3.
    for (const Contact& c : contacts)
        AppendRecordRow(table_, RecordOf(c), static_cast<std::uint16_t>(table_.Count() + 1));
    table_.Row(0).SubItems.MailMark = "M";
    table_.Row(1).SubItems.MailMark = "M";
    table_.Row(2).SubItems.MailMark = "C";
    table_.Row(0).Selected = true;
}

void DesktopServicesTest::handsTheExactTextToTheDesktop_data()
{
    QTest::addColumn<bool>("dial");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("received");

    const QString mail = QString::fromStdString(ComposeMail(table_));
    // Rows marked "M" stand before the "?", joined by ";", and the row marked "C" goes into cc.
    // The "@" stays as it is.
    QCOMPARE(mail, "mailto:mario@x.it;a%3Fbody%3Dx%26cc%3Devil@y.it?cc=nicol%C3%A8@x.it&bcc=");
    QTest::newRow("mail of the marked rows") << false << mail << mail;
    // The same table now yields no address, so the first ComposeMail has to take the marks off the
    // rows. The two calls can't change places.
    QTest::newRow("empty mail") << false << QString::fromStdString(ComposeMail(table_)) << "mailto:?cc=&bcc=";
    // The result is dereferenced, so row 0 must be selected and have the number asked for. The
    // spaces go and the "+" stays.
    QTest::newRow("mobile with its prefix")
        << true << QString::fromStdString(*DialSelected(table_, DialNumber::Mobile)) << "tel:+393334567";
    QTest::newRow("phone") << true << QString::fromStdString(*DialSelected(table_, DialNumber::Phone))
                           << "tel:02123";
    QTest::newRow("web address") << false << "https://www.example.com/pagina?a=1&b=2"
                                 << "https://www.example.com/pagina?a=1&b=2";
}

void DesktopServicesTest::handsTheExactTextToTheDesktop()
{
    QFETCH(bool, dial);
    QFETCH(QString, text);
    QFETCH(QString, received);

    QFile call(dir_.filePath("call"));
    // The wait below ends as soon as the file exists, so a leftover would be read as this row's
    // result.
    call.remove(); // what an earlier failed row left
    const bool handed = dial
        ? desktop_->Dial(text, QString::fromLatin1(DialAppName.data(), DialAppName.size()))
        : desktop_->OpenUrl(text);
    QVERIFY(handed);
    // The script is a process of its own and may still be running when the call returns, hence the
    // polling.
    QTRY_VERIFY_WITH_TIMEOUT(call.exists(), EventGuardMs);
    QVERIFY(call.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(call.readAll()), received + "\n"); // one argument, exactly this
}

QTEST_MAIN(DesktopServicesTest)
#include "desktop_services_test.moc"
