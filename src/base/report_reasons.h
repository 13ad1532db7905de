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

// Each reason once, the most frequent first; reasons as frequent in the order they first came.
std::vector<ReasonCount> GroupReasons(const std::vector<std::string>& lines);

// "794 volte: reason", "1 volta: reason".
std::string ReasonCountLine(const ReasonCount& reason, Digits digits);
