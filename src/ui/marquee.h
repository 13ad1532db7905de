#pragma once

#include <QWidget>

class DesktopServices;
class Prompts;

// PaintBox1: the three lines that scroll through the top tool bar, and the link they lead to.
class Marquee : public QWidget {
    Q_OBJECT
public:
    Marquee(DesktopServices& desktop, Prompts& prompts, QWidget* parent = nullptr);

    // Command 55: opens the web address at the start of the first line.
    void OpenLink();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DesktopServices& desktop_;
    Prompts& prompts_;
};
