#pragma once

#include <cstdint>

// A pixel-format request or description, with the fields the GL view reads and writes and
// the classic flag values, so that code written against them reads as it always has.
namespace platform {

inline constexpr std::uint32_t PFD_DOUBLEBUFFER = 0x00000001;
inline constexpr std::uint32_t PFD_DRAW_TO_WINDOW = 0x00000004;
inline constexpr std::uint32_t PFD_SUPPORT_OPENGL = 0x00000020;
inline constexpr std::uint32_t PFD_NEED_PALETTE = 0x00000080;

inline constexpr std::uint8_t PFD_TYPE_RGBA = 0;
inline constexpr std::uint8_t PFD_TYPE_COLORINDEX = 1;
inline constexpr std::uint8_t PFD_MAIN_PLANE = 0;

// The size the descriptor announces of itself; describe calls are given it.
inline constexpr std::uint16_t kPixelFormatDescriptorSize = 40;

struct PixelFormatDescriptor {
    std::uint16_t size = kPixelFormatDescriptorSize;
    std::uint16_t version = 1;
    std::uint32_t flags = 0;
    std::uint8_t pixelType = PFD_TYPE_RGBA;
    std::uint8_t colorBits = 0;
    std::uint8_t redBits = 0, redShift = 0;
    std::uint8_t greenBits = 0, greenShift = 0;
    std::uint8_t blueBits = 0, blueShift = 0;
    std::uint8_t alphaBits = 0, alphaShift = 0;
    std::uint8_t accumBits = 0;
    std::uint8_t accumRedBits = 0, accumGreenBits = 0, accumBlueBits = 0, accumAlphaBits = 0;
    std::uint8_t depthBits = 0;
    std::uint8_t stencilBits = 0;
    std::uint8_t auxBuffers = 0;
    std::uint8_t layerType = PFD_MAIN_PLANE;
    std::uint8_t reserved = 0;
    std::uint32_t layerMask = 0, visibleMask = 0, damageMask = 0;

    friend bool operator==(const PixelFormatDescriptor&, const PixelFormatDescriptor&) = default;
};

}  // namespace platform
