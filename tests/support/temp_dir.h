#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>

// A fresh directory that is the current directory for the test's lifetime: books live in the
// current directory.
class TempBookDir {
public:
    TempBookDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quibro-test-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempBookDir()
    {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

inline std::string FileBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

inline void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every entry of the current directory with its bytes; a directory shows as "<dir>".
inline std::map<std::string, std::string> Directory()
{
    std::map<std::string, std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator("."))
        entries[e.path().filename().string()] = e.is_directory() ? "<dir>" : FileBytes(e.path());
    return entries;
}
