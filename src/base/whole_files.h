#pragma once

#include "base/file_seen.h"
#include "base/unique_fd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TempFile;

// A file of another user that a replacement would take from its owner.
inline constexpr const char* OtherOwnerMessage = "File di un altro utente: non viene riscritto";

// The whole content of the regular file name, read at once; a pipe or a device is refused with
// "File access denied". Errors throw RunError with the run time's message.
std::string ReadWholeFile(const std::string& name);

// The regular file name read from its start, as far as asked at a time, so that a reader who
// first needs only its beginning reads no byte twice. Refuses and throws as ReadWholeFile; the
// file is closed on every way out.
class FileText {
public:
    explicit FileText(const std::string& name);

    // Reads on until Text holds limit bytes or the file has ended.
    void ReadUpTo(std::size_t limit);
    // What was read so far; the caller may take it.
    std::string& Text() { return text_; }
    int Descriptor() const { return fd_.Get(); }
    // Checked close; the destructor closes quietly when this was not called.
    void Close();

private:
    friend class TextLines; // both read on from where it stopped
    friend class FileLineSource;
    UniqueFd fd_;
    std::uint64_t size_ = 0; // when it was opened
    bool ended_ = false;
    std::string text_;
};

// The regular file name opened for reading, and its size; a pipe or a device is refused with
// "File access denied", as ReadWholeFile refuses it.
UniqueFd OpenRegularFile(const std::string& name, std::uint64_t& size);

// What a whole-file rewrite does where its name is a symbolic link. Either way a link that an
// open by this user would not follow (another user's, in a shared folder) is refused.
enum class AtLink {
    Replace, // the file written takes the link's place: an export to a name of the user's choice
    Follow, // the file the link points to is rewritten, the link stays: a book kept elsewhere
};

// A file written as a whole: the bytes go, buffered, into a temporary file beside name (with
// name's owner, group and mode), and that replaces name only on Commit, so a failed write or a
// killed process leaves an earlier file exactly as it was and no temporary file behind. Where
// name is a link followed, "beside name" is beside the file it points to.
class SaveFile {
public:
    SaveFile(const std::string& name, AtLink atLink);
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
