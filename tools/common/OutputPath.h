#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Checks of a file a tool will write, made before the tool does any work: a mistyped name
// fails at once rather than after a long run.

// The name's extension in lower case, with its dot (".png"), or "" when it has none.
std::string LowerCaseExtension(std::string_view path);

// `text` as the path of a file to write: its extension is one of `extensions` (given in lower
// case, with the dot; the name's case does not matter) and its folder exists. Whether it may
// be written (it is no folder, no FIFO, its folder takes files) OutputFile tells.
// Throws OptionValueError naming the option.
std::string ParseOutputPath(std::string_view name, std::string_view text,
                            std::initializer_list<std::string_view> extensions);
