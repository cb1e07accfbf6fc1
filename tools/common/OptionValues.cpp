/*
 * Turns option text into numbers and pixel sizes in two stages. The Read functions settle only
 * whether the text is a number; the Parse functions pass that result to a range check and then
 * convert it to the final type. A failure at either stage leaves as an OptionValueError, so a
 * caller has one exception to catch.
 */
#include "tools/common/OptionValues.h"

#include <charconv>
#include <utility>
#include <variant>

#include "base/NumberText.h"

#include "swarm/SwarmShape.h"

void ThrowIfProblem(const std::optional<std::string>& problem)
{
    if (problem)
        throw OptionValueError(*problem);
}

namespace {

// The number, or the reason it is none thrown as the option's.
template <class Input>
Input Taken(std::variant<Input, std::string> read)
{
    if (auto* reason = std::get_if<std::string>(&read))
        throw OptionValueError(*reason);
    return std::get<Input>(std::move(read));
}

}  // namespace

WholeInput ReadWhole(std::string_view name, std::string_view text)
{
    return Taken(ReadWholeText(name, text));
}

RealInput ReadReal(std::string_view name, std::string_view text)
{
    return Taken(ReadRealText(name, text));
}

PixelSizeInput ReadPixelSize(std::string_view name, std::string_view text)
{
    // Splits at the first 'x': "640x480x2" gives "640" and "480x2", and the second half is refused
    // as no number.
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
            // Replaces the message about one half with one that quotes the whole text.
            throw refuse();
        }
    }
    return size;
}

std::int32_t ParseCount(std::string_view name, std::string_view text)
{
    const WholeInput input = ReadWhole(name, text);
    ThrowIfProblem(WholeNumberProblem(input, name, 1, kMostCount));
    // Narrowing has to wait for the check, since the number read may exceed 32 bits.
    return static_cast<std::int32_t>(input.value);
}

std::int32_t ParseIndex(std::string_view name, std::string_view text)
{
    const WholeInput input = ReadWhole(name, text);
    // Unlike ParseCount, this accepts 0.
    ThrowIfProblem(WholeNumberProblem(input, name, 0, kMostCount));
    return static_cast<std::int32_t>(input.value);
}

PixelSize ParsePixelSize(std::string_view name, std::string_view text, int largest)
{
    const PixelSizeInput input = ReadPixelSize(name, text);
    ThrowIfProblem(PixelSizeProblem(input, name, largest));
    return SizeOf(input);
}
