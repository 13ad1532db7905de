// Opening the largest book against a plain read and unscramble of the same file.
#include "bench_book.h"
#include "book/open_book.h"
#include "store/book_files.h"
#include "table/contact_table.h"

#include <filesystem>
#include <sys/resource.h>

int main()
{
    const std::string path = (std::filesystem::temp_directory_path() / "quibro-bench-open.pab").string();
    WriteLargeBook(path, MaxRecords);

    // The least that any opening must do: one read of the whole file, then one pass over the
    // records. The vector is made inside the timed part, so its allocation counts too.
    const double raw = MedianMs(21, [&] {
        std::ifstream in(path, std::ios::binary);
        std::vector<BookRecord> records(MaxRecords);
        in.read(reinterpret_cast<char*>(records.data()),
            static_cast<std::streamsize>(records.size() * RecordSize));
        for (BookRecord& r : records)
            ScrambleRecord(r);
    });
    BookState state;
    ContactTable table;
    // All 21 runs share one state and one table, so every run but the first opens the book over
    // one already open.
    const double open = MedianMs(21, [&] { OpenBook(state, table, path, "", TrashView::Show); });

    rusage usage {};
    // The peak covers the whole process, the records of the plain read included, not OpenBook
    // alone.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("records            %u\n", MaxRecords);
    std::printf("read + unscramble  %.2f ms (median of 21)\n", raw);
    std::printf("OpenBook           %.2f ms (median of 21), %d rows\n", open, table.Count());
    std::printf("ratio              %.2f\n", open / raw);
    std::printf("peak resident      %.1f MB\n", usage.ru_maxrss / 1024.0);
    std::filesystem::remove(path);
}
