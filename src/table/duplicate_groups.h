#pragma once

#include "base/extra_fields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// A contact as the duplicate search reads it; the texts are Windows-1252 bytes as in the book.
struct DuplicateCandidate {
    std::uint16_t RecordNo = 0;
    std::string_view Surname;
    std::string_view FirstName;
    std::array<std::string_view, 3> Numbers; // phone, mobile, fax
    std::string_view Mail;
    ExtraFieldItems Extras; // the six extra fields' texts
};

// Why contacts are one group: bits of a mask.
enum DuplicateReason : unsigned {
    SameNames = 1, // the same surname and name, folded, also swapped
    SameNumber = 2, // a number with the same digits
    SameMail = 4, // a mail address, whatever its case
};

// The names the tool prints for the reasons of mask, in this order: "nomi", "numero", "mail".
std::vector<std::string_view> ReasonNames(unsigned reasons);

struct DuplicateGroup {
    std::vector<std::uint16_t> Records; // ascending
    unsigned Reasons = 0;
};

// True when the candidates of these two indexes (the order they were added in) were said not to
// be one person: no link is made straight between them.
using KeptApart = std::function<bool(std::size_t, std::size_t)>;

// Finds the groups of contacts connected by shared names, numbers or mails. Each contact's folded
// texts are hashed as it comes, so the work grows with the contacts, not with their pairs, and no
// text of a contact is kept but its keys.
class DuplicateFinder {
public:
    explicit DuplicateFinder(KeptApart apart = {}, std::size_t expected = 0);
    ~DuplicateFinder();
    DuplicateFinder(const DuplicateFinder&) = delete;
    DuplicateFinder& operator=(const DuplicateFinder&) = delete;

    void Add(const DuplicateCandidate& candidate);
    // The groups of the candidates added, in the order of their first record.
    std::vector<DuplicateGroup> Groups();

private:
    class Keys;
    std::unique_ptr<Keys> keys_;
    std::vector<std::uint16_t> records_;
};
