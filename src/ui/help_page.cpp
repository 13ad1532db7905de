/*
 * A text browser that its parent widget, when given, owns and deletes.
 */
#include "help_page.h"

HelpPage::HelpPage(QWidget* parent) : QTextBrowser(parent) {}

void HelpPage::ShowHelpPage() {}
