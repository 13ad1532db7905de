#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// No group picture saved by a search. Not -1, since an import can make a contact of group -1.
inline constexpr int NoSavedPicture = std::numeric_limits<int>::min();

// One contact of the table; texts are Windows-1252 bytes as in the book.
struct ContactRow {
    std::string Caption;                  // surname
    std::array<std::string, 6> SubItems;  // by RowItem
    int Picture = 0;                      // group number, or FoundImage while found
    int SavedPicture = NoSavedPicture;    // group picture saved by a search
    std::uint16_t RecordNo = 0;
    bool Selected = false;
};

inline constexpr int FoundImage = 8;

// The sub-items of a row, in the order of the table's columns after the surname.
enum RowItem : std::size_t { FirstNameItem, PhoneItem, MobileItem, FaxItem, MailItem, MailMarkItem };

// What makes two contacts the same for an import: the caption and sub-items 0 to 4, byte for byte.
using ContactKey = std::array<std::string_view, 6>;

inline ContactKey KeyOf(const ContactRow& row)
{
    return {row.Caption, row.SubItems[FirstNameItem], row.SubItems[PhoneItem], row.SubItems[MobileItem],
            row.SubItems[FaxItem], row.SubItems[MailItem]};
}
