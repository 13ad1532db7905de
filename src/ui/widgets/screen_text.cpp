/*
 * Converts between the bytes the program keeps and Qt strings, book text passing through UTF-8 on
 * the way, and fits outside text into a menu.
 */
#include "ui/widgets/screen_text.h"

#include "base/windows1252.h"

#include <QFile>

QString ScreenText(std::string_view bytes)
{
    return QString::fromStdString(Utf8FromWindows1252(bytes));
}

std::string BookText(const QString& text)
{
    return Windows1252FromUtf8(text.toStdString());
}

QString FileNameText(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

std::string FileNameBytes(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

QString MenuEntryText(QString text, qsizetype maxLength)
{
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    if (text.size() > maxLength) {
        // One place goes to the ellipsis: a maxLength of 60 keeps 29 at the head and 30 at the
        // tail.
        qsizetype head = (maxLength - 1) / 2;
        qsizetype tail = maxLength - 1 - head;
        if (text[head - 1].isHighSurrogate()) // never half a character
            --head;
        if (text[text.size() - tail].isLowSurrogate())
            --tail;
        text = text.left(head) + QChar(0x2026) + text.right(tail);
    }
    // Doubled after the cut, so that no pair is split.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
