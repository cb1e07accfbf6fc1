#pragma once

#include <cstdint>

#include "platform/headless/Frame.h"

// A frame as pictures and films store it: top row first, three bytes a pixel (red, green,
// blue). GL reads the bottom row first, with an alpha byte the window never shows.

// Row `row` counted from the top, width * 3 bytes into `out`.
void CopyRgbRow(const platform::headless::Frame& frame, int row, std::uint8_t* out);

// The whole frame, width * height * 3 bytes into `out`.
void CopyRgb(const platform::headless::Frame& frame, std::uint8_t* out);
