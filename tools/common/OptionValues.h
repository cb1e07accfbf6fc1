#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/PixelSize.h"
#include "base/Text.h"
#include "swarm/InputValues.h"

// Turning an option's text into its value. Each function throws OptionValueError with a
// reason that names the option and the text, for the tool to print after its own name: the
// words for a text that is no number are the command line's, those for a number out of range
// the checks' below the tools.

struct OptionValueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws the problem, if there is one, as an OptionValueError.
void ThrowIfProblem(const std::optional<std::string>& problem);

// The text as a whole number, however large; throws when it is none.
WholeInput ReadWhole(std::string_view name, std::string_view text);

// The text as a real number; throws when it is none or beyond a double's range.
RealInput ReadReal(std::string_view name, std::string_view text);

// "WxH" as two whole numbers, however large; throws when it is no such pair.
PixelSizeInput ReadPixelSize(std::string_view name, std::string_view text);

// A whole number from 1 to the largest 32-bit count.
std::int32_t ParseCount(std::string_view name, std::string_view text);

// A whole number from 0 to the largest 32-bit count.
std::int32_t ParseIndex(std::string_view name, std::string_view text);

// "WxH" with both numbers from 1 to `largest`.
PixelSize ParsePixelSize(std::string_view name, std::string_view text, int largest);
