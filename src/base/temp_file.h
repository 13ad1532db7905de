#pragma once

#include "base/file_seen.h"
#include "base/signal_cleanup.h"
#include "base/unique_fd.h"

#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

// A file written beside the name it is meant for, with no name of its own (O_TMPFILE) where the
// file system allows it, so that a process killed while writing leaves nothing behind. Elsewhere,
// and for the moment between getting a name and taking the place of an older file, it is named
// ".quibro-PID-XXXXXX": SIGINT, SIGTERM and SIGHUP remove it, and the first temporary file a
// process makes in the folder sweeps away any whose process is gone. Errors throw RunError.
class TempFile {
public:
    TempFile(const std::string& finalName, mode_t mode);
    ~TempFile(); // removes it unless placed
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int Descriptor() const { return fd_.Get(); }
    // All of bytes, at the end.
    void Write(std::string_view bytes);
    // Puts what was written on the disk, before the file takes its place: the file as written.
    FileSeen Sync();
    // Gives the file finalName unless that exists (false then): made once, never over another.
    bool PlaceNew();
    // Puts the file in the place of finalName in one rename.
    void Replace();
    // Closes the file, checked; it stays where it was placed.
    void Close();

private:
    void Name(const std::string& name);
    void ForgetName();

    std::string folder_;
    std::string final_;
    std::string named_; // its name now; empty while unnamed
    UniqueFd fd_;
    std::unique_ptr<SignalCleanup> cleanup_;
};
