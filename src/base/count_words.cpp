/*
 * Writes counts as text, the sign kept apart from the digits while they are grouped.
 */
#include "base/count_words.h"

std::string NumberText(long long n, Digits digits)
{
    std::string plain = std::to_string(n < 0 ? -n : n);
    if (digits == Digits::Grouped) {
        // From the right: 1234567 gets its dots at 4, then at 1, giving 1.234.567.
        for (std::size_t at = plain.size(); at > 3; at -= 3)
            plain.insert(at - 3, 1, '.');
    }
    return n < 0 ? "-" + plain : plain;
}

std::string CountText(long long n, std::string_view singular, std::string_view plural, Digits digits)
{
    return NumberText(n, digits) + " " + std::string(n == 1 ? singular : plural);
}
