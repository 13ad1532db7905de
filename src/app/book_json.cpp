#include "app/book_json.h"

#include "base/extra_fields.h"
#include "base/windows1252.h"

namespace {

// JSON's short escapes of the controls 8 to 13; "u" marks the one without (11, vertical tab).
constexpr char ShortEscapes[] = "btnufr";

// A JSON string of Windows-1252 text: quote, backslash and the controls (C0, DEL, C1) escaped,
// the rest as UTF-8.
void AppendText(std::string& out, std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c >= 8 && c <= 13 && ShortEscapes[c - 8] != 'u') {
            out += '\\';
            out += ShortEscapes[c - 8];
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += Hex[c >> 4];
            out += Hex[c & 15];
        } else if (c < 0x80) {
            out += ch;
        } else {
            const std::size_t at = out.size();
            AppendUtf8FromWindows1252(out, { &ch, 1 });
            // The bytes Windows-1252 leaves undefined read as C1 controls (C2 80 to C2 9F), kept
            // off the terminal as the C0 ones are.
            const auto second = static_cast<unsigned char>(out.back());
            if (out.size() - at == 2 && static_cast<unsigned char>(out[at]) == 0xC2 && second < 0xA0) {
                out.resize(at);
                out += "\\u00";
                out += Hex[second >> 4];
                out += Hex[second & 15];
            }
        }
    }
    out += '"';
}

// A JSON array of the texts of any range.
template <typename Texts> void AppendTexts(std::string& out, const Texts& items)
{
    char separator = '[';
    for (const std::string_view item : items) {
        out += separator;
        AppendText(out, item);
        separator = ',';
    }
    out += ']';
}

template <std::size_t N> void AppendField(std::string& out, const char* name, const CountedString<N>& field)
{
    out += ",\"";
    out += name;
    out += "\":";
    AppendText(out, field.View());
}

} // namespace

void AppendHeaderJson(std::string& out, const BookState& state)
{
    out += "{\"groups\":";
    AppendTexts(out, state.GroupNames);
    out += ",\"protected\":";
    out += state.BookPassword.empty() ? "false" : "true";
    out += ",\"next\":";
    out += std::to_string(state.NextRecordNo);
    out += "}\n";
}

void AppendContactJson(std::string& out, std::uint16_t recordNo, const BookRecord& record)
{
    out += "{\"record\":";
    out += std::to_string(recordNo);
    out += ",\"group\":";
    out += std::to_string(record.Group);
    AppendField(out, "surname", record.Surname);
    AppendField(out, "name", record.FirstName);
    AppendField(out, "phone", record.Phone);
    AppendField(out, "mobile", record.Mobile);
    AppendField(out, "fax", record.Fax);
    AppendField(out, "mail", record.Mail);
    out += ",\"captions\":";
    AppendTexts(out, CaptionItems(record.PackedCaptions.View()));
    out += ",\"values\":";
    AppendTexts(out, ValueItems(record.PackedValues.View()));
    out += "}\n";
}
