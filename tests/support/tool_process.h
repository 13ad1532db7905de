#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The companion tool run as a real process in the current directory, in a session of its own so
// that it finds no terminal.

struct Outcome {
    int code = -1; // exit code; -1 when a signal ended it
    std::string out, err;
};

inline std::string RestOf(FILE* f)
{
    std::rewind(f);
    std::string text;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        text.append(chunk, got);
    std::fclose(f);
    return text;
}

// One run, started at once; hold ("point=fifo") is handed over as QUIBRO_TEST_HOLD. A uid other
// than -1 runs it as that user (the tests run as root in CI).
class ToolRun {
public:
    ToolRun(const std::string& tool, const std::vector<std::string>& args, const std::string& input = "",
        const std::string& hold = "", uid_t uid = static_cast<uid_t>(-1), gid_t gid = 65534)
        : out_(std::tmpfile())
        , err_(std::tmpfile())
    {
        FILE* in = std::tmpfile();
        std::fwrite(input.data(), 1, input.size(), in);
        std::fflush(in);
        std::rewind(in);
        std::vector<char*> argv { const_cast<char*>(tool.c_str()) };
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            dup2(fileno(in), 0);
            dup2(fileno(out_), 1);
            dup2(fileno(err_), 2);
            if (hold.empty())
                unsetenv("QUIBRO_TEST_HOLD");
            else
                setenv("QUIBRO_TEST_HOLD", hold.c_str(), 1);
            if (uid != static_cast<uid_t>(-1) && (setgid(gid) != 0 || setuid(uid) != 0))
                _exit(126);
            execv(tool.c_str(), argv.data());
            _exit(127);
        }
        std::fclose(in);
    }
    ~ToolRun()
    {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            Wait();
        }
    }
    ToolRun(const ToolRun&) = delete;
    ToolRun& operator=(const ToolRun&) = delete;

    pid_t Pid() const { return pid_; }

    Outcome Wait()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        Outcome o;
        o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.out = RestOf(out_);
        o.err = RestOf(err_);
        return o;
    }

private:
    pid_t pid_ = -1;
    bool waited_ = false;
    FILE* out_;
    FILE* err_;
};

// A point a tool waits at (QUIBRO_TEST_HOLD): a FIFO that the tool opens and reads when it gets
// there.
class HoldPoint {
public:
    explicit HoldPoint(const std::string& point)
    {
        char dir[] = "/tmp/quibro-hold-XXXXXX";
        dir_ = mkdtemp(dir);
        fifo_ = dir_ + "/fifo";
        mkfifo(fifo_.c_str(), 0666);
        chmod(dir_.c_str(), 0755);
        env_ = point + "=" + fifo_;
    }
    ~HoldPoint()
    {
        if (fd_ >= 0)
            close(fd_);
        unlink(fifo_.c_str());
        rmdir(dir_.c_str());
    }
    HoldPoint(const HoldPoint&) = delete;
    HoldPoint& operator=(const HoldPoint&) = delete;

    const std::string& Env() const { return env_; }

    // True once the tool waits at the point (it opened the FIFO); the minute is only a guard
    // against a tool that never gets there.
    bool Reached()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((fd_ = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
            if (errno != ENXIO || std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Lets the tool go on.
    void Release()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }
    // Makes the point a mark the tool passes without stopping: the FIFO holds a byte that the
    // tool takes when it gets there.
    void LetPass()
    {
        fd_ = open(fifo_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        (void)!write(fd_, "x", 1);
    }
    // After LetPass: whether the tool got to the point.
    bool Passed()
    {
        char byte = 0;
        return read(fd_, &byte, 1) != 1;
    }

private:
    std::string dir_, fifo_, env_;
    int fd_ = -1;
};
