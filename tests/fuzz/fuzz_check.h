/*
 * Stops the fuzz targets at the first check that fails, after printing the condition with its file
 * and line, and compares table rows with the rows a target worked out itself. The list comparison
 * goes through the single-row one, so both treat record numbers alike.
 */
#pragma once

#include "table/contact_table.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

// A broken invariant is a finding: say which and abort, so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition);           \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

// Caption, sub-items, picture and, when asked, the record number.
inline bool SameRow(const ContactRow& a, const ContactRow& b, bool withRecordNo = true)
{
    // With withRecordNo false, rows match on contents alone, as when the same contacts sit in
    // another book under other numbers.
    return a.Caption == b.Caption && a.SubItems == b.SubItems && a.Picture == b.Picture
        && (!withRecordNo || a.RecordNo == b.RecordNo);
}

inline bool SameRows(const ContactTable& table, const std::vector<ContactRow>& rows, bool withRecordNo = true)
{
    // Equal counts first, so that i below stays within rows; order counts too.
    if (table.Count() != static_cast<int>(rows.size()))
        return false;
    for (int i = 0; i < table.Count(); ++i)
        if (!SameRow(table.Row(i), rows[static_cast<std::size_t>(i)], withRecordNo))
            return false;
    return true;
}
