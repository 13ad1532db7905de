// The largest book in the real windows (offscreen): opening, a header click and a search, each
// with the view following the core table.
#include "bench_book.h"
#include "book/open_book.h"
#include "ui/main_window/main_window.h"
#include "ui/platform/desktop_services.h"
#include "ui/platform/prompts.h"
#include "ui/start_up.h"
#include "ui/widgets/object_names.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>

#include <filesystem>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    // Must come before the QApplication, which chooses its platform plugin as it is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string path = (std::filesystem::temp_directory_path() / "quibro-bench-window.pab").string();
    WriteLargeBook(path, MaxRecords);

    const auto prompts = MakePrompts();
    const auto desktop = MakeDesktopServices();
    Program program;
    StartUp(program, *prompts, *desktop);
    // Main is filled by StartUp, so neither this reference nor the searches for the two widgets
    // can move above that call.
    MainWindow& mainWindow = *program.Main;
    auto* contactView = mainWindow.findChild<QTableView*>(QString::fromLatin1(ObjectName::ContactView));
    auto* findBox = mainWindow.findChild<QLineEdit*>(QString::fromLatin1(ObjectName::FindBox));
    // Runs the events still waiting in the queue, so that updates the widgets put off until the
    // event loop are counted in the time of the step that caused them.
    const auto settle = [] { QCoreApplication::processEvents(); };

    const double open = MedianMs(11, [&] {
        // The book is opened into the program's own state and table, those the windows were
        // started with.
        OpenBook(program.State, program.Table, path, "", TrashView::Show);
        settle();
    });
    const double sort0 = MedianMs(11, [&] {
        mainWindow.SortByColumn(0);
        settle();
    });
    const double sort1 = MedianMs(11, [&] {
        mainWindow.SortByColumn(1);
        settle();
    });
    // With every row selected, the same sort of column 1 has the selection to deal with as well;
    // set against sort1, the difference is its cost.
    contactView->selectAll();
    const double sortSelected = MedianMs(11, [&] {
        mainWindow.SortByColumn(1);
        settle();
    });
    // Cleared again, so that the search is not measured with the selection's cost on top.
    contactView->clearSelection();
    findBox->setText("ross");
    const double find = MedianMs(11, [&] {
        // Emitting the signal runs whatever is connected to it, as the Enter key would; the text
        // must be set before, as it is not passed along.
        emit findBox->returnPressed();
        settle();
    });

    std::printf("rows                       %d\n", program.Table.Count());
    std::printf("open into the window       %.2f ms (median of 11)\n", open);
    std::printf("header click, column 0     %.2f ms\n", sort0);
    std::printf("header click, column 1     %.2f ms\n", sort1);
    std::printf("header click, all selected %.2f ms\n", sortSelected);
    std::printf("search \"ross\"              %.2f ms\n", find);
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident              %.1f MB\n", usage.ru_maxrss / 1024.0);
    std::filesystem::remove(path);
}
