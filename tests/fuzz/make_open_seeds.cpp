// Writes the seeds of corpus_open into the directory given: small books, each after the option
// byte of open_book_fuzz (trash option + 3 * password typed + 9 * length repair).

#include "support/book_builder.h"
#include "support/temp_dir.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_open_seeds DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    // The option byte is a sum that the target takes apart with % and /: Empty + RightPassword is
    // 5, so 5 % 3 = 2 and 5 / 3 % 3 = 1. RightPassword and Repair are therefore added, not
    // combined as bits.
    enum : char { Show, Hide, Empty, RightPassword = 3, Repair = 9 };
    const std::vector<Contact> worked { { 0, "Uno" }, { 7, "Due" }, { 2, "Tre" }, { 7, "Quattro" } };
    // Each string fills its field exactly, so the length repair must leave it whole: 12 % 13 is
    // still 12.
    const Contact full { 8, "Abcdefghijkl", "Mnopqrstuvwx", "012345678901234", "012345678901",
        "987654321098765", std::string(40, 'm'), std::string(80, 'c'), std::string(255, 'v') };
    const struct {
        const char* name;
        char option;
        std::string book;
    } seeds[] = {
        { "header_only", Show, BookBytes({}) },
        { "worked_hidden", Hide, BookBytes(worked) },
        { "worked_emptied", Empty, BookBytes(worked) },
        { "protected_emptied", Empty + RightPassword, BookBytes(worked, "Segreto") },
        { "full_fields_repaired", Empty + Repair, BookBytes({ { 0, "A" }, full, { -3, "Negativo" } }) },
        { "partial_tail", Show,
            BookBytes({ { 1, "Rossi", "Mario", "06 1", "333", "06 2", "m@x.it", "a|", "b|" } }) + "coda" },
    };
    // The char goes in front of the string, so the book proper starts at the second byte.
    for (const auto& s : seeds)
        WriteFileBytes(dir + "/" + s.name, s.option + s.book);
    return 0;
}
