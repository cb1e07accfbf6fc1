/*
 * Gives access to one captured RGBA frame: single pixels, the number and extent of pixels a
 * predicate accepts, and an image dump. The scans and the dump read through at(), so they share
 * its bottom-up row order and its range check.
 */
#include "platform/headless/Frame.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace platform::headless {

Pixel Frame::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {};
    // Casting y first does the arithmetic in size_t. In a frame 320 wide, pixel (2, 1) starts at
    // byte (1 * 320 + 2) * 4 = 1288.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

int Frame::count(const std::function<bool(const Pixel&)>& match) const
{
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            n += match(at(x, y)) ? 1 : 0;
    return n;
}

std::optional<PixelBox> Frame::bounds(const std::function<bool(const Pixel&)>& match) const
{
    std::optional<PixelBox> box;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!match(at(x, y)))
                continue;
            if (!box) {
                // The first match sets all four edges, so a single matching pixel gives left ==
                // right and bottom == top.
                box = PixelBox{x, y, x, y};
            } else {
                box->left = std::min(box->left, x);
                box->right = std::max(box->right, x);
                box->bottom = std::min(box->bottom, y);
                box->top = std::max(box->top, y);
            }
        }
    }
    return box;
}

bool Frame::writePpm(const std::string& path) const
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                          &std::fclose);
    if (!file)
        return false;
    std::fprintf(file.get(), "P6\n%d %d\n255\n", width, height);
    // PPM wants the top row first, so rows run downwards from height - 1.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Pixel p = at(x, y);
            const unsigned char rgb[3] = {p.r, p.g, p.b};
            if (std::fwrite(rgb, 1, 3, file.get()) != 3)
                return false;
        }
    }
    // Flushing here brings out late write errors, since the result of the deleter's fclose is
    // lost.
    return std::fflush(file.get()) == 0;
}

}  // namespace platform::headless
