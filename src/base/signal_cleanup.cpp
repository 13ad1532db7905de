/*
 * Runs registered actions when a signal is about to end the process. Objects and handler share a
 * small table of slots: the first constructor installs the handler, each constructor looks for a
 * free slot, and the destructor frees it.
 */
#include "base/signal_cleanup.h"

#include <atomic>
#include <csignal>

namespace {

struct Slot {
    std::atomic<void (*)(const void*)> Action { nullptr };
    std::atomic<const void*> Data { nullptr };
};

// A few at once are plenty: a temporary file and a password prompt.
constexpr int SlotCount = 4;
Slot Slots[SlotCount];
constexpr int Signals[] = { SIGINT, SIGTERM, SIGHUP };

void OnSignal(int signal)
{
    for (Slot& s : Slots) {
        if (auto action = s.Action.load())
            action(s.Data.load());
    }
    // The signal is blocked while its handler runs, so the raised one stays pending and ends the
    // process by default action once the handler returns.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void InstallOnce()
{
    static const bool installed = [] {
        for (const int signal : Signals) {
            struct sigaction old { };
            // Also leaves an ignored signal ignored, as SIGHUP is under nohup.
            if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
                struct sigaction now { };
                now.sa_handler = OnSignal;
                sigemptyset(&now.sa_mask);
                // Blocks the other signals too, so that one handler cannot interrupt another
                // halfway through the actions.
                for (const int other : Signals)
                    sigaddset(&now.sa_mask, other);
                sigaction(signal, &now, nullptr);
            }
        }
        return true;
    }();
    (void)installed;
}

} // namespace

SignalCleanup::SignalCleanup(void (*action)(const void*), const void* data)
{
    InstallOnce();
    // Everything runs on one thread; the handler sees the data before the action.
    for (int i = 0; i < SlotCount; ++i) {
        if (Slots[i].Action.load() == nullptr) {
            Slots[i].Data.store(data);
            Slots[i].Action.store(action);
            slot_ = i;
            return;
        }
    }
}

SignalCleanup::~SignalCleanup()
{
    // Clearing Action is enough: the handler skips the slot and the next constructor may take it.
    if (slot_ >= 0)
        Slots[slot_].Action.store(nullptr);
}
