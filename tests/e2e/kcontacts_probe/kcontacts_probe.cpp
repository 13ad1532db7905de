// Reads a vCard file with KDE's KContacts, the library its address book uses, and prints what it
// sees of each contact, one "field<TAB>value" a line and an empty line after each contact. A Qt 5
// program of its own: it cannot share a process with the Qt 6 of ours.
#include <KContacts/Addressee>
#include <KContacts/VCardConverter>

#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    const auto print = [&](const char* field, const QString& value) {
        out << field << '\t' << QString(value).replace(QLatin1Char('\n'), QLatin1String("\\n")) << '\n';
    };
    for (const KContacts::Addressee& a : KContacts::VCardConverter().parseVCards(file.readAll())) {
        print("family", a.familyName());
        print("given", a.givenName());
        for (const KContacts::PhoneNumber& phone : a.phoneNumbers())
            print("tel", phone.number());
        for (const QString& mail : a.emails())
            print("email", mail);
        print("org", a.organization());
        print("bday", a.birthday().date().toString(Qt::ISODate));
        print("url", a.url().url().toString());
        print("note", a.note());
        out << '\n';
    }
    return 0;
}
