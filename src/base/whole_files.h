#pragma once

#include <string>
#include <string_view>

// The whole content of the regular file name, read at once; a pipe or a device is refused with
// "File access denied". Errors throw RunError with the run time's message.
std::string ReadWholeFile(const std::string& name);

// A file written as a whole: the bytes go, buffered, into a temporary file beside name (which
// keeps name's permissions), and that replaces name only on Commit, so a failed write leaves an
// earlier file exactly as it was and no temporary file behind.
class SaveFile {
public:
    explicit SaveFile(const std::string& name);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    void Write(std::string_view bytes);
    void Commit();

private:
    void WriteOut(std::string_view bytes);

    std::string name_;
    std::string temp_;
    int fd_ = -1;
    std::string buffer_;
};
