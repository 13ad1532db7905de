// Which panel the dialog window shows, as the main window's commands ask.
#include "ui/dialog/dialog_window.h"

#include "ui/dialog/duplicate_panel.h"
#include "ui/dialog/group_panel.h"
#include "ui/dialog/help_page.h"
#include "ui/dialog/record_editor.h"

#include <QStackedWidget>

// The panel must already be in panels_. It is switched before show, so that a hidden window opens
// on it; raise and activateWindow serve a window already open.
void DialogWindow::ShowPanel(QWidget* panel)
{
    panels_->setCurrentWidget(panel);
    show();
    raise();
    activateWindow();
}

void DialogWindow::ShowChooser()
{
    ShowPanel(chooserPanel_);
}

void DialogWindow::ShowHelp()
{
    ShowPanel(helpPage_);
    helpPage_->ShowHelpPage();
}

void DialogWindow::EditContact(EditorOpening opening)
{
    // No ShowPanel here: the editor received it through AsPanelWindow and can call it itself.
    recordEditor_->Open(opening);
}

void DialogWindow::EditGroupNames()
{
    groupPanel_->Open();
}

void DialogWindow::FindDuplicates()
{
    duplicatePanel_->Open();
}

QWidget* DialogWindow::ShownPanel() const
{
    return panels_->currentWidget();
}
