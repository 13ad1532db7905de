#pragma once

#include "base/file_seen.h"
#include "store/book_record.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// Told by a command that needs an open book when none is.
inline constexpr const char* NoBookOpenMessage = "Nessuna rubrica attiva. Aprire o creare rubrica";

// The state of the one open book, shared by every command for the whole run.
struct BookState {
    std::string BookFileName; // empty: no book is open
    std::string BookPassword; // at most 10 characters; empty: not protected
    std::uint16_t NextRecordNo = 1; // record number of the next appended contact
    std::array<std::string, 8> GroupNames; // 0 to 6 padded to 12; 7 is the trash
    FileSeen Seen; // the book file as this program opened or last wrote it

    // Called by ApplyGroupNames so that the group selector on screen follows the names.
    std::function<void(const BookState&)> GroupNamesApplied;
};

inline constexpr std::size_t PasswordLength = 10;
inline constexpr std::size_t GroupNameLength = 12;
// Record numbers are 16 bits wide and record 0 is the header.
inline constexpr std::uint32_t MaxRecords = 65535;
