#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class DesktopServices;
class Prompts;
class QPainter;
class QTimer;

// The marquee: the three lines that scroll up through the top tool bar, and the link they lead to.
class Marquee : public QWidget {
    Q_OBJECT
public:
    Marquee(DesktopServices& desktop, Prompts& prompts, QWidget* parent = nullptr);

    // Opens the web address at the start of the first line.
    void OpenLink();
    // Every 100 ms: each line moves up a pixel; one that has left the top comes back from below.
    void ScrollStep();
    // The three lines as a screen reader reads them, one a line.
    QString Lines() const;

    // Top of lines 1, 2 and 3, in pixels from the top of the box.
    const std::array<std::int8_t, 3>& MarqueeOffsets() const { return offsets_; }

signals:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintLines(QPainter& canvas);

    DesktopServices& desktop_;
    Prompts& prompts_;
    std::array<std::int8_t, 3> offsets_ { 0, -50, -25 };
    QTimer* timer_ = nullptr;
};
