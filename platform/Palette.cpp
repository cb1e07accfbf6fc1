/*
 * Builds logical palettes from checked entry lists and hands out one shared stock palette.
 */
#include "platform/Palette.h"

#include <limits>

namespace platform {

// Accepts 1 to 65535 entries: 65536 is already refused, because the limit is the largest 16-bit
// count.
std::unique_ptr<Palette> CreatePalette(const LogPalette& logPalette)
{
    // A palette counts its entries in 16 bits.
    if (logPalette.entries.empty() ||
        logPalette.entries.size() > std::numeric_limits<std::uint16_t>::max())
        return nullptr;
    return std::make_unique<Palette>(logPalette);
}

const Palette* DefaultPalette()
{
    // The twenty colours a palette display reserves for itself.
    static const Palette palette(LogPalette{0x300, {
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
        {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
        {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
        {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
        {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    }});
    // The one static object is shared by all callers, who must not delete it.
    return &palette;
}

}  // namespace platform
