#include "base/NumberText.h"

#include <charconv>
#include <cstdint>

#include "base/Text.h"

std::variant<WholeInput, std::string> ReadWholeText(std::string_view name, std::string_view text)
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    const bool outOfRange = ec == std::errc::result_out_of_range;
    if (text.empty() || (ec != std::errc() && !outOfRange) || stop != end)
        return std::string(name) + " needs a whole number, not " + Quoted(text);
    // Out of range below is a number far below the least, not a large one.
    const int beyond = !outOfRange ? 0 : text.front() == '-' ? -1 : 1;
    return WholeInput(value, beyond, std::string(text));
}

std::variant<RealInput, std::string> ReadRealText(std::string_view name, std::string_view text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end) {
        // from_chars reports a number beyond double's range as out of range: too large or too
        // small to be a size either way.
        if (ec == std::errc::result_out_of_range && stop == end)
            return std::string(name) + " " + std::string(text) + " is out of range";
        return std::string(name) + " needs a number, not " + Quoted(text);
    }
    return RealInput(value, std::string(text));
}
