#include "app/terminal_password.h"

#include "base/signal_cleanup.h"
#include "base/unique_fd.h"
#include "base/whole_files.h"
#include "base/wipe_text.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal as it was before the echo went off, given back also when a signal ends the
// program at the prompt.
struct SavedTerminal {
    int Fd;
    termios Settings;
};

void GiveBack(const void* data)
{
    const auto* saved = static_cast<const SavedTerminal*>(data);
    ::tcsetattr(saved->Fd, TCSAFLUSH, &saved->Settings);
}

// One line of fd, without its line end, read byte by byte: no stream buffer keeps a copy of the
// password, and the line wipes what it leaves behind as it grows.
std::string LineOf(int fd)
{
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n')
        AppendSecret(line, c);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

std::string PasswordFromStandardInput()
{
    return LineOf(STDIN_FILENO);
}

std::optional<std::string> PasswordFromTerminal(std::string_view prompt)
{
    const UniqueFd terminal(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY));
    const int tty = terminal.Get();
    termios saved {};
    if (!terminal || ::tcgetattr(tty, &saved) != 0)
        return std::nullopt;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    (void)!::write(tty, prompt.data(), prompt.size());
    const SavedTerminal back { tty, saved };
    std::string line;
    {
        const SignalCleanup restore(GiveBack, &back);
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
        line = LineOf(tty);
        ::tcsetattr(tty, TCSAFLUSH, &saved);
    }
    (void)!::write(tty, "\n", 1);
    return line;
}

std::string PasswordFromFile(const std::string& name)
{
    std::string whole = ReadWholeFile(name);
    const WipeOnExit wipe(whole);
    std::string line = whole.substr(0, whole.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}
