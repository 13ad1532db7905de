#pragma once

#include "base/run_error.h"

#include <functional>
#include <string>

// The message of the RunError that what throws, or "" when it throws none.
inline std::string ErrorOf(const std::function<void()>& what)
{
    try {
        what();
    } catch (const RunError& e) {
        return e.what();
    }
    return "";
}
