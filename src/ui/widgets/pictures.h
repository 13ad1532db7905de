#pragma once

#include <QIcon>
#include <QStringList>

inline constexpr int GroupPictureCount = 9;
inline constexpr int ToolPictureCount = 6;

// Group picture index (groups 0 to 6, trash 7, found 8), 24 by 24; a null icon outside 0 to 8.
const QIcon& GroupPicture(int index);
// Tool bar picture index (0 to 5), 32 by 32, with its second look under the mouse (QIcon::Active).
QIcon ToolPicture(int index);
// The picture of a dialog button, by the name of its drawing ("create", "ok", "save", ...).
QIcon ButtonPicture(const QString& name);
// Every drawing of the resource.
QStringList PicturePaths();
