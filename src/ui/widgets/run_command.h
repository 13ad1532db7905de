#pragma once

#include <functional>

class Prompts;

// The boundary of a command: an error stops it and its message is shown; the program goes on.
// When the command found the book changed by another program, reopen runs after the message.
void RunCommand(
    Prompts& prompts, const std::function<void()>& command, const std::function<void()>& reopen = {});
