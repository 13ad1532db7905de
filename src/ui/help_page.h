#pragma once

#include <QTextBrowser>

// WB1: the built-in help page.
class HelpPage : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpPage(QWidget* parent = nullptr);

    void ShowHelpPage();
};
