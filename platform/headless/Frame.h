#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One frame as the window presented it: RGBA bytes, bottom row first, as GL reads them.
namespace platform::headless {

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

// Inclusive pixel bounds, y counted from the bottom row.
struct PixelBox {
    int left = 0, bottom = 0, right = 0, top = 0;
};

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // (x, y) with y from the bottom; a transparent black pixel outside the frame.
    Pixel at(int x, int y) const;
    int count(const std::function<bool(const Pixel&)>& match) const;
    // Bounds of the matching pixels; none when no pixel matches.
    std::optional<PixelBox> bounds(const std::function<bool(const Pixel&)>& match) const;
    // Binary PPM, top row first, for looking at a frame; false when it cannot be written.
    bool writePpm(const std::string& path) const;
};

}  // namespace platform::headless
