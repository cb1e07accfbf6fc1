#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the program is asked to do at start, from the standard command-line arguments: a
// file name opens that file as the document, "-p" and "-pt" print it (which a program
// without a print command does not do), "-Register" and "-Unregister" register or remove
// the program's file types; any other switch is ignored, and with no argument a new
// document is made.
namespace shell {

enum class ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, AppRegister, AppUnregister };

struct ParsedCommandLine {
    ShellCommand command = ShellCommand::FileNew;
    // Which argument names the document; -1 when none does.
    int fileArgument = -1;
};

// Arguments after the program's name, in UTF-8; a switch starts with one of `switchStarts`.
ParsedCommandLine ParseShellArguments(const std::vector<std::string>& arguments,
                                      std::string_view switchStarts);

}  // namespace shell
