#pragma once

#include <optional>
#include <string>
#include <string_view>

// What a tool's command line asks for before any work: a run, the help, the version, or
// nothing but an error. Each tool's command adds its options.
struct ToolCommand {
    enum class Action { Run, ShowHelp, ShowVersion, Fail } action = Action::Run;
    std::string error;  // one line, without the trailing newline, when action is Fail
    std::string version;  // the line --version prints, when action is ShowVersion
};

// Answers a command that asks for no run, as every tool does: the error on standard error
// (status 2), or the help or the version on standard output (status 0, or 1 with a line
// on standard error when it cannot be written). Nothing for a run.
std::optional<int> AnswerWithoutRun(const ToolCommand& command, std::string_view tool,
                                    std::string (*help)());
