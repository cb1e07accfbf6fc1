#pragma once

#include <GL/gl.h>

#include "platform/DeviceContext.h"

// Display lists from the glyphs of the font selected into a device context: list
// listBase + i draws the glyph of code first + i with glBitmap at the raster position and
// moves the raster position on by its advance. A code the font lacks gets an empty list.
// False, and no list compiled, when no font is selected or the font has none of the glyphs.
// Needs a current GL context.
bool UseFontBitmaps(platform::DeviceContext& dc, unsigned first, unsigned count, GLuint listBase);
