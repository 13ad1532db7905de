#include "app/terminal_password.h"

#include "base/signal_cleanup.h"
#include "base/whole_files.h"

#include <fcntl.h>
#include <iostream>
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

std::string WithoutLineEnd(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

std::string PasswordFromStandardInput()
{
    std::string line;
    std::getline(std::cin, line);
    return WithoutLineEnd(line);
}

std::optional<std::string> PasswordFromTerminal(std::string_view prompt)
{
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0)
        return std::nullopt;
    termios saved {};
    if (::tcgetattr(tty, &saved) != 0) {
        ::close(tty);
        return std::nullopt;
    }
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    (void)!::write(tty, prompt.data(), prompt.size());
    const SavedTerminal back { tty, saved };
    std::string line;
    {
        const SignalCleanup restore(GiveBack, &back);
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
        char c = 0;
        while (::read(tty, &c, 1) == 1 && c != '\n')
            line += c;
        ::tcsetattr(tty, TCSAFLUSH, &saved);
    }
    (void)!::write(tty, "\n", 1);
    ::close(tty);
    return WithoutLineEnd(line);
}

std::string PasswordFromFile(const std::string& name)
{
    WipedText whole(ReadWholeFile(name));
    const std::string& text = whole.Text();
    return WithoutLineEnd(text.substr(0, text.find('\n')));
}

WipedText::~WipedText()
{
    Wipe();
}

WipedText& WipedText::operator=(std::string text)
{
    Wipe();
    text_ = std::move(text);
    return *this;
}

void WipedText::Wipe()
{
    // Through a volatile pointer, which the compiler may not leave out as a dead store.
    volatile char* bytes = text_.data();
    for (std::size_t i = 0; i < text_.size(); ++i)
        bytes[i] = 0;
    text_.clear();
}
