/*
 * Parses UTF-8 copies of the arguments, then takes the file name from the wide originals.
 */
#include "CommandLineInfo.h"

#include "Text.h"

namespace shell {

void CommandLineInfo::Parse(const std::vector<std::wstring>& arguments)
{
    std::vector<std::string> utf8;
    for (const std::wstring& arg : arguments)
        utf8.push_back(Narrow(arg));
    const ParsedCommandLine parsed = ParseShellArguments(utf8);
    command = parsed.command;
    // The copies keep the order, so the index fits both lists; when negative, fileName stays
    // unchanged.
    if (parsed.fileArgument >= 0)
        fileName = arguments[static_cast<std::size_t>(parsed.fileArgument)];
}

}  // namespace shell
