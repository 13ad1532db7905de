/*
 * Fills a contact table for the tests and records what it reports afterwards. Fill appends the
 * rows first and attaches the observer last, so the recorded lists hold nothing from the filling.
 */
#pragma once

#include "book/record_rows.h"
#include "support/book_builder.h"
#include "support/table_rows.h"
#include "table/contact_table.h"

#include <stdexcept>
#include <string>
#include <vector>

// Remembers what the table told its view.
struct RecordingObserver : TableObserver {
    std::vector<int> changed;
    std::vector<int> madeVisible;
    int reorders = 0;

    void RowsAboutToBeAppended(int, int) override { }
    void RowsAppended() override { }
    void RowsAboutToBeRemoved(int, int) override { }
    void RowsRemoved() override { }
    void AboutToReset() override { }
    void Reset() override { }
    void AboutToReorder() override { }
    // Counted when a reorder has finished, so one sort adds one.
    void Reordered() override { ++reorders; }
    void RowChanged(int index) override { changed.push_back(index); }
    void MakeVisible(int index) override { madeVisible.push_back(index); }
};

// Appends one row per contact, record numbers from 1, and then starts watching.
inline void Fill(ContactTable& table, RecordingObserver& observer, const std::vector<Contact>& contacts)
{
    for (const Contact& c : contacts)
        AppendRecordRow(table, RecordOf(c), static_cast<std::uint16_t>(table.Count() + 1));
    // The table is given the observer's address, so the observer must stay alive while the table
    // reports to it.
    table.SetObserver(&observer);
}

// Searches anew on each call, because sorting moves rows to other indexes. With equal captions the
// topmost row is returned. A caption keeps 12 characters, so a longer text is not found and
// throws.
inline ContactRow& ByCaption(ContactTable& table, const std::string& caption)
{
    for (int i = 0; i < table.Count(); ++i)
        if (table.Row(i).Caption == caption)
            return table.Row(i);
    throw std::logic_error("no row " + caption);
}
