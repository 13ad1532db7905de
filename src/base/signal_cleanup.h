#pragma once

// Work that must be undone when SIGINT, SIGTERM or SIGHUP ends the process (a temporary file, a
// terminal left without echo). While a SignalCleanup lives, such a signal first runs its action,
// then ends the process as it would have anyway. action runs inside the signal handler, so it
// may only make async-signal-safe calls. A handler the program set itself is left alone.
class SignalCleanup {
public:
    SignalCleanup(void (*action)(const void* data), const void* data);
    ~SignalCleanup();
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

private:
    int slot_ = -1;
};
