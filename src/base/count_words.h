#pragma once

// Counts in Italian words: "1 aggiunto", "0 aggiunti", "2 aggiunti". The window writes thousands
// with a dot ("20.794"); the tool keeps plain digits, which scripts read.

#include <string>
#include <string_view>

enum class Digits { Plain, Grouped };

std::string NumberText(long long n, Digits digits);

// n and the singular form when n is 1, the plural otherwise (zero too).
std::string CountText(long long n, std::string_view singular, std::string_view plural, Digits digits);
