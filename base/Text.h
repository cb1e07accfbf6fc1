#pragma once

#include <string>
#include <string_view>

// Text as messages show it.

// The text as it can stand in a one-line message: control characters become C escapes
// ("\n", "\t", "\x1b"), so that a value echoed back can neither break the line nor drive
// the terminal.
std::string OneLine(std::string_view text);

// The text in single quotes, made one line as OneLine makes it: a name or a value as a
// message shows it.
std::string Quoted(std::string_view text);

// The text with its ASCII letters in lower case: names compared without regard to case.
std::string LowerCase(std::string_view text);
