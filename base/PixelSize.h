#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "swarm/InputValues.h"

// A picture's size in pixels: a frame of the view, a chart.
struct PixelSize {
    int width;
    int height;
    bool operator==(const PixelSize&) const = default;
};

// A size as a front end read it.
struct PixelSizeInput {
    WholeInput width;
    WholeInput height;
};

// "800x600", as the user wrote the sides.
std::string Written(const PixelSizeInput& size);

// Why no picture can be of that size, in words that call it `name`, or nothing: each side from
// 1 to `largest`, the width judged first.
std::optional<std::string> PixelSizeProblem(const PixelSizeInput& size, std::string_view name,
                                            int largest);

// The size of an input that PixelSizeProblem passed.
PixelSize SizeOf(const PixelSizeInput& size);
