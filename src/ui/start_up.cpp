#include "ui/start_up.h"

#include "ui/dialog/rubrica2.h"
#include "ui/main_window/rubrica1.h"

Program::Program() = default;
Program::~Program() = default;

void StartUp(Program& program, Prompts& prompts, DesktopServices& desktop)
{
    program.Form1 = std::make_unique<TForm1>(program.State, program.Table, prompts, desktop);
    program.Form2 = new TForm2(*program.Form1, desktop, program.State, program.Table, prompts);
    program.Form1->AttachDialog(program.Form2);
    program.Form2->show();
    program.Form1->show();
    // The main window came second; the chooser is what the user sees first.
    program.Form2->raise();
    program.Form2->activateWindow();
}
