/*
 * Turns CSV text into contacts, one row at a time. CsvRows pulls lines from a LineSource, guesses
 * the delimiter from the first one and joins lines while a quoted field is open; the first record
 * it gives is the header. RowMapper is built from that header and sends the cells of later rows to
 * a ContactBuilder by column. ForEachCsvContact drives both, reports rows it has to skip and
 * passes finished contacts to the callback. Rows must be checked against the header's width before
 * they are mapped.
 */
#include "vcard/csv_reader.h"

#include "vcard/card_fields.h"
#include "vcard/contact_builder.h"
#include "vcard/csv_columns.h"
#include "vcard/vcard_text.h"

#include "base/line_source.h"
#include "base/windows1252.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>

namespace {

// IsCsvHeader tries these; DelimiterOf names the same two itself, so a new one has to be added in
// both places.
constexpr char Delimiters[] = { ',', ';' };
// Web mail exports put several values in one cell this way.
constexpr std::string_view ValueSeparator = " ::: ";

// Line and End locate the record in the input: the number of its first line and the offset after
// its last. With Unterminated set, Fields holds just what was split before the text ran out, not
// converted to UTF-8, and must not be mapped.
struct CsvRecord {
    std::vector<std::string> Fields; // UTF-8
    std::size_t Line = 0;
    std::size_t End = 0;
    bool Unterminated = false;
};

// The fields of text, RFC 4180: a quoted field may hold the delimiter, line breaks and "" for a
// quote. False when a quoted field is still open at the end.
bool SplitFields(std::string_view text, char delimiter, std::vector<std::string>& fields)
{
    fields.clear();
    for (std::size_t pos = 0;; ++pos) {
        std::string& field = fields.emplace_back();
        if (pos < text.size() && text[pos] == '"') {
            for (++pos;; ++pos) {
                if (pos >= text.size())
                    return false;
                // A doubled quote adds one quote and steps over both: "a ""b""" gives a "b". A
                // single one closes the field.
                if (text[pos] != '"')
                    field += text[pos];
                else if (pos + 1 < text.size() && text[pos + 1] == '"')
                    field += text[++pos];
                else
                    break;
            }
            ++pos;
        }
        // Text between a closing quote and the next delimiter is kept, so "a"b,c gives ab and c.
        const std::size_t end = std::min(text.find(delimiter, pos), text.size());
        field.append(text.substr(pos, end - pos));
        pos = end;
        // Tested before the loop steps over the delimiter, so a trailing one still yields an empty
        // last field: for a, the comma is at 1, pos goes to 2, and a second, empty field is added
        // before returning.
        if (pos == text.size())
            return true;
    }
}

std::vector<std::string_view> SplitHeader(std::string_view line, char delimiter)
{
    std::vector<std::string_view> names;
    while (true) {
        const std::size_t at = line.find(delimiter);
        names.push_back(line.substr(0, at));
        if (at == std::string_view::npos)
            return names;
        line.remove_prefix(at + 1);
    }
}

// Quotes are not interpreted here: the line is cut at every delimiter and the pieces are looked up
// as they stand.
int KnownNames(std::string_view line, char delimiter)
{
    const auto names = SplitHeader(line, delimiter);
    return static_cast<int>(std::count_if(
        names.begin(), names.end(), [](std::string_view n) { return ColumnOfHeader(n).has_value(); }));
}

char DelimiterOf(std::string_view firstLine)
{
    // A tie goes to the comma, as with a header of a single column, which has no delimiter to
    // count by.
    return KnownNames(firstLine, ';') > KnownNames(firstLine, ',') ? ';' : ',';
}

// The records of the lines, one at a time: a record goes on over the lines its quoted fields
// hold, up to RowLimit bytes; past them, or at the end of the file, the quote never closes, the
// row is given up and the lines after its first are read again.
class CsvRows {
public:
    static constexpr std::size_t RowLimit = 1 << 16;

    explicit CsvRows(LineSource& lines)
        : lines_(lines)
    {
        Line first;
        if (!Read(first))
            return;
        if (first.Text.starts_with("\xEF\xBB\xBF"))
            first.Text.erase(0, 3);
        delimiter_ = DelimiterOf(first.Text);
        // The first line is read just to choose the delimiter, then put back without its BOM, so
        // that Next returns it as the header record with line number 1.
        again_.push_back(std::move(first));
    }

    bool Next(CsvRecord& record)
    {
        taken_.clear();
        if (!Take())
            return false;
        record.Line = taken_.front().Number;
        record.Unterminated = false;
        text_ = taken_.front().Text;
        while (!SplitFields(text_, delimiter_, record.Fields)) {
            // The size is tested before another line is added, so text_ may pass RowLimit by one
            // line. The limit also bounds the work, as the whole text is split again after each
            // added line.
            if (text_.size() > RowLimit || !Take()) {
                record.Unterminated = true;
                again_.insert(again_.begin(), std::make_move_iterator(taken_.begin() + 1),
                    std::make_move_iterator(taken_.end()));
                record.End = taken_.front().End;
                return true;
            }
            text_.append(1, '\n').append(taken_.back().Text);
        }
        // Done after splitting and per field, so one Windows-1252 cell does not change how its
        // UTF-8 neighbours are read.
        for (std::string& field : record.Fields) {
            if (!IsValidUtf8(field))
                field = Utf8FromWindows1252(field);
        }
        record.End = taken_.back().End;
        return true;
    }

private:
    struct Line {
        std::string Text;
        std::size_t Number = 0;
        std::size_t End = 0;
    };

    bool Read(Line& line)
    {
        std::string_view text;
        if (!lines_.Next(text))
            return false;
        // Copied, because taken_ and again_ hold lines while further ones are read.
        line = { std::string(text), ++number_, static_cast<std::size_t>(lines_.Done()) };
        return true;
    }
    // The next line into taken_, from those to read again first.
    bool Take()
    {
        Line line;
        if (!again_.empty()) {
            line = std::move(again_.front());
            again_.pop_front();
        } else if (!Read(line)) {
            return false;
        }
        taken_.push_back(std::move(line));
        return true;
    }

    LineSource& lines_;
    char delimiter_ = ',';
    std::size_t number_ = 0;
    std::deque<Line> again_;
    std::vector<Line> taken_; // the lines of the record being read
    std::string text_;
};

// Never returns an empty list: a cell without the separator gives one trimmed value, and "a ::: b"
// gives a and b.
std::vector<std::string> Values(std::string_view cell)
{
    std::vector<std::string> values;
    while (true) {
        const std::size_t at = cell.find(ValueSeparator);
        values.emplace_back(Trim(cell.substr(0, at)));
        if (at == std::string_view::npos)
            return values;
        cell.remove_prefix(at + ValueSeparator.size());
    }
}

MainField KindOfPhone(std::string_view kind)
{
    std::string lower(kind);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Mobile is tested before fax, so a kind naming both counts as Mobile; an empty or unknown
    // kind ends as Phone.
    if (lower.find("mobile") != std::string::npos || lower.find("cell") != std::string::npos)
        return MainField::Mobile;
    return lower.find("fax") != std::string::npos ? MainField::Fax : MainField::Phone;
}

class RowMapper {
public:
    explicit RowMapper(const std::vector<std::string>& header)
    {
        for (std::size_t i = 0; i < header.size(); ++i) {
            // Copied, since the header's record is overwritten by the rows that follow.
            names_.push_back(header[i]);
            columns_.push_back(ColumnOfHeader(header[i]));
            numbers_.push_back(PhoneNumberOfHeader(header[i]));
            if (columns_.back() == CsvColumn::PhoneKind)
                kindColumn_[numbers_.back()] = i;
        }
    }
    std::size_t Width() const { return columns_.size(); }
    bool KnowsAColumn() const
    {
        return std::any_of(columns_.begin(), columns_.end(), [](const auto& c) { return c.has_value(); });
    }

    // The row may be shorter than the header, its missing cells counting as absent, but not
    // longer: columns_ and names_ are indexed by cell without a check.
    void Map(const CsvRecord& row, ContactBuilder& b) const
    {
        for (std::size_t i = 0; i < row.Fields.size(); ++i) {
            // Blank cells are passed over first, so an unknown column is reported just for rows
            // that have something in it.
            if (Trim(row.Fields[i]).empty())
                continue;
            if (columns_[i])
                MapCell(*columns_[i], i, row, b);
            else
                b.LeftOut(row.Line, names_[i], "colonna che la rubrica non tiene, lasciata fuori");
        }
    }

private:
    void MapCell(CsvColumn column, std::size_t i, const CsvRecord& row, ContactBuilder& b) const
    {
        const std::string& cell = row.Fields[i];
        const std::size_t line = row.Line;
        switch (column) {
        case CsvColumn::Surname:
            return b.Main(MainField::Surname, Trim(cell), line);
        case CsvColumn::FirstName:
            return b.Main(MainField::FirstName, Trim(cell), line);
        case CsvColumn::FullName:
            return b.Main(MainField::FullName, Trim(cell), line);
        case CsvColumn::Phone:
            return b.Main(MainField::Phone, Trim(cell), line);
        case CsvColumn::Mobile:
            return b.Main(MainField::Mobile, Trim(cell), line);
        case CsvColumn::Fax:
            return b.Main(MainField::Fax, Trim(cell), line);
        case CsvColumn::Note:
            return b.Note(cell, line);
        case CsvColumn::Company:
            return b.Organisation(Trim(cell), Trim(cell), line);
        case CsvColumn::Birthday:
            return b.Extra(BirthdayCaption, Trim(cell), line);
        case CsvColumn::Web:
            return b.Extra(WebCaption, Trim(cell), line);
        case CsvColumn::PhoneKind:
            // Nothing to store by itself; the NumberedPhone case looks this cell up through
            // kindColumn_.
            return;
        case CsvColumn::Mail:
            for (const std::string& mail : Values(cell))
                b.Main(MainField::Mail, mail, line);
            return;
        case CsvColumn::Group:
            for (std::string group : Values(cell))
                b.Category(
                    group.starts_with("* ") ? std::string_view(group).substr(2) : std::string_view(group));
            return;
        case CsvColumn::NumberedPhone: {
            const auto kind = kindColumn_.find(numbers_[i]);
            // A short row may end before its kind cell; the kind is then empty and the number goes
            // to Phone.
            const std::string_view kindText = kind != kindColumn_.end() && kind->second < row.Fields.size()
                ? std::string_view(row.Fields[kind->second])
                : "";
            for (const std::string& number : Values(cell))
                b.Main(KindOfPhone(kindText), number, line);
            return;
        }
        }
    }

    std::vector<std::string> names_;
    std::vector<std::optional<CsvColumn>> columns_;
    std::vector<int> numbers_;
    std::map<int, std::size_t> kindColumn_;
};

bool IsBlank(const CsvRecord& row)
{
    return std::all_of(
        row.Fields.begin(), row.Fields.end(), [](const std::string& f) { return Trim(f).empty(); });
}

} // namespace

bool IsCsvHeader(std::string_view firstLine)
{
    if (!firstLine.empty() && firstLine.back() == '\r')
        firstLine.remove_suffix(1);
    // Two known names under the same delimiter are required, so a line with one familiar word is
    // not taken for a header.
    return std::any_of(
        std::begin(Delimiters), std::end(Delimiters), [&](char d) { return KnownNames(firstLine, d) >= 2; });
}

// Returns the number of rows found, including those reported and skipped, but not the header or
// blank rows. Returns 0 without a report when there is no header or none of its columns is known.
// The callback gets the offset after the contact's row, and is not called for skipped rows.
std::size_t ForEachCsvContact(LineSource& lines, ContactBuilder& builder, std::vector<ReportLine>& report,
    const std::function<void(const IncomingContact& contact, std::size_t endOffset)>& take)
{
    CsvRows rows(lines);
    CsvRecord row;
    if (!rows.Next(row))
        return 0;
    const RowMapper mapper(row.Fields);
    if (!mapper.KnowsAColumn())
        return 0;
    std::size_t found = 0;
    while (rows.Next(row)) {
        // An unterminated row is reported even if its fields look blank, as with a line holding a
        // lone quote.
        if (IsBlank(row) && !row.Unterminated)
            continue;
        ++found;
        if (row.Unterminated) {
            report.push_back({ row.Line, "virgolette mai chiuse, riga saltata" });
        } else if (row.Fields.size() > mapper.Width()) {
            report.push_back({ row.Line,
                std::to_string(row.Fields.size()) + " campi invece di " + std::to_string(mapper.Width())
                    + ", riga saltata" });
        } else {
            // Start, Map and Finish run in this order for one row at a time, as the same builder
            // serves them all.
            builder.Start(row.Line);
            mapper.Map(row, builder);
            take(builder.Finish(), row.End);
        }
    }
    return found;
}

// For text already in memory: the builder and the row loop write to the same report.
std::size_t ForEachCsvContact(std::string_view text, const std::array<std::string, 8>& groupNames,
    std::vector<ReportLine>& report,
    const std::function<void(const IncomingContact& contact, std::size_t endOffset)>& take)
{
    TextLineSource lines(text);
    ContactBuilder builder(groupNames, report, true);
    return ForEachCsvContact(lines, builder, report, take);
}
