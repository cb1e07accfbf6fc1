#pragma once

#include <QString>
#include <QStringList>

#include "app/shell/ShellCommandLine.h"

// The standard command line read from Qt's arguments.
namespace shell {

struct CommandLineInfo {
    using ShellCommand = shell::ShellCommand;

    ShellCommand command = ShellCommand::FileNew;
    QString fileName;

    // Arguments after the program's name.
    void Parse(const QStringList& arguments);
};

}  // namespace shell
