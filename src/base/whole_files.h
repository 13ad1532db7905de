#pragma once

#include "base/file_seen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TempFile;

// A file of another user that a replacement would take from its owner.
inline constexpr const char* OtherOwnerMessage = "File di un altro utente: non viene riscritto";

// The whole content of the regular file name, read at once, or its first limit bytes; a pipe or a
// device is refused with "File access denied". Errors throw RunError with the run time's message.
std::string ReadWholeFile(const std::string& name, std::size_t limit = std::string::npos);

// The regular file name opened for reading (the caller closes it), and its size; a pipe or a
// device is refused with "File access denied", as ReadWholeFile refuses it.
int OpenRegularFile(const std::string& name, std::uint64_t& size);

// A file written as a whole: the bytes go, buffered, into a temporary file beside name (with
// name's owner, group and mode), and that replaces name only on Commit, so a failed write or a
// killed process leaves an earlier file exactly as it was and no temporary file behind.
class SaveFile {
public:
    explicit SaveFile(const std::string& name);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    void Write(std::string_view bytes);
    // The new file, open until Commit.
    int Descriptor() const;
    // Puts the file in place; returns it as written.
    FileSeen Commit();

private:
    std::unique_ptr<TempFile> file_;
    std::string buffer_;
};
