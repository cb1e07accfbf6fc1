#include "tools/common/OptionValues.h"

#include <charconv>

#include "swarm/SwarmShape.h"

void ThrowIfProblem(const std::optional<std::string>& problem)
{
    if (problem)
        throw OptionValueError(*problem);
}

WholeInput ReadWhole(std::string_view name, std::string_view text)
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    const bool outOfRange = ec == std::errc::result_out_of_range;
    if (text.empty() || (ec != std::errc() && !outOfRange) || stop != end)
        throw OptionValueError(std::string(name) + " needs a whole number, not " + Quoted(text));
    // Out of range below is a number far below the least, not a large one.
    const int beyond = !outOfRange ? 0 : text.front() == '-' ? -1 : 1;
    return WholeInput(value, beyond, std::string(text));
}

RealInput ReadReal(std::string_view name, std::string_view text)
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
    return RealInput(value, std::string(text));
}

PixelSizeInput ReadPixelSize(std::string_view name, std::string_view text)
{
    const std::size_t x = text.find('x');
    const auto refuse = [&] {
        return OptionValueError(std::string(name) + " needs WIDTHxHEIGHT, not " + Quoted(text));
    };
    if (x == std::string_view::npos)
        throw refuse();
    PixelSizeInput size;
    WholeInput* const parts[] = {&size.width, &size.height};
    const std::string_view texts[] = {text.substr(0, x), text.substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        try {
            *parts[i] = ReadWhole(name, texts[i]);
        } catch (const OptionValueError&) {
            throw refuse();
        }
    }
    return size;
}

std::int32_t ParseCount(std::string_view name, std::string_view text)
{
    const WholeInput input = ReadWhole(name, text);
    ThrowIfProblem(WholeNumberProblem(input, name, 1, kMostCount));
    return static_cast<std::int32_t>(input.value);
}

std::int32_t ParseIndex(std::string_view name, std::string_view text)
{
    const WholeInput input = ReadWhole(name, text);
    ThrowIfProblem(WholeNumberProblem(input, name, 0, kMostCount));
    return static_cast<std::int32_t>(input.value);
}

PixelSize ParsePixelSize(std::string_view name, std::string_view text, int largest)
{
    const PixelSizeInput input = ReadPixelSize(name, text);
    ThrowIfProblem(PixelSizeProblem(input, name, largest));
    return SizeOf(input);
}
