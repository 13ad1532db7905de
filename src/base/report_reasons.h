#pragma once

// The report lines of an import or a sync grouped by their reason, so that twenty thousand lines
// of a few kinds read as a few counted lines.
//
//   "riga 7 (Rossi Mario): \"Cognome\" tagliato a 12 caratteri"
//   "42.vcf (Rossi Mario): riga 7: \"Cellulare\" scritto senza +39 → 3471234567"
//   give "\"Cognome\" tagliato a 12 caratteri" and "\"Cellulare\" scritto senza +39".

#include "base/count_words.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The reason of line: after its "riga L: " or "riga L (Name): ", after a file's "NAME: " or
// "NAME (Name): " before that, and before the " → " that gives the line's own value.
std::string_view ReasonOf(std::string_view line);

struct ReasonCount {
    std::string Reason;
    std::size_t Count = 0;
};

// Each reason once, the most frequent first; reasons as frequent in the order they first came. A
// LinesLeftOut line counts as the lines it stands for.
std::vector<ReasonCount> GroupReasons(const std::vector<std::string>& lines);

// The line that stands for count lines of reason a report did not keep: "altre N righe non
// mostrate: reason", "un'altra riga non mostrata: reason".
std::string LinesLeftOut(std::size_t count, std::string_view reason);

// The lines of a report kept up to a limit and the rest counted by reason, so that a file of
// millions of faults costs little memory and its counts stay true.
class BoundedReport {
public:
    static constexpr std::size_t KeptLines = 10000;
    // Reasons of lines not kept counted apart; those after them together.
    static constexpr std::size_t CountedReasons = 100;

    explicit BoundedReport(std::vector<std::string>& lines)
        : lines_(lines)
    {
    }
    void Add(std::string line);
    // One LinesLeftOut line for each reason of the lines not kept.
    void Finish();

private:
    std::vector<std::string>& lines_;
    std::vector<ReasonCount> leftOut_;
};

// "794 volte: reason", "1 volta: reason".
std::string ReasonCountLine(const ReasonCount& reason, Digits digits);
