#include "csv/csv_reader.h"

#include "base/ascii_text.h"
#include "book/contact_builder.h"
#include "book/contact_captions.h"
#include "csv/csv_columns.h"

#include "base/line_source.h"
#include "base/windows1252.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>

namespace {

constexpr char Delimiters[] = { ',', ';' };
// Web mail exports put several values in one cell this way.
constexpr std::string_view ValueSeparator = " ::: ";

struct CsvRecord {
    std::vector<std::string> Fields; // UTF-8
    std::size_t Count = 0; // fields of the row, also those a row too long did not keep
    std::size_t Line = 0;
    std::size_t End = 0;
    bool Unterminated = false; // a quote still open at the end of the file
    bool LinesLost = false; // and the lines after the row's first were too many to read again
    bool TooLong = false;
    bool Cut = false; // a line of the row was cut: what followed on it is gone
};

// A field cut to its limit may end inside a UTF-8 sequence: that sequence goes.
void DropCutSequence(std::string& field)
{
    std::size_t i = field.size();
    std::size_t trail = 0;
    while (i > 0 && trail < 3 && (static_cast<unsigned char>(field[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++trail;
    }
    if (i == 0)
        return;
    const unsigned char lead = static_cast<unsigned char>(field[i - 1]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > trail + 1)
        field.erase(i - 1);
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

int KnownNames(std::string_view line, char delimiter)
{
    const auto names = SplitHeader(line, delimiter);
    return static_cast<int>(std::count_if(
        names.begin(), names.end(), [](std::string_view n) { return ColumnOfHeader(n).has_value(); }));
}

char DelimiterOf(std::string_view firstLine)
{
    return KnownNames(firstLine, ';') > KnownNames(firstLine, ',') ? ';' : ',';
}

// The records of the lines, one at a time, RFC 4180: a quoted field may hold the delimiter, line
// breaks and "" for a quote. Each line is scanned once, however many a row spans, and a row keeps
// bounded memory: a field its first FieldLimit bytes (more than any field of the book, where it
// is cut with a report line), a row RowLimit bytes (past them it is skipped). A quote still open
// at the end of the file gives the row up, and its lines after the first are read again when
// they were few enough to keep.
class CsvRows {
public:
    static constexpr std::size_t FieldLimit = 1 << 12;
    static constexpr std::size_t RowLimit = 1 << 22;
    static constexpr std::size_t AgainLimit = 1 << 20;

    explicit CsvRows(LineSource& lines)
        : lines_(lines)
    {
        Line first;
        if (!Read(first))
            return;
        if (first.Text.starts_with("\xEF\xBB\xBF"))
            first.Text.erase(0, 3);
        delimiter_ = DelimiterOf(first.Text);
        again_.push_back(std::move(first));
    }

    bool Next(CsvRecord& record)
    {
        Line line;
        if (!Take(line))
            return false;
        StartRow(record, line);
        const std::size_t firstEnd = line.End;
        while (!Scan(line.Text, record) && !line.Cut) {
            if (!Take(line)) {
                GiveUp(record, firstEnd);
                return true;
            }
            Keep(line);
            record.Cut = record.Cut || line.Cut;
        }
        EndField(record);
        for (std::string& field : record.Fields) {
            if (!IsValidUtf8(field))
                field = Utf8FromWindows1252(field);
        }
        record.End = line.End;
        return true;
    }

private:
    struct Line {
        std::string Text;
        std::size_t Number = 0;
        std::size_t End = 0;
        bool Cut = false;
    };

    bool Read(Line& line)
    {
        std::string_view text;
        if (!lines_.Next(text))
            return false;
        line = { std::string(text), ++number_, static_cast<std::size_t>(lines_.Done()), lines_.Cut() };
        return true;
    }
    // The next line, from those to read again first.
    bool Take(Line& line)
    {
        if (again_.empty())
            return Read(line);
        line = std::move(again_.front());
        again_.pop_front();
        return true;
    }
    // A line after a row's first, kept while the row's quote may never close.
    void Keep(const Line& line)
    {
        kept_ += line.Text.size();
        if (kept_ <= AgainLimit)
            keptLines_.push_back(line);
        else
            keptLines_.clear();
    }
    void GiveUp(CsvRecord& record, std::size_t firstEnd)
    {
        record.Unterminated = true;
        record.LinesLost = kept_ > AgainLimit;
        record.End = firstEnd;
        again_.insert(again_.begin(), std::make_move_iterator(keptLines_.begin()),
            std::make_move_iterator(keptLines_.end()));
    }

    void StartRow(CsvRecord& record, const Line& line)
    {
        record.Fields.clear();
        record.Count = 0;
        record.Line = line.Number;
        record.Unterminated = record.LinesLost = record.TooLong = false;
        record.Cut = line.Cut;
        quoted_ = false;
        used_ = 0;
        kept_ = 0;
        keptLines_.clear();
        NewField(record);
    }
    void NewField(CsvRecord& record)
    {
        if (record.Count > 0)
            EndField(record);
        ++record.Count;
        fieldStart_ = true;
        used_ += sizeof(std::string);
        record.TooLong = record.TooLong || used_ > RowLimit;
        if (!record.TooLong)
            record.Fields.emplace_back();
    }
    static void EndField(CsvRecord& record)
    {
        if (!record.TooLong && record.Fields.back().size() == FieldLimit)
            DropCutSequence(record.Fields.back());
    }
    void Add(CsvRecord& record, char c)
    {
        if (record.TooLong || record.Fields.back().size() == FieldLimit)
            return;
        record.TooLong = ++used_ > RowLimit;
        if (!record.TooLong)
            record.Fields.back() += c;
    }
    // The fields of text added to the record: true when the row ends with it, false while a quoted
    // field is still open at its end (the line break is then the field's).
    bool Scan(std::string_view text, CsvRecord& record)
    {
        if (quoted_)
            Add(record, '\n');
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (quoted_) {
                if (c != '"')
                    Add(record, c);
                else if (i + 1 < text.size() && text[i + 1] == '"')
                    Add(record, text[++i]);
                else
                    quoted_ = false;
            } else if (c == delimiter_) {
                NewField(record);
                continue;
            } else if (c == '"' && fieldStart_) {
                quoted_ = true;
            } else {
                Add(record, c);
            }
            fieldStart_ = false;
        }
        return !quoted_;
    }

    LineSource& lines_;
    char delimiter_ = ',';
    std::size_t number_ = 0;
    std::deque<Line> again_;
    std::vector<Line> keptLines_; // the lines after the row's first, to read again
    std::size_t kept_ = 0; // their bytes, also those not kept
    std::size_t used_ = 0; // the bytes the row keeps
    bool quoted_ = false;
    bool fieldStart_ = true;
};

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
    if (lower.find("mobile") != std::string::npos || lower.find("cell") != std::string::npos)
        return MainField::Mobile;
    return lower.find("fax") != std::string::npos ? MainField::Fax : MainField::Phone;
}

class RowMapper {
public:
    explicit RowMapper(const std::vector<std::string>& header)
    {
        for (std::size_t i = 0; i < header.size(); ++i) {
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

    void Map(const CsvRecord& row, ContactBuilder& b) const
    {
        for (std::size_t i = 0; i < row.Fields.size(); ++i) {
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
    return std::any_of(
        std::begin(Delimiters), std::end(Delimiters), [&](char d) { return KnownNames(firstLine, d) >= 2; });
}

std::size_t ForEachCsvContact(LineSource& lines, ContactBuilder& builder, std::vector<ReportLine>& report,
    const std::function<void(const IncomingContact& contact, std::size_t endOffset)>& take,
    const std::function<void()>& reported)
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
        if (IsBlank(row) && !row.Unterminated && !row.TooLong)
            continue;
        ++found;
        if (row.Unterminated) {
            report.push_back({ row.Line,
                row.LinesLost ? "virgolette mai chiuse, saltate la riga e le seguenti fino alla fine del file"
                              : "virgolette mai chiuse, riga saltata" });
        } else if (row.TooLong) {
            report.push_back({ row.Line, "riga troppo lunga, saltata" });
        } else if (row.Count > mapper.Width()) {
            report.push_back({ row.Line,
                std::to_string(row.Count) + " campi invece di " + std::to_string(mapper.Width())
                    + ", riga saltata" });
        } else {
            builder.Start(row.Line);
            if (row.Cut)
                builder.Report(row.Line,
                    "riga tagliata dopo " + std::to_string(FileLineSource::LineLimit)
                        + " byte, il resto perso");
            mapper.Map(row, builder);
            take(builder.Finish(), row.End);
            continue;
        }
        if (reported)
            reported();
    }
    return found;
}

std::size_t ForEachCsvContact(std::string_view text, const std::array<std::string, 8>& groupNames,
    std::vector<ReportLine>& report,
    const std::function<void(const IncomingContact& contact, std::size_t endOffset)>& take)
{
    TextLineSource lines(text);
    ContactBuilder builder(groupNames, report, true);
    return ForEachCsvContact(lines, builder, report, take);
}
