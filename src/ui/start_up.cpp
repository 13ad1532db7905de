#include "ui/start_up.h"

#include "ui/dialog/dialog_window.h"
#include "ui/main_window/main_window.h"

Program::Program() = default;
Program::~Program() = default;

void StartUp(Program& program, Prompts& prompts, DesktopServices& desktop)
{
    program.Form1 = std::make_unique<MainWindow>(program.State, program.Table, prompts, desktop);
    program.Form2 = new DialogWindow(*program.Form1, desktop, program.State, program.Table, prompts);
    program.Form1->AttachDialog(program.Form2);
    program.Form2->show();
    program.Form1->show();
    // The main window came second; the chooser is what the user sees first.
    program.Form2->raise();
    program.Form2->activateWindow();
}
