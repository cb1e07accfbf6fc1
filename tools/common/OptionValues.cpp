#include "tools/common/OptionValues.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

std::int64_t ParseWhole(std::string_view name, std::string_view text, std::int64_t least,
                        std::int64_t most = std::numeric_limits<std::int32_t>::max())
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    const bool outOfRange = ec == std::errc::result_out_of_range;
    // Out of range below is a number far below the least, not a large one.
    const bool tooSmall = outOfRange && text.front() == '-';
    const bool tooLarge = outOfRange && !tooSmall;
    const std::string option(name);
    if (text.empty() || (ec != std::errc() && !outOfRange) || stop != end)
        throw OptionValueError(option + " needs a whole number, not " + Quoted(text));
    if (tooSmall || (!tooLarge && value < least))
        throw OptionValueError(option + " must be at least " + std::to_string(least) + ", not " +
                               std::string(text));
    if (tooLarge || value > most)
        throw OptionValueError(option + " " + std::string(text) + " is too large (at most " +
                               std::to_string(most) + ")");
    return value;
}

std::string ShortestFloat(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

}  // namespace

std::int32_t ParseCount(std::string_view name, std::string_view text)
{
    return static_cast<std::int32_t>(ParseWhole(name, text, 1));
}

std::uint32_t ParseSeed(std::string_view name, std::string_view text)
{
    return static_cast<std::uint32_t>(
        ParseWhole(name, text, 0, std::numeric_limits<std::uint32_t>::max()));
}

std::int32_t ParseIndex(std::string_view name, std::string_view text)
{
    return static_cast<std::int32_t>(ParseWhole(name, text, 0));
}

float LargestSpaceSize(int dimensions)
{
    // The squared diagonal is the sum of `dimensions` squared edges, each a float.
    const double limit = static_cast<double>(std::numeric_limits<float>::max());
    float size = static_cast<float>(std::sqrt(limit / dimensions));
    while (static_cast<double>(size) * size * dimensions > limit)
        size = std::nextafter(size, 0.0f);
    while (true) {
        const float next = std::nextafter(size, std::numeric_limits<float>::infinity());
        if (static_cast<double>(next) * next * dimensions > limit)
            return size;
        size = next;
    }
}

float ParseSpace(std::string_view name, std::string_view text, int dimensions)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    const std::string option(name);
    if (text.empty() || ec != std::errc() || stop != end) {
        // from_chars reports a number beyond double's range as out of range: too large or
        // too small to be a size either way.
        if (ec == std::errc::result_out_of_range && stop == end)
            throw OptionValueError(option + " " + std::string(text) + " is out of range");
        throw OptionValueError(option + " needs a number, not " + Quoted(text));
    }
    const float size = static_cast<float>(value);
    if (!std::isfinite(size))
        throw OptionValueError(option + " must be a finite number, not " + std::string(text));
    if (!(size > 0.0f))
        throw OptionValueError(option + " must be greater than 0, not " + std::string(text));
    const float largest = LargestSpaceSize(dimensions);
    if (size > largest)
        throw OptionValueError(option + " " + std::string(text) +
                               " is too large: the squared diagonal of the cube must fit in a "
                               "32-bit float, so at most " + ShortestFloat(largest));
    return size;
}

PixelSize ParsePixelSize(std::string_view name, std::string_view text, int largest)
{
    const std::string option(name);
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        throw OptionValueError(option + " needs WIDTHxHEIGHT, not " + Quoted(text));
    PixelSize size{};
    int* const parts[] = {&size.width, &size.height};
    const std::string_view texts[] = {text.substr(0, x), text.substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        const std::string_view part = texts[i];
        std::int64_t value = 0;
        const char* end = part.data() + part.size();
        const auto [stop, ec] = std::from_chars(part.data(), end, value);
        if (part.empty() || stop != end ||
            (ec != std::errc() && ec != std::errc::result_out_of_range))
            throw OptionValueError(option + " needs WIDTHxHEIGHT, not " + Quoted(text));
        if ((ec == std::errc() && value < 1) || (ec != std::errc() && part.front() == '-'))
            throw OptionValueError(option + " " + std::string(text) +
                                   ": width and height must be at least 1");
        if (ec != std::errc() || value > largest)
            throw OptionValueTooLarge(option + " " + std::string(text) + " is too large (at most " +
                                   std::to_string(largest) + " pixels a side)");
        *parts[i] = static_cast<int>(value);
    }
    return size;
}
