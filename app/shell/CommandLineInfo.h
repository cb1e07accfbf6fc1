#pragma once

#include <string_view>

#include "app/shell/ShellCommandLine.h"
#include "app/shell/Toolkit.h"

// The standard command line read from the toolkit's arguments, so that any file name the
// system can hold reaches the document intact.
namespace shell {

struct CommandLineInfo {
    using ShellCommand = shell::ShellCommand;

    ShellCommand command = ShellCommand::FileNew;
    Text fileName;

    // Arguments after the program's name; a switch starts with one of `switchStarts`
    // (ApplicationToolkit::SwitchStarts).
    void Parse(const TextList& arguments, std::string_view switchStarts);
};

}  // namespace shell
