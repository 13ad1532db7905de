#pragma once

#include <functional>

class Prompts;

// The boundary of a command: an error stops it and its message is shown; the program goes on.
void RunCommand(Prompts& prompts, const std::function<void()>& command);
