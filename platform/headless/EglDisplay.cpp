/*
 * Offers the EGL configs of a surfaceless Mesa display as numbered pixel formats and finds the one
 * nearest to a request. The first use of PixelFormats opens the display through
 * SurfacelessDisplay, filters and sorts its configs and describes them; display and list are then
 * kept for the rest of the process. A failed opening is kept too: the list stays empty and
 * ChooseNearestFormat returns 0.
 */
#include "platform/headless/EglDisplay.h"

#include <EGL/eglext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace platform::headless {
namespace {

EGLDisplay OpenDisplay()
{
    EGLDisplay display = EGL_NO_DISPLAY;
    // Asking without a display gives the client extensions, readable before anything is
    // initialised, or null where EGL has none to report.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless"))
        return EGL_NO_DISPLAY;
    if (auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYPROC>(
            eglGetProcAddress("eglGetPlatformDisplay")))
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        // Tried only when the core entry point gave no display. The two take attribute lists of
        // different types, hence the separate casts.
        if (auto getPlatformDisplayExt = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
                eglGetProcAddress("eglGetPlatformDisplayEXT")))
            display = getPlatformDisplayExt(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY,
                                            nullptr);
    }
    if (display == EGL_NO_DISPLAY)
        return EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        return EGL_NO_DISPLAY;
    // EGL starts out bound to OpenGL ES, so desktop OpenGL has to be bound before a context is
    // created.
    if (!eglBindAPI(EGL_OPENGL_API))
        return EGL_NO_DISPLAY;
    return display;
}

EGLint Attribute(EGLDisplay display, EGLConfig config, EGLint name)
{
    EGLint value = 0;
    eglGetConfigAttrib(display, config, name, &value);
    return value;
}

std::vector<PixelFormatEntry> EnumerateFormats()
{
    std::vector<PixelFormatEntry> formats;
    const EGLDisplay display = SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY)
        return formats;

    EGLint count = 0;
    // Without a buffer this call only counts the configs; the next one fills the array and reports
    // how many it wrote.
    if (!eglGetConfigs(display, nullptr, 0, &count) || count <= 0)
        return formats;
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    eglGetConfigs(display, configs.data(), count, &count);
    configs.resize(static_cast<std::size_t>(count));

    // Plain pbuffer configs of at most 8 bits a channel, the 565 and 888 formats a window
    // system offers; multisampled ones would read back blended edges, and read-back is what
    // the tests look at.
    std::erase_if(configs, [&](EGLConfig c) {
        return !(Attribute(display, c, EGL_SURFACE_TYPE) & EGL_PBUFFER_BIT) ||
               Attribute(display, c, EGL_RED_SIZE) > 8 ||
               Attribute(display, c, EGL_GREEN_SIZE) > 8 ||
               Attribute(display, c, EGL_BLUE_SIZE) > 8 ||
               !(Attribute(display, c, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT) ||
               Attribute(display, c, EGL_COLOR_BUFFER_TYPE) != EGL_RGB_BUFFER ||
               Attribute(display, c, EGL_SAMPLES) != 0;
    });
    // Config ids fix the order, so format numbers do not depend on how the driver lists its
    // configs.
    std::stable_sort(configs.begin(), configs.end(), [&](EGLConfig a, EGLConfig b) {
        return Attribute(display, a, EGL_CONFIG_ID) < Attribute(display, b, EGL_CONFIG_ID);
    });

    for (EGLConfig config : configs) {
        PixelFormatDescriptor pfd;
        pfd.pixelType = PFD_TYPE_RGBA;
        const auto bits = [&](EGLint name) {
            return static_cast<std::uint8_t>(std::clamp(Attribute(display, config, name), 0, 255));
        };
        pfd.redBits = bits(EGL_RED_SIZE);
        pfd.greenBits = bits(EGL_GREEN_SIZE);
        pfd.blueBits = bits(EGL_BLUE_SIZE);
        pfd.alphaBits = bits(EGL_ALPHA_SIZE);
        // Packed with blue lowest, as a window system's 565 and 888 pixels are.
        pfd.blueShift = 0;
        // For a 565 config green starts at bit 5, red at 11 and alpha at 16. The colour bits then
        // come to 16, as alpha is not counted.
        pfd.greenShift = pfd.blueBits;
        pfd.redShift = static_cast<std::uint8_t>(pfd.blueBits + pfd.greenBits);
        pfd.alphaShift = static_cast<std::uint8_t>(pfd.redShift + pfd.redBits);
        pfd.colorBits = static_cast<std::uint8_t>(pfd.redBits + pfd.greenBits + pfd.blueBits);
        pfd.depthBits = bits(EGL_DEPTH_SIZE);
        pfd.stencilBits = bits(EGL_STENCIL_SIZE);
        // Each config yields two neighbouring entries, double-buffered first: the config at
        // position 0 becomes formats 1 and 2, the next one 3 and 4.
        for (const bool doubleBuffered : {true, false}) {
            pfd.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL |
                        (doubleBuffered ? PFD_DOUBLEBUFFER : 0u);
            formats.push_back({config, pfd});
        }
    }
    return formats;
}

}  // namespace

EGLDisplay SurfacelessDisplay()
{
    static const EGLDisplay display = OpenDisplay();
    return display;
}

const std::vector<PixelFormatEntry>& PixelFormats()
{
    static const std::vector<PixelFormatEntry> formats = EnumerateFormats();
    return formats;
}

int ChooseNearestFormat(const PixelFormatDescriptor& request)
{
    const auto& formats = PixelFormats();
    const bool wantDouble = (request.flags & PFD_DOUBLEBUFFER) != 0;
    const auto shortOf = [](int want, int have) { return std::max(0, want - have); };
    const auto beyond = [](int want, int have) { return std::max(0, have - want); };

    int best = 0;
    // Tuples compare from the left, so an earlier field outweighs all later ones: too few bits
    // cost more than too many. For 24 colour and 16 depth bits, a format with 24 and 24 has only a
    // depth excess of 8 and beats one with 16 and 16, which lacks 8 colour bits.
    std::tuple<int, int, int, int, int, int, int> bestScore{};
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const PixelFormatDescriptor& f = formats[i].descriptor;
        // No config shows colour indices: a colour-index request is met by the RGBA format
        // nearest in colour bits, as a true-colour display would meet it.
        const auto score = std::make_tuple(
            ((f.flags & PFD_DOUBLEBUFFER) != 0) != wantDouble,
            shortOf(request.colorBits, f.colorBits), shortOf(request.depthBits, f.depthBits),
            beyond(request.colorBits, f.colorBits), beyond(request.depthBits, f.depthBits),
            std::abs(request.alphaBits - f.alphaBits), beyond(request.stencilBits, f.stencilBits));
        // The first format is taken whatever its score, so a non-empty list always gives an
        // answer. The strict comparison leaves ties with the lower number.
        if (best == 0 || score < bestScore) {
            best = static_cast<int>(i) + 1;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace platform::headless
