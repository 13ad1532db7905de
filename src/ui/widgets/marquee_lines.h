#pragma once

#include "store/book_record.h"

#include <array>

using MarqueeLine = CountedString<86>;

// The three lines of the marquee, carried scrambled; they read plain once the first set-up of
// the dialog window has run UnscrambleMarqueeLines.
extern std::array<MarqueeLine, 3> MarqueeLines;

// Unscrambles the lines the first time it runs. Later runs leave them alone: the scrambler is its
// own inverse, so a second pass would scramble them again.
void UnscrambleMarqueeLines();
