#include "app/shell/qt/CommandLineInfo.h"

namespace shell {

void CommandLineInfo::Parse(const QStringList& arguments)
{
    std::vector<std::string> utf8;
    for (const QString& arg : arguments)
        utf8.push_back(arg.toStdString());
    const ParsedCommandLine parsed = ParseShellArguments(utf8);
    command = parsed.command;
    // The name as given, not as it came back from UTF-8.
    if (parsed.fileArgument >= 0)
        fileName = arguments[parsed.fileArgument];
}

}  // namespace shell
