#pragma once

// What a CSV column holds, from its header name.

#include <optional>
#include <string_view>

enum class CsvColumn {
    Surname,
    FirstName,
    FullName,
    Phone,
    Mobile,
    Fax,
    Mail,
    Note,
    Company,
    Birthday,
    Web,
    NumberedPhone,
    PhoneKind,
    Group
};

// The column a header name stands for ("E-mail Address", "Cognome", "Phone 1 - Value"), or none.
std::optional<CsvColumn> ColumnOfHeader(std::string_view name);
// For "Phone 2 - Value" and "Phone 2 - Type": 2.
int PhoneNumberOfHeader(std::string_view name);
