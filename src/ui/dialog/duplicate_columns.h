#pragma once

#include "store/book_record.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class QButtonGroup;
class QRadioButton;
class QWidget;

// One contact of a group as the duplicates panel shows it.
struct GroupContact {
    std::uint16_t RecordNo = 0;
    const BookRecord* Record = nullptr; // unscrambled
};

// The contacts of a group side by side, a column each under a choice of the one to keep (which
// joins choice and is added to choices; keep is chosen), a row a field. A field whose texts differ
// is marked by "≠" before its caption and in bold, and a screen reader is told so. The captions
// are a widget of their own, each row as high as the contacts' row, so that they stay in view
// while the contacts scroll.
struct ContactGrid {
    QWidget* Captions;
    QWidget* Contacts;
};
ContactGrid ContactColumns(const std::vector<GroupContact>& contacts, std::size_t keep, QButtonGroup* choice,
    std::vector<QRadioButton*>& choices);
