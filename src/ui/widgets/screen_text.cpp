#include "ui/widgets/screen_text.h"

#include "base/windows1252.h"

QString ScreenText(std::string_view bytes) { return QString::fromStdString(Utf8FromWindows1252(bytes)); }

std::string BookText(const QString& text) { return Windows1252FromUtf8(text.toStdString()); }
