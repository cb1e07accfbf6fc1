#include "app/shell/CommandLineInfo.h"

namespace shell {

void CommandLineInfo::Parse(const TextList& arguments, std::string_view switchStarts)
{
    std::vector<std::string> utf8;
    for (const Text& arg : arguments)
        utf8.push_back(Utf8(arg));
    const ParsedCommandLine parsed = ParseShellArguments(utf8, switchStarts);
    command = parsed.command;
    // The name as given, not as it came back from UTF-8.
    if (parsed.fileArgument >= 0)
        fileName = arguments[parsed.fileArgument];
}

}  // namespace shell
