#pragma once

#include "store/book_record.h"

#include <array>
#include <string>
#include <vector>

// A contact as the screens show it: surname, first name, phone, mobile, fax, mail.
struct Contact {
    int group = 0;
    std::string surname {}, firstName {}, phone {}, mobile {}, fax {}, mail {};
    std::string captions {}, values {}; // packed, as stored

    bool operator==(const Contact&) const = default;
};

inline BookRecord RecordOf(const Contact& c)
{
    BookRecord r {};
    r.Group = static_cast<std::int8_t>(c.group);
    r.Surname.Assign(c.surname);
    r.FirstName.Assign(c.firstName);
    r.Phone.Assign(c.phone);
    r.Mobile.Assign(c.mobile);
    r.Fax.Assign(c.fax);
    r.Mail.Assign(c.mail);
    r.PackedCaptions.Assign(c.captions);
    r.PackedValues.Assign(c.values);
    return r;
}

// The contact an unscrambled record holds.
inline Contact ContactOf(const BookRecord& r)
{
    return { r.Group, r.Surname.Str(), r.FirstName.Str(), r.Phone.Str(), r.Mobile.Str(), r.Fax.Str(),
        r.Mail.Str(), r.PackedCaptions.Str(), r.PackedValues.Str() };
}

// Header of a book with password and the default group names, unscrambled.
inline BookRecord DefaultHeader(const std::string& password = "")
{
    BookRecord h {};
    h.Surname.Assign(password);
    h.FirstName.Assign("Gruppo 0    ");
    h.Phone.Assign("Gruppo 1    ");
    h.Mobile.Assign("Gruppo 2    ");
    h.Fax.Assign("Gruppo 3    ");
    h.Mail.Assign("Gruppo 4    Gruppo 5    Gruppo 6    ");
    return h;
}

// A header without password holding these group names (0 to 6, each padded to 12), as the
// header writer stores them.
inline BookRecord HeaderWith(const std::array<std::string, 7>& g)
{
    BookRecord h {};
    h.FirstName.Assign(g[0]);
    h.Phone.Assign(g[1]);
    h.Mobile.Assign(g[2]);
    h.Fax.Assign(g[3]);
    h.Mail.Assign(g[4] + g[5] + g[6]);
    return h;
}

// The bytes of a book file holding these unscrambled records, scrambled as on disk.
inline std::string RecordsBytes(std::vector<BookRecord> records)
{
    std::string bytes;
    for (BookRecord& r : records) {
        ScrambleRecord(r);
        bytes.append(reinterpret_cast<const char*>(&r), RecordSize);
    }
    return bytes;
}

inline std::string BookBytes(const std::vector<Contact>& contacts, const std::string& password = "")
{
    std::vector<BookRecord> records { DefaultHeader(password) };
    for (const Contact& c : contacts)
        records.push_back(RecordOf(c));
    return RecordsBytes(records);
}
