/*
 * Builds the book that the benches work on and times a piece of work by its median. WriteLargeBook
 * fills one record at a time, scrambles it and writes its raw bytes, so record i lies at i times
 * RecordSize in the file. MedianMs calls the work again and again on a steady clock.
 */
#pragma once

#include "store/book_record.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Writes a book of count records (header included) with varied contacts.
inline void WriteLargeBook(const std::string& path, std::size_t count)
{
    static const char* surnames[]
        = { "Rossi", "Bianchi", "Verdi", "Russo", "Ferrari", "Esposito", "Romano", "Colombo" };
    static const char* names[]
        = { "Mario", "Anna", "Luca", "Giulia", "Marco", "Sara", "Paolo", "Elena", "Andrea" };
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // count includes the header at i = 0, so a count of 1 gives a book without contacts.
    for (std::size_t i = 0; i < count; ++i) {
        BookRecord r {};
        if (i == 0) {
            r.FirstName.Assign("Gruppo 0    ");
            r.Mail.Assign("Gruppo 4    Gruppo 5    Gruppo 6    ");
        } else {
            const std::string n = std::to_string(i);
            r.Group = static_cast<std::int8_t>(i % 8);
            r.Surname.Assign(std::string(surnames[i % 8]) + n);
            r.FirstName.Assign(names[i % 9]);
            r.Phone.Assign("02 " + n);
            r.Mobile.Assign("333 " + n);
            r.Fax.Assign("06 " + n);
            r.Mail.Assign(std::string(names[i % 9]) + "." + n + "@esempio.it");
            r.PackedCaptions.Assign("Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|");
            r.PackedValues.Assign("|||||Nota numero " + n + "|");
        }
        ScrambleRecord(r);
        out.write(reinterpret_cast<const char*>(&r), RecordSize);
    }
}

// Median wall time of runs of what, in milliseconds.
inline double MedianMs(int runs, const std::function<void()>& what)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        what();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // runs must be at least 1; an even number gives the upper of the two middle times.
    return ms[ms.size() / 2];
}
