#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// System fonts, as far as a GL view needs them: a font chosen by a logical description,
// and the monochrome bitmap of each of its glyphs, from which display lists are built.
namespace platform {

inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr std::uint8_t ANSI_CHARSET = 0;

struct LogFont {
    int height = 0;       // positive: the cell height in pixels
    int width = 0;        // 0: the system chooses
    int escapement = 0;
    int orientation = 0;
    int weight = 0;       // FW_NORMAL, FW_BOLD
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = ANSI_CHARSET;
    std::uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
    std::string faceName;  // at most 31 characters are used
};

// One glyph as glBitmap takes it: rows bottom to top, each row padded to a whole byte,
// the most significant bit leftmost.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    float originX = 0;   // glBitmap's xorig and yorig: where the raster position sits
    float originY = 0;   //   within the bitmap
    float advanceX = 0;  // how far the raster position moves on
    float advanceY = 0;
    std::vector<std::uint8_t> bits;
};

class Font {
public:
    virtual ~Font() = default;
    virtual const LogFont& logFont() const = 0;
    // False when the font has no such code.
    virtual bool glyph(int code, GlyphBitmap& out) const = 0;
};

// Where fonts come from is the backend's business; it installs a factory at start-up.
using FontFactory = std::function<std::unique_ptr<Font>(const LogFont&)>;
FontFactory SetFontFactory(FontFactory factory);  // returns the previous one

// Null when no factory is installed or the factory cannot make the font.
std::unique_ptr<Font> CreateFontIndirect(const LogFont& logFont);

}  // namespace platform
