#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Logical palettes, for pixel formats that show colours through a palette of indices.
namespace platform {

struct PaletteEntry {
    std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

struct LogPalette {
    std::uint16_t version = 0x300;
    std::vector<PaletteEntry> entries;
};

// A created palette. Backends whose displays need none still keep it, so that what a view
// selects and realises can be checked.
class Palette {
public:
    explicit Palette(LogPalette logPalette) : m_logPalette(std::move(logPalette)) {}
    const LogPalette& logPalette() const { return m_logPalette; }

private:
    LogPalette m_logPalette;
};

// Null when the palette cannot be made (no entries, or more than a palette can count).
std::unique_ptr<Palette> CreatePalette(const LogPalette& logPalette);

// The stock default palette, selected back into a device context when a view lets go of it.
const Palette* DefaultPalette();

}  // namespace platform
