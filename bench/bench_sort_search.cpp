// Column sorts and searches over the largest table.
#include "bench_book.h"
#include "book/record_rows.h"
#include "table/contact_table.h"
#include "table/sort_search.h"

#include <numeric>
#include <random>

// Mixed-case names of 3 to 12 letters, some with an accented letter.
static std::string RandomName(std::mt19937& random)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\xE8\xE0\xF9";
    // random() % 10 gives 0 to 9, hence lengths from 3 to 12.
    std::string name(3 + random() % 10, ' ');
    for (char& c : name)
        c = letters[random() % (sizeof letters - 1)];
    return name;
}

static void FillTable(ContactTable& table, std::size_t rows)
{
    static const char* surnames[]
        = { "Rossi", "Bianchi", "Verdi", "Russo", "Ferrari", "Grosso", "Romano", "Colombo" };
    // A fixed seed, so that every run of the bench sorts and searches the same names.
    std::mt19937 random(7);
    table.Reserve(static_cast<int>(rows));
    for (std::size_t i = 1; i <= rows; ++i) {
        BookRecord r {};
        const std::string n = std::to_string(i);
        r.Group = static_cast<std::int8_t>(random() % 8);
        // One surname in eight is a common one with a number, the rest random.
        r.Surname.Assign(i % 8 == 0 ? std::string(surnames[random() % 8]) + n : RandomName(random));
        r.FirstName.Assign(RandomName(random));
        r.Phone.Assign("02 " + std::to_string(random() % 10000000));
        r.Mobile.Assign("333 " + std::to_string(random() % 10000000));
        r.Fax.Assign("06 " + n);
        r.Mail.Assign(RandomName(random) + "@esempio.it");
        // Numbers start at 1, since record 0 of a book is its header. The cast holds up to 65535,
        // just the number of rows main asks for; more would wrap round to 0.
        AppendRecordRow(table, r, static_cast<std::uint16_t>(i));
    }
}

// Median of runs of what, each run on a freshly shuffled table.
static double MedianMsShuffled(ContactTable& table, int runs, const std::function<void()>& what)
{
    std::mt19937 random(11);
    std::vector<std::uint32_t> order(static_cast<std::size_t>(table.Count()));
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        // order starts out as zeros, so it must be filled with each row number once before it is
        // shuffled; Reorder needs a full permutation.
        std::iota(order.begin(), order.end(), 0u);
        std::shuffle(order.begin(), order.end(), random);
        table.Reorder(order);
        // One run at a time, so that the shuffle before it stays outside the measured time.
        ms.push_back(MedianMs(1, what));
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

int main()
{
    constexpr std::size_t Rows = 65535;
    constexpr int Runs = 21;
    ContactTable table;
    FillTable(table, Rows);
    SortState state;

    std::printf("rows                     %zu\n", Rows);
    for (const int column : { 0, 1, 5 }) {
        const double ms = MedianMsShuffled(table, Runs, [&] { ToggleSortColumn(state, table, column); });
        std::printf("sort column %d            %.2f ms (median of %d, shuffled)\n", column, ms, Runs);
    }
    // No shuffle here: the first run finds the table sorted by column 5, the others by column 1,
    // so the median speaks for sorting a column that is already sorted.
    const double sorted = MedianMs(Runs, [&] { ToggleSortColumn(state, table, 1); });
    std::printf("sort column 1, resorted  %.2f ms (median of %d)\n", sorted, Runs);

    // Three loads: "ross" is part of the surname Grosso, "zzzzzz" is next to impossible in random
    // names, and "a" turns up in a great many.
    for (const char* text : { "ross", "zzzzzz", "a" }) {
        const double ms = MedianMsShuffled(table, Runs, [&] { FindRows(state, table, text); });
        int found = 0;
        // Counts the marks left by the last of the runs.
        for (int i = 0; i < table.Count(); ++i)
            found += table.Row(i).Picture == FoundImage;
        // The padding shrinks as the text grows, 11 blanks for "ross" and 14 for "a", so the
        // figures line up.
        std::printf("find \"%s\"%*s %.2f ms (median of %d, shuffled), %d found\n", text,
            static_cast<int>(15 - std::string(text).size()), "", ms, Runs, found);
    }
}
