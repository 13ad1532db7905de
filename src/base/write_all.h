#pragma once

#include <string_view>

// All of bytes to fd at its offset, through short writes and interruptions; errors throw RunError.
void WriteAll(int fd, std::string_view bytes);
