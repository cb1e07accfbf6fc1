/*
 * Turns the argument list into one command and the index of the document's argument, in a single
 * pass from left to right. Switches set the command outright, so the last recognised one wins,
 * while a file name only changes the default command.
 */
#include "app/shell/ShellCommandLine.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace shell {

namespace {

bool SameSwitch(std::string_view given, std::string_view name)
{
    // The four-iterator form also compares lengths, so "p" does not match "pt". The casts matter
    // because tolower is undefined for negative char values.
    return std::equal(given.begin(), given.end(), name.begin(), name.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

ParsedCommandLine ParseShellArguments(const std::vector<std::string>& arguments,
                                      std::string_view switchStarts)
{
    ParsedCommandLine parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view arg = arguments[i];
        // A lone "-" is too short to be a switch and counts as a plain argument.
        if (arg.size() > 1 && switchStarts.find(arg.front()) != switchStarts.npos) {
            const std::string_view param = arg.substr(1);
            if (SameSwitch(param, "p"))
                parsed.command = ShellCommand::FilePrint;
            else if (SameSwitch(param, "pt"))
                parsed.command = ShellCommand::FilePrintTo;
            else if (SameSwitch(param, "Register") || SameSwitch(param, "Regserver"))
                parsed.command = ShellCommand::AppRegister;
            else if (SameSwitch(param, "Unregister") || SameSwitch(param, "Unregserver"))
                parsed.command = ShellCommand::AppUnregister;
            continue;
        }
        // The first plain argument names the document; printing to a printer takes the
        // printer's names after it, which need no keeping here.
        if (parsed.fileArgument >= 0 && !arguments[parsed.fileArgument].empty())
            continue;
        parsed.fileArgument = static_cast<int>(i);
        // Only the default gives way, so "-p a.txt" still prints; in "a.txt -p" the later switch
        // replaces FileOpen.
        if (parsed.command == ShellCommand::FileNew)
            parsed.command = ShellCommand::FileOpen;
    }
    return parsed;
}

}  // namespace shell
