/*
 * Makes the program's icons from the SVG drawings in the Qt resources under :/pictures. Group
 * icons are loaded once and shared, while tool and button icons are built anew on each call.
 */
#include "pictures.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace {

QString PicturePath(const QString& name) { return QStringLiteral(":/pictures/%1.svg").arg(name); }

// The look under the mouse: the same drawing lifted on a warm glow.
QPixmap HoverLook(const QIcon& normal)
{
    // Starts transparent, since a new QPixmap holds undefined pixels.
    QPixmap hover(32, 32);
    hover.fill(Qt::transparent);
    QPainter p(&hover);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(16, 16, 16);
    glow.setColorAt(0, QColor(255, 236, 140));
    glow.setColorAt(1, QColor(255, 236, 140, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(0, 0, 32, 32);
    // Drawn from -1 at 34 pixels, the picture overhangs the 32 pixel canvas by one on each side,
    // so it grows but stays centred.
    p.drawPixmap(-1, -1, normal.pixmap(QSize(32, 32)).scaled(34, 34, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return hover;
}

} // namespace

const QIcon& GroupPicture(int index)
{
    static const std::array<QIcon, GroupPictureCount> pictures = [] {
        std::array<QIcon, GroupPictureCount> all;
        for (int i = 0; i < GroupPictureCount; ++i)
            all[static_cast<std::size_t>(i)] = QIcon(PicturePath(QStringLiteral("group%1").arg(i)));
        return all;
    }();
    static const QIcon none;
    // An index outside 0 to GroupPictureCount - 1 gives the shared empty icon.
    return index >= 0 && index < GroupPictureCount ? pictures[static_cast<std::size_t>(index)] : none;
}

QIcon ToolPicture(int index)
{
    QIcon icon(PicturePath(QStringLiteral("tool%1").arg(index)));
    icon.addPixmap(HoverLook(icon), QIcon::Active);
    return icon;
}

QIcon ButtonPicture(const QString& name) { return QIcon(PicturePath(name)); }

QStringList PicturePaths()
{
    QStringList paths;
    for (const QString& file : QDir(QStringLiteral(":/pictures")).entryList({QStringLiteral("*.svg")}))
        paths << QStringLiteral(":/pictures/") + file;
    return paths;
}
