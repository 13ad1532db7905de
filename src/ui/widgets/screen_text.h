#pragma once

#include <QString>

#include <string>
#include <string_view>

// Book bytes are Windows-1252; these are the only crossings to and from the screen's text.
QString ScreenText(std::string_view bytes);
std::string BookText(const QString& text);

// Book names are file names, in the file system's encoding (UTF-8); one that is not valid
// UTF-8 shows replacement characters and still opens by its bytes.
QString FileNameText(const std::string& name);
std::string FileNameBytes(const QString& text);

// Outside text (a folder, an address) as part of a menu entry's text: each "&" shows as itself
// rather than marking a key, control characters (a tab would start the shortcut's column) show
// as replacement characters, and a text longer than maxLength loses its middle.
QString MenuEntryText(QString text, qsizetype maxLength = 60);
