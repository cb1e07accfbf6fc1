#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Checks of a file a program will write, made before it does any work: a mistyped name
// fails at once rather than after a long run.

// The name's extension in lower case, with its dot (".png"), or "" when it has none.
std::string LowerCaseExtension(std::string_view path);

// Why `path` cannot be the name of a file to write, in words that call it `name`, or nothing:
// its extension must be one of `extensions` (given in lower case, with the dot; the name's
// case does not matter) and its folder must exist. Whether it may be written (it is no
// folder, no FIFO, its folder takes files) OutputFile tells.
std::optional<std::string> OutputPathProblem(std::string_view name, std::string_view path,
                                             std::initializer_list<std::string_view> extensions);
