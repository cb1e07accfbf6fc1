/*
 * Turns a parsed command that needs no work into printed text and an exit status; an empty result
 * tells the caller to go on.
 */
#include "tools/common/ToolCommand.h"

#include <iostream>

#include "tools/common/ExitStatus.h"

std::optional<int> AnswerWithoutRun(const ToolCommand& command, std::string_view tool,
                                    std::string (*help)())
{
    switch (command.action) {
    case ToolCommand::Action::Fail:
        std::cerr << command.error << '\n';
        return kExitBadArguments;
    case ToolCommand::Action::ShowHelp:
    case ToolCommand::Action::ShowVersion:
        std::cout << (command.action == ToolCommand::Action::ShowHelp ? help() : command.version)
                  << std::flush;
        // The flush above makes a failed write show here, while the status can still report it.
        if (!std::cout) {
            std::cerr << tool << ": could not write to standard output\n";
            return kExitFailed;
        }
        return 0;
    case ToolCommand::Action::Run:
        break;
    }
    return std::nullopt;
}
