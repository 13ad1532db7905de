#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

// The caller's hold on a running sync: told how far it has come, and able to stop it from another
// thread. A stop takes effect at the next safe point: what was done stays done, the state is
// saved, and the result says the run was cancelled.
class SyncControl {
public:
    // done of total steps (cards looked at, fetched or written); called on the sync's thread.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    explicit SyncControl(Progress progress = {})
        : progress_(std::move(progress))
    {
    }
    SyncControl(const SyncControl&) = delete;
    SyncControl& operator=(const SyncControl&) = delete;

    // From any thread.
    void Cancel() { cancelled_.store(true); }
    bool Cancelled() const { return cancelled_.load(); }
    void Tell(std::size_t done, std::size_t total) const
    {
        if (progress_)
            progress_(done, total);
    }

private:
    Progress progress_;
    std::atomic<bool> cancelled_ { false };
};
