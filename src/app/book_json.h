#pragma once

#include "store/book_state.h"

#include <string>

// The JSON lines of the tool's dump, texts turned into UTF-8, each appended to out with its line
// end, in the compact form (no spaces). The password is never part of them.

// {"groups":[8 names as held],"protected":bool,"next":NextRecordNo}
void AppendHeaderJson(std::string& out, const BookState& state);

// {"record":n,"group":g,"surname":...,"mail":...,"captions":[6],"values":[6]}, the extra
// fields unpacked as the record editor shows them.
void AppendContactJson(std::string& out, std::uint16_t recordNo, const BookRecord& record);
