/*
 * Runs a command and turns what it throws into a message; an error in reopen is shown the same
 * way, but no second reopen follows it.
 */
#include "ui/widgets/run_command.h"

#include "store/checked_book_lock.h"
#include "ui/platform/prompts.h"

#include <exception>

void RunCommand(Prompts& prompts, const std::function<void()>& command, const std::function<void()>& reopen)
{
    try {
        command();
    } catch (const BookChanged& e) {
        prompts.Message(QString::fromUtf8(e.what()));
        if (reopen)
            RunCommand(prompts, reopen);
    } catch (const std::exception& e) {
        prompts.Message(QString::fromLocal8Bit(e.what()));
    }
}
