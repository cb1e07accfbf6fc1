/*
 * Checks a picture size while its sides are still 64-bit input, so that SizeOf can narrow them to
 * int without loss.
 */
#include "base/PixelSize.h"

std::string Written(const PixelSizeInput& size)
{
    return Written(size.width) + "x" + Written(size.height);
}

std::optional<std::string> PixelSizeProblem(const PixelSizeInput& size, std::string_view name,
                                            int largest)
{
    for (const WholeInput* side : {&size.width, &size.height}) {
        // ReadWholeText gives a number too large for 64 bits as value 0 with beyond 1, so beyond
        // is looked at first.
        if (side->beyond < 0 || (side->beyond == 0 && side->value < 1))
            return std::string(name) + " " + Written(size) + ": width and height must be at least 1";
        if (side->beyond > 0 || side->value > largest)
            return std::string(name) + " " + Written(size) + " is too large (at most " +
                   std::to_string(largest) + " pixels a side)";
    }
    return std::nullopt;
}

PixelSize SizeOf(const PixelSizeInput& size)
{
    return {static_cast<int>(size.width.value), static_cast<int>(size.height.value)};
}
