#pragma once

#include "table/contact_table.h"

#include <string>
#include <vector>

// The surnames of the table's rows, in display order.
inline std::vector<std::string> Surnames(const ContactTable& table)
{
    std::vector<std::string> surnames;
    for (int i = 0; i < table.Count(); ++i)
        surnames.emplace_back(table.Row(i).Caption);
    return surnames;
}
