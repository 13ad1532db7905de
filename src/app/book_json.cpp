#include "app/book_json.h"

#include "base/extra_fields.h"
#include "base/windows1252.h"

namespace {

template <std::size_t N>
std::string Text(const CountedString<N>& field)
{
    return Utf8FromWindows1252(field.View());
}

nlohmann::ordered_json Texts(const std::array<std::string, ExtraFieldCount>& items)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const std::string& item : items)
        list.push_back(Utf8FromWindows1252(item));
    return list;
}

} // namespace

nlohmann::ordered_json HeaderJson(const BookState& state)
{
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    for (const std::string& name : state.GroupNames)
        groups.push_back(Utf8FromWindows1252(name));
    return {{"groups", groups}, {"protected", !state.BookPassword.empty()}, {"next", state.NextRecordNo}};
}

nlohmann::ordered_json ContactJson(std::uint16_t recordNo, const BookRecord& record)
{
    const ExtraFieldTexts extra = UnpackExtraFields(record.PackedCaptions.View(), record.PackedValues.View());
    return {
        {"record", recordNo},
        {"group", record.Group},
        {"surname", Text(record.Surname)},
        {"name", Text(record.FirstName)},
        {"phone", Text(record.Phone)},
        {"mobile", Text(record.Mobile)},
        {"fax", Text(record.Fax)},
        {"mail", Text(record.Mail)},
        {"captions", Texts(extra.Captions)},
        {"values", Texts(extra.Values)},
    };
}
