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
