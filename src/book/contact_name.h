#pragma once

#include "store/book_record.h"

#include <string>

// How messages and report lines name a contact of an unscrambled record, in UTF-8: "Rossi
// Mario", else its mail or a number, so that a contact without names is named too.
std::string ContactName(const BookRecord& plain);
