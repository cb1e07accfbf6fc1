#pragma once

#include <string>
#include <vector>

#include "app/shell/ShellCommandLine.h"

// The standard command line read from the process's wide arguments, so that any file name
// the system can hold reaches the document intact.
namespace shell {

struct CommandLineInfo {
    using ShellCommand = shell::ShellCommand;

    ShellCommand command = ShellCommand::FileNew;
    std::wstring fileName;

    // Arguments after the program's name.
    void Parse(const std::vector<std::wstring>& arguments);
};

}  // namespace shell
