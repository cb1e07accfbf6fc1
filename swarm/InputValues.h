#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A number as a front end read it, before any check: the command line from an option's text,
// Python from its objects, the page from its address. The checks call a value by the name
// the front end knows it by, and show it as the user wrote it.

// A whole number: its value when 64 bits hold it, otherwise only the side it lies on.
struct WholeInput {
    std::int64_t value = 0;
    int beyond = 0;       // +1 above, -1 below what 64 bits hold; value is then of no use
    std::string written;  // as the user wrote it; empty: as the value is spelled

    WholeInput() = default;
    WholeInput(std::int64_t v) : value(v) {}
    WholeInput(std::int64_t v, int side, std::string text)
        : value(v), beyond(side), written(std::move(text)) {}
};

// A real number, as a double; the user's words as for a whole one.
struct RealInput {
    double value = 0.0;
    std::string written;

    RealInput() = default;
    RealInput(double v) : value(v) {}
    RealInput(double v, std::string text) : value(v), written(std::move(text)) {}
};

// The value as messages show it: the user's words, or the shortest spelling of the number.
std::string Written(const WholeInput& input);
std::string Written(const RealInput& input);

// A float as C's "%.9g" prints it: the shortest text that always gives the float back.
std::string FloatText(float value);

// Why `input` is not a whole number from `least` to `most`, in words that call it `name`, or
// nothing.
std::optional<std::string> WholeNumberProblem(const WholeInput& input, std::string_view name,
                                              std::int64_t least, std::int64_t most);
