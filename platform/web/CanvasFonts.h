#pragma once

// Fonts from the browser: a face and a cell height drawn with the page's 2-D canvas, each
// glyph read back as a one-bit bitmap, as the system's fonts give them elsewhere.
namespace platform::web {

// Makes platform::CreateFontIndirect create canvas fonts.
void InstallFontFactory();

}  // namespace platform::web
