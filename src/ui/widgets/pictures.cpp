#include "ui/widgets/pictures.h"

#include <QDir>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <array>
#include <utility>

namespace {

QString PicturePath(const QString& name)
{
    return QStringLiteral(":/pictures/%1.svg").arg(name);
}

// A drawing read from the resource when it is first drawn, not when its button is made: the
// chooser comes up without waiting for the pictures of windows not painted yet.
class DrawingEngine : public QIconEngine {
public:
    explicit DrawingEngine(QString path)
        : path_(std::move(path))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Drawing().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Drawing().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Drawing().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Drawing().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Drawing().availableSizes(mode, state);
    }
    // Every path given here is one of the resource's drawings.
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new DrawingEngine(path_); }

private:
    QIcon& Drawing()
    {
        if (drawing_.isNull())
            drawing_ = QIcon(path_);
        return drawing_;
    }

    QString path_;
    QIcon drawing_;
};

// A tool bar picture, drawn at whatever size and pixel ratio the button asks for, so that both
// looks are as crisp as the drawing. The look under the mouse: the same drawing lifted on a
// warm glow.
class ToolPictureEngine : public QIconEngine {
public:
    explicit ToolPictureEngine(const QString& path)
        : drawing_(new DrawingEngine(path))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Active) {
            drawing_.paint(painter, rect, Qt::AlignCenter, mode, state);
            return;
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QRadialGradient glow(QRectF(rect).center(), rect.width() / 2.0);
        glow.setColorAt(0, QColor(255, 236, 140));
        glow.setColorAt(1, QColor(255, 236, 140, 0));
        painter->setPen(Qt::NoPen);
        painter->setBrush(glow);
        painter->drawEllipse(rect);
        const int lift = std::max(1, rect.width() / 32);
        drawing_.paint(painter, rect.adjusted(-lift, -lift, lift, lift));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return picture;
    }

    QIconEngine* clone() const override { return new ToolPictureEngine(*this); }

private:
    QIcon drawing_;
};

} // namespace

const QIcon& GroupPicture(int index)
{
    static const std::array<QIcon, GroupPictureCount> pictures = [] {
        std::array<QIcon, GroupPictureCount> all;
        for (int i = 0; i < GroupPictureCount; ++i)
            all[static_cast<std::size_t>(i)]
                = QIcon(new DrawingEngine(PicturePath(QStringLiteral("group%1").arg(i))));
        return all;
    }();
    static const QIcon none;
    return index >= 0 && index < GroupPictureCount ? pictures[static_cast<std::size_t>(index)] : none;
}

QIcon ToolPicture(int index)
{
    return QIcon(new ToolPictureEngine(PicturePath(QStringLiteral("tool%1").arg(index))));
}

QIcon ButtonPicture(const QString& name)
{
    return QIcon(new DrawingEngine(PicturePath(name)));
}

QStringList PicturePaths()
{
    QStringList paths;
    for (const QString& file : QDir(QStringLiteral(":/pictures")).entryList({ QStringLiteral("*.svg") }))
        paths << QStringLiteral(":/pictures/") + file;
    return paths;
}
