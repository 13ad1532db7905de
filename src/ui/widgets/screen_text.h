#pragma once

#include <QString>

#include <string>
#include <string_view>

// Book bytes are Windows-1252; these are the only crossings to and from the screen's text.
QString ScreenText(std::string_view bytes);
std::string BookText(const QString& text);
