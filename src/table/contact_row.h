#pragma once

#include "base/run_error.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

// No group picture saved by a search. Not -1, since an import can make a contact of group -1.
inline constexpr int NoSavedPicture = std::numeric_limits<int>::min();

// A text of at most N bytes kept inside its row, so that the rows of a large book need no heap
// string each. A longer text is cut to N, as the record's field it comes from cuts it.
template <std::size_t N> class ShortText {
public:
    static constexpr std::size_t Capacity = N;

    ShortText& operator=(std::string_view text)
    {
        size_ = static_cast<std::uint8_t>(std::min(text.size(), N));
        if (size_ > 0) // an empty view may have no data at all
            std::memcpy(chars_, text.data(), size_);
        return *this;
    }
    // A whole field at once, a fixed count the compiler copies in a few moves; its first size
    // bytes are the text.
    void AssignWhole(const char (&chars)[N], std::size_t size)
    {
        std::memcpy(chars_, chars, N);
        size_ = static_cast<std::uint8_t>(std::min(size, N));
    }

    std::string_view View() const { return { chars_, size_ }; }
    operator std::string_view() const { return View(); }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }

    friend bool operator==(const ShortText& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const ShortText& a, const ShortText& b) { return a.View() == b.View(); }

private:
    std::uint8_t size_ = 0;
    char chars_[N];
};

// The sub-items of a row, in the order of the table's columns after the surname.
enum RowItem : std::size_t { FirstNameItem, PhoneItem, MobileItem, FaxItem, MailItem, MailMarkItem };

// The sub-items, each as wide as its field in the record; the mail mark is one letter.
struct RowSubItems {
    ShortText<12> FirstName;
    ShortText<15> Phone;
    ShortText<12> Mobile;
    ShortText<15> Fax;
    ShortText<40> Mail;
    ShortText<1> MailMark;

private:
    template <typename Items, typename F> static decltype(auto) Visit(Items& items, std::size_t item, F f)
    {
        switch (item) {
        case FirstNameItem:
            return f(items.FirstName);
        case PhoneItem:
            return f(items.Phone);
        case MobileItem:
            return f(items.Mobile);
        case FaxItem:
            return f(items.Fax);
        case MailItem:
            return f(items.Mail);
        case MailMarkItem:
            return f(items.MailMark);
        }
        ThrowRangeError();
    }

public:
    // Const, so that a write through it fails to compile rather than change a copy; writes go through Set.
    const std::string_view operator[](std::size_t item) const
    {
        return Visit(*this, item, [](const auto& text) { return text.View(); });
    }
    void Set(std::size_t item, std::string_view text)
    {
        Visit(*this, item, [text](auto& to) { to = text; });
    }
    friend bool operator==(const RowSubItems& a, const RowSubItems& b)
    {
        for (std::size_t i = FirstNameItem; i <= MailMarkItem; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
};

// One contact of the table; texts are Windows-1252 bytes as in the book.
struct ContactRow {
    ShortText<12> Caption; // surname
    RowSubItems SubItems;
    int Picture = 0; // group number, or FoundImage while found
    int SavedPicture = NoSavedPicture; // group picture saved by a search
    std::uint16_t RecordNo = 0;
    bool Selected = false;
};

// Rows are copied as bytes and never ended one by one: their blocks go back to the system whole.
static_assert(std::is_trivially_copyable_v<ContactRow> && std::is_trivially_destructible_v<ContactRow>);

inline constexpr int FoundImage = 8;

// The text of a table column: the surname, then the sub-items.
inline std::string_view ColumnText(const ContactRow& row, int column)
{
    return column == 0 ? row.Caption.View() : row.SubItems[static_cast<std::size_t>(column - 1)];
}

// What makes two contacts the same for an import: the caption and sub-items 0 to 4, byte for byte.
using ContactKey = std::array<std::string_view, 6>;

inline ContactKey KeyOf(const ContactRow& row)
{
    const RowSubItems& s = row.SubItems;
    return { row.Caption, s.FirstName, s.Phone, s.Mobile, s.Fax, s.Mail };
}
