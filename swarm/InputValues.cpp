#include "swarm/InputValues.h"

#include <cstdio>
#include <cstdlib>

std::string Written(const WholeInput& input)
{
    return input.written.empty() ? std::to_string(input.value) : input.written;
}

std::string Written(const RealInput& input)
{
    if (!input.written.empty())
        return input.written;
    // The shortest text that gives the same number back ("0.1", "1e+30"), by hand: not every
    // standard library the swarm is built with prints a double through to_chars.
    char text[40];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, input.value);
        if (std::strtod(text, nullptr) == input.value)
            break;
    }
    return text;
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
