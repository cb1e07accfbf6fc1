#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "swarm/InputValues.h"

// A value's text as a number, read the same way wherever a user types one (an option, a
// dialog's field): the C locale's digits, nothing before or after. Each gives the number, or
// why the text is none, in words that call it `name`.

// A whole number however large: one beyond 64 bits keeps only the side it lies on.
std::variant<WholeInput, std::string> ReadWholeText(std::string_view name, std::string_view text);

// A real number ("nan" and "inf" are numbers here: the checks refuse them in their own words);
// one beyond a double's range is refused.
std::variant<RealInput, std::string> ReadRealText(std::string_view name, std::string_view text);
