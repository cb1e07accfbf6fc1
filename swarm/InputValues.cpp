#include "swarm/InputValues.h"

#include <charconv>
#include <cstdio>

std::string Written(const WholeInput& input)
{
    return input.written.empty() ? std::to_string(input.value) : input.written;
}

std::string Written(const RealInput& input)
{
    if (!input.written.empty())
        return input.written;
    char text[40];
    const auto result = std::to_chars(text, text + sizeof text, input.value);
    return std::string(text, result.ptr);
}

std::string FloatText(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::optional<std::string> WholeNumberProblem(const WholeInput& input, std::string_view name,
                                              std::int64_t least, std::int64_t most)
{
    if (input.beyond < 0 || (input.beyond == 0 && input.value < least))
        return std::string(name) + " must be at least " + std::to_string(least) + ", not " +
               Written(input);
    if (input.beyond > 0 || input.value > most)
        return std::string(name) + " " + Written(input) + " is too large (at most " +
               std::to_string(most) + ")";
    return std::nullopt;
}
