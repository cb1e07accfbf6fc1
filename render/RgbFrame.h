#pragma once

#include <cstdint>

#include "platform/headless/Frame.h"

// A frame as pictures and films store it: top row first, three bytes a pixel. GL reads the
// bottom row first, with an alpha byte the window never shows.

// Red, green, blue for PNG; blue, green, red for ffmpeg, whose fastest conversion to yuv420p
// starts from that order.
enum class ChannelOrder { Rgb, Bgr };

// Row `row` counted from the top, width * 3 bytes into `out`.
void CopyRow(const platform::headless::Frame& frame, int row, std::uint8_t* out,
             ChannelOrder order = ChannelOrder::Rgb);

// The whole frame, width * height * 3 bytes into `out`.
void CopyRows(const platform::headless::Frame& frame, std::uint8_t* out,
              ChannelOrder order = ChannelOrder::Rgb);
