// "Trova doppioni..." of the main window's "Tools" menu.
#include "ui/main_window/main_window.h"

#include "ui/dialog/dialog_window.h"
#include "ui/dialog/duplicate_panel.h"
#include "ui/widgets/run_command.h"

void MainWindow::FindDuplicatesCommand()
{
    RunCommand(
        prompts_, [this] { Form2->duplicatePanel->Open(); }, [this] { Form2->ReopenBook(); });
}
