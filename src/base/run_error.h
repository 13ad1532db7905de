#pragma once

#include <stdexcept>
#include <string>

// A run-time error: the command that was running stops and its message is shown as it stands.
class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Range check error": a count, length or record number that does not fit its declared width.
[[noreturn]] void ThrowRangeError();

// The run time's text for an operating-system error number.
std::string IoErrorMessage(int err);

// Throws RunError with IoErrorMessage(err).
[[noreturn]] void ThrowIoError(int err);
