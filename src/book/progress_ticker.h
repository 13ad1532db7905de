#pragma once

#include <cstddef>
#include <functional>

// Told now and then how far a long export or import has come: done of total, rows for an
// export, bytes of the file for an import. Called every few hundred rows or lines, and once at
// the end with done equal to total.
using ExchangeProgress = std::function<void(std::size_t done, std::size_t total)>;

// Tells progress after every Step-th step, so that a caller that repaints a window on each call
// costs little against the work.
class ProgressTicker {
public:
    static constexpr std::size_t Step = 512;

    ProgressTicker(const ExchangeProgress& progress, std::size_t total)
        : progress_(progress)
        , total_(total)
    {
    }

    void Stepped(std::size_t done)
    {
        if (progress_ && ++steps_ % Step == 0)
            progress_(done, total_);
    }
    void Finished()
    {
        if (progress_)
            progress_(total_, total_);
    }

private:
    const ExchangeProgress& progress_;
    std::size_t total_;
    std::size_t steps_ = 0;
};
