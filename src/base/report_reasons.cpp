/*
 * Boils report lines down to their reasons and counts them. GroupReasons and BoundedReport::Add
 * both take their key from CountedReason, which also reads back the summary lines that
 * LinesLeftOut writes, so a report already shortened can be grouped with its counts intact. Writer
 * and reader share the wording constants below. A BoundedReport gets its summaries only from
 * Finish, called after the last Add.
 */
#include "base/report_reasons.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr std::string_view LineWord = "riga ";

// line without a leading "riga L: " or "riga L (Name): ", or nothing when it has none.
bool SkipLineNumber(std::string_view& line)
{
    // line changes only on success, so after false the caller still has the whole text.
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
        // Keeps the ": " after the bracket for the check below: " (Rossi Mario): x" becomes ": x".
        rest.remove_prefix(close + 1);
    }
    if (!rest.starts_with(": "))
        return false;
    line = rest.substr(2);
    return true;
}

constexpr std::string_view OneLeftOut = "un'altra riga non mostrata: ";
constexpr std::string_view ManyLeftOut = " righe non mostrate: ";
constexpr std::string_view ManyWord = "altre ";
constexpr std::string_view OtherReasons = "altri motivi";

// How many lines a LinesLeftOut text stands for, and reason without its words; 0 for another text.
std::size_t LinesOf(std::string_view& reason)
{
    if (reason.starts_with(OneLeftOut)) {
        reason.remove_prefix(OneLeftOut.size());
        return 1;
    }
    if (!reason.starts_with(ManyWord))
        return 0;
    std::size_t at = ManyWord.size(), count = 0;
    // At most 18 digits are read, so count cannot overflow a 64-bit size_t; a longer number fails
    // the wording check below and the text counts as an ordinary reason.
    for (; at < reason.size() && at < ManyWord.size() + 18 && reason[at] >= '0' && reason[at] <= '9'; ++at)
        count = count * 10 + static_cast<std::size_t>(reason[at] - '0');
    if (at == ManyWord.size() || reason.substr(at, ManyLeftOut.size()) != ManyLeftOut)
        return 0;
    reason.remove_prefix(at + ManyLeftOut.size());
    return count;
}

// The reason of line and how many lines it stands for: a LinesLeftOut line at the end of a report
// or in a card's lines.
std::size_t CountedReason(std::string_view line, std::string_view& reason)
{
    // The whole line is tried first: ReasonOf would take "altre 12 righe non mostrate: " for a
    // file's name and drop the count.
    reason = line;
    if (const std::size_t count = LinesOf(reason))
        return count;
    // Now a summary behind a file's name is found: "42.vcf: altre 3 righe non mostrate: x" counts
    // 3 for "x". An ordinary line gives 0, raised to 1.
    reason = ReasonOf(line);
    return std::max<std::size_t>(LinesOf(reason), 1);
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
    // Without an arrow, find gives npos and the rest of the line is kept.
    return line.substr(0, line.find(" → "));
}

std::vector<ReasonCount> GroupReasons(const std::vector<std::string>& lines)
{
    std::vector<ReasonCount> groups;
    // The keys point into lines, which does not change here; views into groups could dangle when
    // the vector grows.
    std::unordered_map<std::string_view, std::size_t> index;
    for (const std::string& line : lines) {
        std::string_view reason;
        const std::size_t count = CountedReason(line, reason);
        const auto [found, added] = index.try_emplace(reason, groups.size());
        if (added)
            groups.push_back({ std::string(reason), 0 });
        groups[found->second].Count += count;
    }
    // Positions in index no longer match after this sort, so it must come after the counting.
    std::stable_sort(groups.begin(), groups.end(),
        [](const ReasonCount& a, const ReasonCount& b) { return a.Count > b.Count; });
    return groups;
}

std::string ReasonCountLine(const ReasonCount& reason, Digits digits)
{
    return CountText(static_cast<long long>(reason.Count), "volta", "volte", digits) + ": " + reason.Reason;
}

// LinesOf parses this text back, so the two must change together.
std::string LinesLeftOut(std::size_t count, std::string_view reason)
{
    if (count == 1)
        return std::string(OneLeftOut) + std::string(reason);
    return std::string(ManyWord) + std::to_string(count) + std::string(ManyLeftOut) + std::string(reason);
}

void BoundedReport::Add(std::string line)
{
    if (lines_.size() < KeptLines) {
        lines_.push_back(std::move(line));
        return;
    }
    std::string_view reason;
    const std::size_t count = CountedReason(line, reason);
    auto found = std::find_if(
        leftOut_.begin(), leftOut_.end(), [&](const ReasonCount& r) { return r.Reason == reason; });
    // The first CountedReasons distinct reasons get entries of their own. The 101st adds the
    // "altri motivi" entry at index 100, and later new reasons are counted there, so leftOut_
    // never exceeds 101 entries.
    if (found == leftOut_.end() && leftOut_.size() > CountedReasons)
        found = leftOut_.begin() + CountedReasons;
    else if (found == leftOut_.end() && leftOut_.size() == CountedReasons)
        found = leftOut_.insert(leftOut_.end(), { std::string(OtherReasons), 0 });
    else if (found == leftOut_.end())
        found = leftOut_.insert(leftOut_.end(), { std::string(reason), 0 });
    found->Count += count;
}

void BoundedReport::Finish()
{
    for (const ReasonCount& reason : leftOut_)
        lines_.push_back(LinesLeftOut(reason.Count, reason.Reason));
    // Emptied so that a second Finish does not append the same counts again.
    leftOut_.clear();
}
