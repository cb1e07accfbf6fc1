/*
 * Flips a bottom-up RGBA frame into packed three-byte rows, CopyRows placing each row CopyRow
 * converts.
 */
#include "render/RgbFrame.h"

#include <cstddef>

void CopyRow(const platform::headless::Frame& frame, int row, std::uint8_t* out, ChannelOrder order)
{
    const std::size_t width = static_cast<std::size_t>(frame.width);
    // Row 0 of a 600-high frame reads stored row 599.
    const std::uint8_t* in =
        frame.rgba.data() + static_cast<std::size_t>(frame.height - 1 - row) * width * 4;
    const int first = order == ChannelOrder::Rgb ? 0 : 2;
    // Rgb reads bytes 0, 1, 2; Bgr 2, 1, 0.
    const int last = 2 - first;
    for (std::size_t x = 0; x < width; ++x, in += 4, out += 3) {
        out[0] = in[first];
        out[1] = in[1];
        out[2] = in[last];
    }
}

void CopyRows(const platform::headless::Frame& frame, std::uint8_t* out, ChannelOrder order)
{
    // As size_t, it keeps row offsets out of int arithmetic.
    const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 3;
    for (int row = 0; row < frame.height; ++row)
        CopyRow(frame, row, out + row * rowBytes, order);
}
