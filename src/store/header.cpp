/*
 * Translates between BookState and record 0 in memory: ReadHeader takes the password and group
 * names out of an unscrambled record, and HeaderRecord puts them back. The two have to mirror each
 * other, crossing included: group 2 sits in Mobile and group 3 in Fax. SetPassword only cuts
 * bytes, so a typed text goes through BookPasswordFrom first.
 */
#include "store/header.h"

#include "base/windows1252.h"
#include "base/wipe_text.h"

std::string PadGroupName(std::string_view text)
{
    std::string name(text.substr(0, GroupNameLength));
    name.resize(GroupNameLength, ' ');
    return name;
}

void ReadHeader(BookState& state, const BookRecord& h)
{
    auto& g = state.GroupNames;
    state.BookPassword = std::string(h.Surname.View().substr(0, PasswordLength));
    g[0] = PadGroupName(h.FirstName.View());
    g[1] = PadGroupName(h.Phone.View());
    g[2] = PadGroupName(h.Mobile.View());
    g[3] = PadGroupName(h.Fax.View());
    // Groups 4 to 6 share the mail field, found by position.
    const std::string_view mail = h.Mail.View();
    // With 20 characters of mail, group 5 gets the last 8, and group 6 starts at min(20, 24) = 20
    // and becomes 12 spaces. Without the min, substr would throw out_of_range.
    for (std::size_t i = 0; i < 3; ++i)
        g[4 + i] = PadGroupName(mail.substr(std::min(mail.size(), i * GroupNameLength)));
    g[TrashGroup] = "Cestino";
}

void ApplyGroupNames(const BookState& state)
{
    // Calling an empty std::function throws, so a state with no selector attached is passed over.
    if (state.GroupNamesApplied)
        state.GroupNamesApplied(state);
}

BookRecord HeaderRecord(const BookState& state)
{
    // A fresh record: the fields the header does not use stay zero.
    BookRecord h {};
    const auto& g = state.GroupNames;
    h.Surname.Assign(state.BookPassword);
    h.FirstName.Assign(g[0]);
    h.Phone.Assign(g[1]);
    h.Mobile.Assign(g[2]);
    h.Fax.Assign(g[3]);
    // Relies on names padded to exactly 12: they fill 36 of the 40 bytes, with groups 5 and 6 at
    // offsets 12 and 24, where ReadHeader looks.
    h.Mail.Assign(g[4] + g[5] + g[6]);
    return h;
}

std::string DefaultGroupName(int group)
{
    return "Gruppo " + std::to_string(group);
}

void SetDefaultGroupNames(BookState& state)
{
    for (int i = 0; i < TrashGroup; ++i)
        state.GroupNames[static_cast<std::size_t>(i)] = PadGroupName(DefaultGroupName(i));
    state.GroupNames[TrashGroup] = "Cestino";
}

void SetPassword(BookState& state, std::string_view newPassword)
{
    state.BookPassword = std::string(newPassword.substr(0, PasswordLength));
}

std::string BookPasswordFrom(std::string_view typed)
{
    const std::string outside = OutsideWindows1252(typed);
    if (!outside.empty())
        throw RunError("Password con caratteri non ammessi: " + outside);
    // The whole text converted is wiped: only the part kept stays in memory.
    std::string converted = Windows1252FromUtf8(typed);
    const WipeOnExit wipe(converted);
    return converted.substr(0, PasswordLength);
}
