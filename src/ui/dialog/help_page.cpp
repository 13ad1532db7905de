#include "ui/dialog/help_page.h"

#include "ui/platform/open_web_address.h"

HelpPage::HelpPage(DesktopServices& desktop, Prompts& prompts, QWidget* parent)
    : QTextBrowser(parent)
    , desktop_(desktop)
    , prompts_(prompts)
{
    // A link leads out of the program, never to another page in this box.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this,
        [this](const QUrl& url) { OpenWebAddress(desktop_, prompts_, url.toString()); });
}

void HelpPage::ShowHelpPage()
{
    setHtml(QString::fromUtf8(HelpText));
}
