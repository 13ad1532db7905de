#pragma once

#include "store/book_record.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs what in a forked child whose address space may grow by extra bytes beyond what it holds,
// and returns "done N" or the message of what it threw and " N", N what count returned after.
// The child writes through a buffer of its own: after a failed allocation nothing is allocated.
inline std::string UnderAddressLimit(
    std::size_t extra, const std::function<void()>& what, const std::function<int()>& count)
{
    int report[2];
    if (pipe(report) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child < 0)
        return "fork failed";
    if (child == 0) {
        long pages = 0;
        FILE* statm = fopen("/proc/self/statm", "r");
        if (!statm || fscanf(statm, "%ld", &pages) != 1)
            _exit(2);
        fclose(statm);
        const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + extra;
        const rlimit space { limit, limit };
        if (setrlimit(RLIMIT_AS, &space) != 0)
            _exit(2);
        char line[128];
        int n = 0;
        try {
            what();
            n = snprintf(line, sizeof line, "done %d", count());
        } catch (const std::exception& e) {
            n = snprintf(line, sizeof line, "%s %d", e.what(), count());
        }
        _exit(write(report[1], line, static_cast<std::size_t>(n)) == n ? 0 : 2);
    }
    close(report[1]);
    char line[128] = {};
    const ssize_t got = read(report[0], line, sizeof line - 1);
    close(report[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || got <= 0)
        return "the child failed";
    return line;
}

// An import of count contacts, each of surname "S<i>" and mail "nome.<i>@esempio.it", run with
// 12 MiB of address space beyond what the child holds, far less than the rows of them all need:
// it stops with "Out of memory", and the book holds the contacts of the rows the child kept,
// whole, in order.
inline void ExpectStopWithWholeContacts(const std::string& bookName, int count,
    const std::function<void()>& import, const std::function<int()>& rows)
{
    const std::string said = UnderAddressLimit(12 << 20, import, rows);
    const std::string prefix = "Out of memory ";
    ASSERT_EQ(said.substr(0, prefix.size()), prefix) << said;
    const int kept = std::stoi(said.substr(prefix.size()));
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, count);
    const std::string book = FileBytes(bookName);
    ASSERT_EQ(book.size(), static_cast<std::size_t>(kept + 1) * RecordSize);
    for (int i = 0; i < kept; ++i) {
        BookRecord r {};
        std::memcpy(&r, book.data() + static_cast<std::size_t>(i + 1) * RecordSize, RecordSize);
        ScrambleRecord(r);
        ASSERT_EQ(r.Surname.View(), "S" + std::to_string(i));
        ASSERT_EQ(r.Mail.View(), "nome." + std::to_string(i) + "@esempio.it");
    }
}
