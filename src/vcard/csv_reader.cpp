#include "vcard/csv_reader.h"

#include "vcard/card_fields.h"
#include "vcard/contact_builder.h"
#include "vcard/csv_columns.h"
#include "vcard/vcard_text.h"

#include "base/windows1252.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

constexpr char Delimiters[] = { ',', ';' };
// Web mail exports put several values in one cell this way.
constexpr std::string_view ValueSeparator = " ::: ";

struct CsvRecord {
    std::vector<std::string> Fields;
    std::size_t Line = 0;
    std::size_t End = 0;
    bool Unterminated = false;
};

// RFC 4180 records: a quoted field may hold the delimiter, line breaks and "" for a quote.
class CsvParser {
public:
    CsvParser(std::string_view text, char delimiter)
        : text_(text)
        , delimiter_(delimiter)
    {
    }

    bool Next(CsvRecord& record)
    {
        if (pos_ >= text_.size())
            return false;
        record.Fields.clear();
        record.Line = line_;
        record.Unterminated = false;
        const std::size_t start = pos_;
        while (true) {
            std::string& field = record.Fields.emplace_back();
            if (!ReadField(field)) {
                Unterminated(record, start);
                return true;
            }
            if (pos_ >= text_.size() || text_[pos_] == '\n') {
                if (pos_ < text_.size())
                    ++pos_, ++line_;
                break;
            }
            ++pos_; // the delimiter
        }
        record.End = pos_;
        return true;
    }

private:
    // False when a quoted field runs to the end of the text.
    bool ReadField(std::string& field)
    {
        if (pos_ < text_.size() && text_[pos_] == '"') {
            ++pos_;
            while (true) {
                if (pos_ >= text_.size())
                    return false;
                const char c = text_[pos_++];
                if (c == '"' && pos_ < text_.size() && text_[pos_] == '"') {
                    field += '"';
                    ++pos_;
                } else if (c == '"') {
                    break;
                } else {
                    if (c == '\n')
                        ++line_;
                    field += c;
                }
            }
        }
        while (pos_ < text_.size() && text_[pos_] != delimiter_ && text_[pos_] != '\n')
            field += text_[pos_++];
        if (!field.empty() && field.back() == '\r')
            field.pop_back();
        return true;
    }

    // The quote never closes: the row is given up and reading goes on at the next line.
    void Unterminated(CsvRecord& record, std::size_t start)
    {
        record.Unterminated = true;
        const std::size_t end = text_.find('\n', start);
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
        line_ = record.Line + 1;
        record.End = pos_;
    }

    std::string_view text_;
    char delimiter_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
};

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
            if (columns_[i] && !Trim(row.Fields[i]).empty())
                MapCell(*columns_[i], i, row, b);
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
            return b.Extra(CompanyCaption, Trim(cell), line);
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

void ForEachCsvContact(std::string_view text, const std::array<std::string, 8>& groupNames,
    std::vector<ReportLine>& report,
    const std::function<void(const ContactFromCard& contact, std::size_t endOffset)>& take)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::string converted = IsValidUtf8(text) ? std::string() : Utf8FromWindows1252(text);
    if (!converted.empty())
        text = converted;
    CsvParser parser(text, DelimiterOf(text.substr(0, text.find('\n'))));
    CsvRecord row;
    if (!parser.Next(row))
        return;
    const RowMapper mapper(row.Fields);
    if (!mapper.KnowsAColumn()) {
        report.push_back(
            { row.Line, "nessuna colonna conosciuta nella riga di intestazione, file non letto" });
        return;
    }
    ContactBuilder builder(groupNames, report);
    while (parser.Next(row)) {
        if (row.Unterminated) {
            report.push_back({ row.Line, "virgolette mai chiuse, riga saltata" });
        } else if (row.Fields.size() > mapper.Width()) {
            report.push_back({ row.Line,
                std::to_string(row.Fields.size()) + " campi invece di " + std::to_string(mapper.Width())
                    + ", riga saltata" });
        } else if (!IsBlank(row)) {
            builder.Start();
            mapper.Map(row, builder);
            take(builder.Finish(), row.End);
        }
    }
}
