#pragma once

#include "store/book_state.h"

#include <nlohmann/json.hpp>

// The JSON lines of the tool's dump, texts turned into UTF-8. The password is never part of it.

// {"groups":[8 names as held],"protected":bool,"next":NextRecordNo}
nlohmann::ordered_json HeaderJson(const BookState& state);

// {"record":n,"group":g,"surname":...,"mail":...,"captions":[6],"values":[6]}, the extra
// fields unpacked as the record editor shows them.
nlohmann::ordered_json ContactJson(std::uint16_t recordNo, const BookRecord& record);
