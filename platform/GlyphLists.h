#pragma once

#include <cstdint>

#include "platform/Fonts.h"

// Glyph display lists built from a font's own bitmaps with glBitmap: how the backends that
// get their glyphs as bitmaps (through Qt) answer DeviceContext::useFontBitmaps. A code the
// font lacks gets an empty list. False, and no list compiled, when there is no font or it
// has none of the glyphs. Needs a current GL context.
namespace platform {

bool BuildGlyphLists(const Font* font, unsigned first, unsigned count, std::uint32_t listBase);

}  // namespace platform
