#include "platform/qt/PixelFormats.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace platform::qt {
namespace {

constexpr std::uint32_t kWindowGLFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;

constexpr PixelFormatDescriptor Offered(std::uint8_t colorBits, std::uint8_t depthBits,
                                        bool doubleBuffer)
{
    PixelFormatDescriptor d;
    d.flags = kWindowGLFlags | (doubleBuffer ? PFD_DOUBLEBUFFER : 0);
    d.pixelType = PFD_TYPE_RGBA;
    d.colorBits = colorBits;
    if (colorBits == 16) {
        d.redBits = 5, d.redShift = 11;
        d.greenBits = 6, d.greenShift = 5;
        d.blueBits = 5, d.blueShift = 0;
    } else {
        // 24 and 32 bits alike hold 8-8-8; the 32-bit layout's fourth byte is padding.
        d.redBits = 8, d.redShift = 16;
        d.greenBits = 8, d.greenShift = 8;
        d.blueBits = 8, d.blueShift = 0;
    }
    d.depthBits = depthBits;
    return d;
}

constexpr auto MakeOffered()
{
    std::array<PixelFormatDescriptor, 18> formats{};
    std::size_t i = 0;
    for (bool doubleBuffer : {true, false})
        for (std::uint8_t colour : {24, 32, 16})
            for (std::uint8_t depth : {16, 24, 32})
                formats[i++] = Offered(colour, depth, doubleBuffer);
    return formats;
}

constexpr auto kOffered = MakeOffered();

}  // namespace

std::span<const PixelFormatDescriptor> OfferedPixelFormats() { return kOffered; }

int ChooseOfferedFormat(const PixelFormatDescriptor& request)
{
    // No format shows colour indices: a colour-index request is met by the RGBA format
    // nearest in colour bits, as a true-colour display meets it. That format needs no
    // palette, so a view that asked for indices draws in true colour.
    const bool wantDouble = (request.flags & PFD_DOUBLEBUFFER) != 0;
    const auto shortOf = [](int want, int have) { return std::max(0, want - have); };
    const auto beyond = [](int want, int have) { return std::max(0, have - want); };

    // Buffering must match; then a format that falls short of the request loses to one
    // that meets it, and among those the one with the least to spare wins.
    int best = 0;
    std::tuple<bool, int, int, int, int> bestScore{};
    for (std::size_t i = 0; i < kOffered.size(); ++i) {
        const PixelFormatDescriptor& f = kOffered[i];
        const auto score = std::make_tuple(
            ((f.flags & PFD_DOUBLEBUFFER) != 0) != wantDouble,
            shortOf(request.colorBits, f.colorBits), shortOf(request.depthBits, f.depthBits),
            beyond(request.colorBits, f.colorBits), beyond(request.depthBits, f.depthBits));
        if (best == 0 || score < bestScore) {
            best = static_cast<int>(i) + 1;
            bestScore = score;
        }
    }
    return best;
}

QSurfaceFormat ToSurfaceFormat(const PixelFormatDescriptor& format)
{
    QSurfaceFormat surface;
    surface.setRenderableType(QSurfaceFormat::OpenGL);
    surface.setProfile(QSurfaceFormat::CompatibilityProfile);
    if (format.colorBits <= 16) {
        surface.setRedBufferSize(5);
        surface.setGreenBufferSize(6);
        surface.setBlueBufferSize(5);
    } else {
        surface.setRedBufferSize(8);
        surface.setGreenBufferSize(8);
        surface.setBlueBufferSize(8);
    }
    surface.setAlphaBufferSize(0);
    surface.setDepthBufferSize(format.depthBits);
    surface.setStencilBufferSize(format.stencilBits);
    surface.setSwapBehavior((format.flags & PFD_DOUBLEBUFFER) ? QSurfaceFormat::DoubleBuffer
                                                              : QSurfaceFormat::SingleBuffer);
    return surface;
}

PixelFormatDescriptor FromSurfaceFormat(const QSurfaceFormat& format)
{
    const auto bits = [](int size) { return static_cast<std::uint8_t>(std::clamp(size, 0, 255)); };
    PixelFormatDescriptor d;
    d.flags = kWindowGLFlags;
    if (format.swapBehavior() != QSurfaceFormat::SingleBuffer)
        d.flags |= PFD_DOUBLEBUFFER;
    d.pixelType = PFD_TYPE_RGBA;
    d.redBits = bits(format.redBufferSize());
    d.greenBits = bits(format.greenBufferSize());
    d.blueBits = bits(format.blueBufferSize());
    d.alphaBits = bits(format.alphaBufferSize());
    d.blueShift = 0;
    d.greenShift = d.blueBits;
    d.redShift = static_cast<std::uint8_t>(d.greenShift + d.greenBits);
    d.alphaShift = d.alphaBits ? static_cast<std::uint8_t>(d.redShift + d.redBits) : 0;
    d.colorBits = bits(d.redBits + d.greenBits + d.blueBits);
    d.depthBits = bits(format.depthBufferSize());
    d.stencilBits = bits(format.stencilBufferSize());
    return d;
}

}  // namespace platform::qt
