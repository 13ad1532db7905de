// Export and import of the largest book, and a second import of the same file (all dropped);
// then the same as vCard 4.0, against the exchange file's figures; last, both as whole runs of
// quibro-book, which open the book, work and end.
#include "bench_book.h"
#include "book/open_book.h"
#include "exchange/exchange.h"
#include "formats/contact_import.h"
#include "table/contact_table.h"
#include "vcard/vcard_export.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Time of a single call, for work that needs an untimed step before each run and so cannot be
// handed to MedianMs as a whole.
double Ms(const std::function<void()>& what)
{
    const auto start = std::chrono::steady_clock::now();
    what();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Sorts its own copy, so the caller's list keeps the order of the runs. The list must not be
// empty.
double Median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// A whole run of quibro-book in the current directory, its output thrown away.
double ToolMs(const std::string& arguments)
{
    // The line goes through the shell, whose start is part of the time, and runs in the current
    // directory, so main must change to the bench folder before it uses bare file names.
    const std::string command = std::string(QUIBRO_BOOK_TOOL) + " " + arguments + " >/dev/null 2>&1";
    return Ms([&] {
        // A failed run is named on stderr, which the table on stdout does not show, and the bench
        // goes on.
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "failed: %s\n", command.c_str());
    });
}

// Median of runs of the tool, with prepare run (untimed) before each.
double ToolMedianMs(int runs, const std::string& arguments, const std::function<void()>& prepare = {})
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        // The default argument is an empty function, and calling that would throw, hence the test.
        if (prepare)
            prepare();
        ms.push_back(ToolMs(arguments));
    }
    return Median(ms);
}

} // namespace

int main()
{
    constexpr int Runs = 7;
    const fs::path dir = fs::temp_directory_path() / "quibro-bench-exchange";
    fs::create_directories(dir);
    const std::string full = (dir / "piena.pab").string();
    const std::string empty = (dir / "vuota.pab").string();
    const std::string text = (dir / "contatti.txt").string();
    WriteLargeBook(full, MaxRecords);

    BookState state;
    ContactTable table;
    OpenBook(state, table, full, "", TrashView::Show);
    const int contacts = table.Count();
    // Progress is reported as the window asks for it, so that its cost is in the figures.
    std::size_t reports = 0;
    // One counter for the three timed series below, the export and both imports, which is why the
    // figure is printed against 3 * Runs. The vCard runs use the same callback, but only after
    // that line is printed.
    const ExchangeProgress progress = [&](std::size_t, std::size_t) { ++reports; };
    // The book was opened above, outside the time; each run writes the same text file again, and
    // the last one leaves it for the imports.
    const double exportMs = MedianMs(Runs, [&] {
        ExportBook(
            state, table, [&] { return text; }, progress);
    });

    std::vector<double> first, second;
    ImportResult added, dropped;
    // Each round starts again from a book of its header alone, or the first import would meet the
    // contacts of the round before and drop them. Writing and opening that book stay outside Ms.
    // The second import must follow directly, on the same state and table, to find every contact
    // already there.
    for (int i = 0; i < Runs; ++i) {
        WriteLargeBook(empty, 1);
        OpenBook(state, table, empty, "", TrashView::Hide);
        first.push_back(Ms([&] {
            added = ImportFile(
                state, table, [&] { return text; }, progress);
        }));
        // The book is full now; every contact is dropped as a duplicate all the same.
        second.push_back(Ms([&] {
            dropped = ImportFile(
                state, table, [&] { return text; }, progress);
        }));
    }
    const double importMs = Median(first);

    std::printf("contacts                 %d\n", contacts);
    std::printf("export                   %.2f ms (median of %d), %ju bytes\n", exportMs, Runs,
        static_cast<std::uintmax_t>(fs::file_size(text)));
    // added and dropped are overwritten in each round, so the counts printed are those of the last
    // one, while the times are medians over all rounds.
    std::printf("import into a new book   %.2f ms (median of %d), %d added\n", importMs, Runs, added.Added);
    std::printf("second import            %.2f ms (median of %d), %d dropped\n", Median(second), Runs,
        dropped.Dropped);
    std::printf("import / export          %.2f\n", importMs / exportMs);
    std::printf("progress reports         %zu in %d runs\n", reports, 3 * Runs);

    const std::string cards = (dir / "contatti.vcf").string();
    // The import rounds left the small book open, so the full one must be opened again before its
    // cards are exported.
    OpenBook(state, table, full, "", TrashView::Show);
    const double cardExportMs = MedianMs(Runs, [&] {
        ExportVCards(
            state, table,
            [&] {
                return CardFile { cards, VCardVersion::V4 };
            },
            progress);
    });
    std::vector<double> cardImports;
    ImportResult cardsAdded;
    // The same fresh start as for the exchange file, so that the two import times can be compared:
    // an empty book each round, written and opened outside the time.
    for (int i = 0; i < Runs; ++i) {
        WriteLargeBook(empty, 1);
        OpenBook(state, table, empty, "", TrashView::Hide);
        cardImports.push_back(Ms([&] {
            cardsAdded = ImportContacts(
                state, table, [&] { return cards; }, std::nullopt, progress);
        }));
    }
    const double cardImportMs = Median(cardImports);
    std::printf(
        "vCard export             %.2f ms (median of %d), %ju bytes, %.2f times the exchange file's\n",
        cardExportMs, Runs, static_cast<std::uintmax_t>(fs::file_size(cards)), cardExportMs / exportMs);
    std::printf("vCard import             %.2f ms (median of %d), %d added, %zu report lines, %.2f times the "
                "exchange file's\n",
        cardImportMs, Runs, cardsAdded.Added, cardsAdded.Report.size(), cardImportMs / importMs);

    fs::current_path(dir);
    // Handed to the import runs as their untimed preparation: the tool saves into vuota.pab, so a
    // second run without it would measure duplicates. The exports need no such step.
    const auto newBook = [&] { WriteLargeBook(empty, 1); };
    // From here on the figures include the start of the process and the opening of the book, which
    // the ones above leave out; the ratio of vCard to exchange file is therefore closer to what a
    // user of the tool meets.
    const double toolExport = ToolMedianMs(Runs, "export piena.pab contatti.txt --trash show");
    const double toolCardExport
        = ToolMedianMs(Runs, "export piena.pab contatti.vcf --format vcard --trash show");
    const double toolImport = ToolMedianMs(Runs, "import vuota.pab contatti.txt", newBook);
    const double toolCardImport = ToolMedianMs(Runs, "import vuota.pab contatti.vcf", newBook);
    std::printf("quibro-book export       %.2f ms exchange, %.2f ms vCard (median of %d): %.2f times\n",
        toolExport, toolCardExport, Runs, toolCardExport / toolExport);
    std::printf("quibro-book import       %.2f ms exchange, %.2f ms vCard (median of %d): %.2f times\n",
        toolImport, toolCardImport, Runs, toolCardImport / toolImport);
    // Leave the bench folder before deleting it, as it is the current directory until here.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
}
