#pragma once

#include <cstddef>
#include <string>

// One thing an import could not take as it stood: the physical line (from 1) and why, in
// Italian, UTF-8.
struct ReportLine {
    std::size_t Line = 0;
    std::string Reason;
};
