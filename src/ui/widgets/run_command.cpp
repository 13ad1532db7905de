#include "ui/widgets/run_command.h"

#include "ui/platform/prompts.h"

#include <exception>

void RunCommand(Prompts& prompts, const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        prompts.Message(QString::fromLocal8Bit(e.what()));
    }
}
