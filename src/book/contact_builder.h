#pragma once

// Turns the texts a vCard or a CSV row offers into a contact as the book holds it, with a report
// line for whatever could not be taken as it stood. Shared by both readers.

#include "book/report_line.h"

#include "base/extra_fields.h"
#include "store/book_record.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

struct IncomingContact {
    BookRecord Record; // unscrambled, ready for CommitRecord
    // Phone, mobile and fax numbers too long for their field even without spaces: their field
    // is empty and the number is kept whole in an extra field. Windows-1252; empty normally.
    // A duplicate test counts them as the field they belong in.
    std::array<std::string, 3> LongNumbers;
    std::size_t Line = 0; // where its card or row starts
};

enum class MainField { Surname, FirstName, FullName, Phone, Mobile, Fax, Mail, Count };

class ContactBuilder {
public:
    // groupNames: the book's names, to find a category's group. leftOutReported: whether what the
    // book has no field for (a property, a column, a middle name) is reported, as an import does;
    // the sync keeps it in the card.
    ContactBuilder(const std::array<std::string, 8>& groupNames, std::vector<ReportLine>& report,
        bool leftOutReported = false)
        : groupNames_(groupNames)
        , report_(report)
        , leftOutReported_(leftOutReported)
    {
    }

    // The first text of each field is the field; a further phone, mobile, fax or mail goes to
    // its extra field ("Telefono 2", ...). Texts are UTF-8.
    void Main(MainField field, std::string_view text, std::size_t line);
    // The organisation: the "Azienda" extra field, and the surname of a contact without names
    // nor a display name (name is its first part).
    void Organisation(std::string_view name, std::string_view whole, std::size_t line);
    // Another extra field, in the first free slot.
    void Extra(std::string_view caption, std::string_view text, std::size_t line);
    // An extra field that our own writer put in this slot with this caption.
    void Own(std::size_t slot, std::string_view caption, std::string_view text, std::size_t line);
    void Note(std::string_view text, std::size_t line);
    // A category: "Cestino" is the trash, a group's name that group; the first match counts.
    void Category(std::string_view name);
    // The group our own writer gave.
    void Group(int group) { ownGroup_ = group; }
    // Whether that group is given, so that categories no longer matter.
    bool HasGroup() const { return ownGroup_.has_value(); }

    // A line of the contact's report.
    void Report(std::size_t line, std::string reason) { report_.push_back({ line, std::move(reason) }); }
    // What the book has no field for, when that is reported: "\"TITLE\": reason".
    void LeftOut(std::size_t line, std::string_view what, std::string_view reason)
    {
        if (leftOutReported_)
            Report(line, "\"" + std::string(what) + "\": " + std::string(reason));
    }

    IncomingContact Finish();
    // Ready for the next contact, whose card or row starts at line, keeping the room its texts
    // took (one builder serves a file).
    void Start(std::size_t line = 0);

private:
    struct ExtraEntry {
        std::string Caption;
        std::string Text;
        std::size_t Line;
        std::optional<std::size_t> Slot; // wanted slot
        bool Own = false;
    };
    struct MainText {
        std::string Text;
        std::size_t Line = 0;
        bool Given = false;
    };

    void NamesFromOthers();
    void Further(MainField field, std::string_view text, std::size_t line);
    void ForBook(std::string& bytes, std::string_view utf8, std::string_view what, std::size_t line,
        std::string_view whatPrefix = {});
    template <std::size_t N> void Store(CountedString<N>& field, MainField which, std::string_view what);
    template <std::size_t N>
    void StoreNumber(
        CountedString<N>& field, MainField which, std::string_view what, std::string& longNumber);
    void PlaceExtras(BookRecord& record);
    bool Place(ExtraFieldTexts& fields, std::size_t slot, const ExtraEntry& entry, bool cut);

    const std::array<std::string, 8>& groupNames_;
    std::vector<ReportLine>& report_;
    bool leftOutReported_;
    std::array<MainText, static_cast<std::size_t>(MainField::Count)> main_;
    std::array<int, static_cast<std::size_t>(MainField::Count)> further_ {};
    std::vector<ExtraEntry> extras_;
    MainText organisation_;
    std::size_t line_ = 0;
    std::optional<int> ownGroup_;
    std::optional<int> categoryGroup_;
    // Room for PlaceExtras, kept from one contact to the next.
    ExtraFieldTexts fields_;
    std::vector<bool> handled_;
    std::vector<std::size_t> tooLong_;
    std::string bytes_;
    std::string caption_;
    PackedExtraFields packed_;
};
