#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/Text.h"

// Turning an option's text into its value. Each function throws OptionValueError with a
// reason that names the option and the text, for the tool to print after its own name.

struct OptionValueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A value that is well formed but beyond the largest one allowed.
struct OptionValueTooLarge : OptionValueError {
    using OptionValueError::OptionValueError;
};

// A whole number from 1 to the largest 32-bit count.
std::int32_t ParseCount(std::string_view name, std::string_view text);

// A random generator's seed: a whole number from 0 to 4294967295.
std::uint32_t ParseSeed(std::string_view name, std::string_view text);

// A whole number from 0 to the largest 32-bit count.
std::int32_t ParseIndex(std::string_view name, std::string_view text);

// The largest edge of a cube in `dimensions` dimensions whose squared diagonal still fits in a
// 32-bit float: beyond it the swarm's squared distances overflow and every cost is infinite.
float LargestSpaceSize(int dimensions);

// The edge of the search cube: finite, above 0, and at most LargestSpaceSize as the 32-bit
// float the swarm keeps.
float ParseSpace(std::string_view name, std::string_view text, int dimensions);

struct PixelSize {
    int width;
    int height;
    bool operator==(const PixelSize&) const = default;
};

// "WxH" with both numbers from 1 to `largest`; a side beyond it throws OptionValueTooLarge.
PixelSize ParsePixelSize(std::string_view name, std::string_view text, int largest);
