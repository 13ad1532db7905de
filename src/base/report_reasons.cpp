#include "base/report_reasons.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr std::string_view LineWord = "riga ";

// line without a leading "riga L: " or "riga L (Name): ", or nothing when it has none.
bool SkipLineNumber(std::string_view& line)
{
    if (!line.starts_with(LineWord))
        return false;
    std::size_t at = LineWord.size();
    const std::size_t digits = at;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9')
        ++at;
    if (at == digits)
        return false;
    std::string_view rest = line.substr(at);
    if (rest.starts_with(" (")) {
        const std::size_t close = rest.find("): ");
        if (close == std::string_view::npos)
            return false;
        rest.remove_prefix(close + 1);
    }
    if (!rest.starts_with(": "))
        return false;
    line = rest.substr(2);
    return true;
}

} // namespace

std::string_view ReasonOf(std::string_view line)
{
    if (!SkipLineNumber(line)) {
        // A file's name, perhaps with its contact's, then perhaps the line in that file.
        const std::size_t colon = line.find(": ");
        if (colon != std::string_view::npos) {
            line.remove_prefix(colon + 2);
            SkipLineNumber(line);
        }
    }
    return line.substr(0, line.find(" → "));
}

std::vector<ReasonCount> GroupReasons(const std::vector<std::string>& lines)
{
    std::vector<ReasonCount> groups;
    std::unordered_map<std::string_view, std::size_t> index;
    for (const std::string& line : lines) {
        const std::string_view reason = ReasonOf(line);
        const auto [found, added] = index.try_emplace(reason, groups.size());
        if (added)
            groups.push_back({ std::string(reason), 0 });
        ++groups[found->second].Count;
    }
    std::stable_sort(groups.begin(), groups.end(),
        [](const ReasonCount& a, const ReasonCount& b) { return a.Count > b.Count; });
    return groups;
}

std::string ReasonCountLine(const ReasonCount& reason, Digits digits)
{
    return CountText(static_cast<long long>(reason.Count), "volta", "volte", digits) + ": " + reason.Reason;
}
