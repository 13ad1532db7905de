#include "ui/start_up.h"

#include "ui/dialog/dialog_window.h"
#include "ui/main_window/main_window.h"
#include "ui/platform/desktop_services.h"
#include "ui/platform/prompts.h"
#include "ui/sync/sync_controller.h"
#include "ui/widgets/accessible_interfaces.h"
#include "ui/widgets/look.h"
#include "ui/widgets/object_names.h"
#include "ui/widgets/screen_text.h"

#include "base/run_error.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

// Empty when the program now works in the folder of bookPath, else the run time's message.
std::string EnterFolderOf(const QString& bookPath)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(bookPath).absolutePath());
    return ::chdir(folder.constData()) == 0 ? std::string() : IoErrorMessage(errno);
}

// Chooses the book in the chooser and opens it; a protected one brings up the password panel.
void OpenGivenBook(DialogWindow& dialog, Prompts& prompts, const QString& bookPath)
{
    const std::string name = FileNameBytes(QFileInfo(bookPath).fileName());
    const std::vector<std::string>& books = dialog.Books();
    const auto found = std::find(books.begin(), books.end(), name);
    if (found == books.end()) {
        prompts.Message(QString::fromStdString(IoErrorMessage(ENOENT)));
        return;
    }
    dialog.ChooseBook(static_cast<int>(found - books.begin()));
    dialog.RunReopening([&dialog] { dialog.OpenChosenBook(); });
}

} // namespace

Program::Program() = default;
Program::~Program() = default;

void StartUp(Program& program, Prompts& prompts, DesktopServices& desktop, const QString& bookPath)
{
    // Ahead of the dialog window, whose set-up lists the books of the working folder.
    const std::string folderProblem = bookPath.isEmpty() ? std::string() : EnterFolderOf(bookPath);
    // Before any window is made, so that none takes a colour from the desktop, and every
    // control is read through the interfaces meant for it.
    QApplication::setPalette(ProgramPalette());
    InstallAccessibleInterfaces();
    // The windows' first text waits for the session bus, which the accessibility bridge connects
    // to (main connects it on a thread): the chooser's fonts are found meanwhile.
    DialogWindow::PrepareFonts();
    program.Main = std::make_unique<MainWindow>(program.State, program.Table, prompts, desktop);
    program.Dialog = new DialogWindow(*program.Main, program.State, program.Table, prompts);
    program.Dialog->show();
    // The user waits for the chooser; the dialog's other panels, the main window's contents and
    // the program's picture come once it is on screen, still before the main window shows. The
    // picture is the installed theme icon (a lookup in the theme); run from the build tree, the
    // same drawing built in.
    program.Dialog->BuildPanels(desktop);
    program.Main->BuildContents();
    program.Main->AttachDialog(program.Dialog);
    auto* sync = new SyncController(program.Main.get(), program.State, prompts, desktop.ServerPasswords(),
        [dialog = program.Dialog] { dialog->ReopenBook(); });
    sync->AttachTo(program.Main->findChild<QMenu*>(QString::fromLatin1(ObjectName::ToolsMenu)),
        program.Main->findChild<QAction*>(QString::fromLatin1(ObjectName::SyncAction)));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("quibro-rubrica"), QIcon(QStringLiteral(":/quibro-rubrica.svg"))));
    program.Main->show();
    // The main window came second; the chooser is what the user sees first.
    program.Dialog->raise();
    program.Dialog->activateWindow();
    if (!folderProblem.empty())
        prompts.Message(QString::fromStdString(folderProblem));
    else if (!bookPath.isEmpty())
        OpenGivenBook(*program.Dialog, prompts, bookPath);
}
