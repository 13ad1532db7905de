#pragma once

#include "store/book_state.h"
#include "table/contact_table.h"

#include <QString>

#include <memory>

class DesktopServices;
class Prompts;
class MainWindow;
class DialogWindow;

// What one run of the program holds: the one book state, the table and the two windows.
struct Program {
    Program();
    ~Program();

    BookState State;
    ContactTable Table;
    std::unique_ptr<MainWindow> Main;
    DialogWindow* Dialog = nullptr; // a child of Main, so that it stays above it
};

// Makes the main window, then the dialog window (which lists the books), shows the dialog with
// the chooser and then the main window. Given a book's path, as the file manager hands one over,
// the program works in that book's folder and opens it as "Apri rubrica" would.
void StartUp(Program& program, Prompts& prompts, DesktopServices& desktop, const QString& bookPath = {});
