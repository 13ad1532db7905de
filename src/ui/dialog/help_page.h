#pragma once

#include <QTextBrowser>

class DesktopServices;
class Prompts;

// The built-in help page. Its links open in the desktop's browser.
class HelpPage : public QTextBrowser {
    Q_OBJECT
public:
    HelpPage(DesktopServices& desktop, Prompts& prompts, QWidget* parent = nullptr);

    // Loads the page afresh, from its top.
    void ShowHelpPage();

private:
    DesktopServices& desktop_;
    Prompts& prompts_;
};

// The page, HTML.
extern const char HelpText[];
