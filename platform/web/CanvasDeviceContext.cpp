#include "platform/web/CanvasDeviceContext.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <utility>

#include "platform/GlyphLists.h"
#include "platform/web/gl/Context.h"

namespace platform::web {

// A WebGL context of the canvas and the GL 1.1 layer's context on it, made together.
class CanvasDeviceContext::Context final : public GLContext {
public:
    explicit Context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle) : handle(handle) {}
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle;
    gl::Context gl;
};

namespace {

// What is recorded for the current context is sent while its WebGL context is still current.
void FlushCurrent()
{
    if (gl::Context* current = gl::Context::Current())
        current->Flush();
}

// The one format a canvas has: 8 bits of red, green and blue, a 16-bit depth buffer, two
// buffers.
constexpr PixelFormatDescriptor kCanvasFormat{
    .flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    .pixelType = PFD_TYPE_RGBA,
    .colorBits = 24,
    .redBits = 8, .redShift = 16,
    .greenBits = 8, .greenShift = 8,
    .blueBits = 8, .blueShift = 0,
    .depthBits = 16,
};

}  // namespace

CanvasDeviceContext::CanvasDeviceContext(std::string selector) : m_selector(std::move(selector)) {}

CanvasDeviceContext::~CanvasDeviceContext()
{
    for (const auto& context : m_contexts)
        emscripten_webgl_destroy_context(context->handle);
}

int CanvasDeviceContext::choosePixelFormat(const PixelFormatDescriptor& request)
{
    // Colour through a palette cannot be had in a canvas; any RGBA request gets its format.
    return request.pixelType == PFD_TYPE_RGBA ? 1 : 0;
}

bool CanvasDeviceContext::setPixelFormat(int format, const PixelFormatDescriptor&)
{
    // Set once, as on a window.
    if (format != 1 || m_format != 0)
        return false;
    m_format = format;
    return true;
}

int CanvasDeviceContext::describePixelFormat(int format, unsigned size, PixelFormatDescriptor* out)
{
    if (format != 1)
        return 0;
    if (out && size >= kPixelFormatDescriptorSize)
        *out = kCanvasFormat;
    return 1;
}

GLContext* CanvasDeviceContext::createContext()
{
    if (m_format == 0)
        return nullptr;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;  // as the desktop's 16-bit format: hard edges
    // Kept after each frame, so that what the view drew last can be read back at any time,
    // as a window's picture can.
    attributes.preserveDrawingBuffer = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle =
        emscripten_webgl_create_context(m_selector.c_str(), &attributes);
    if (handle <= 0)
        return nullptr;
    m_contexts.push_back(std::make_unique<Context>(handle));
    return m_contexts.back().get();
}

bool CanvasDeviceContext::makeCurrent(GLContext* context)
{
    auto* own = dynamic_cast<Context*>(context);
    if (context && !own)
        return false;
    if (own && gl::Context::Current() == &own->gl &&
        emscripten_webgl_get_current_context() == own->handle)
        return true;
    FlushCurrent();
    if (emscripten_webgl_make_context_current(own ? own->handle : 0) != EMSCRIPTEN_RESULT_SUCCESS) {
        gl::Context::MakeCurrent(nullptr);
        return false;
    }
    gl::Context::MakeCurrent(own ? &own->gl : nullptr);
    if (own) {
        // A line of width 1 is one pixel of the page: on a scaled screen, that many device
        // pixels wide, as the labels' fonts are that much larger.
        own->gl.SetPixelRatio(static_cast<float>(emscripten_get_device_pixel_ratio()));
    }
    return true;
}

bool CanvasDeviceContext::deleteContext(GLContext* context)
{
    const auto it = std::find_if(m_contexts.begin(), m_contexts.end(),
                                 [&](const auto& c) { return c.get() == context; });
    if (it == m_contexts.end())
        return false;
    // Its lists and programs go with it; what it had recorded is not drawn.
    if (emscripten_webgl_get_current_context() == (*it)->handle)
        emscripten_webgl_make_context_current(0);
    if (gl::Context::Current() == &(*it)->gl)
        gl::Context::MakeCurrent(nullptr);
    emscripten_webgl_destroy_context((*it)->handle);
    m_contexts.erase(it);
    return true;
}

bool CanvasDeviceContext::swapBuffers()
{
    // The browser shows what was drawn when the script returns.
    FlushCurrent();
    return emscripten_webgl_get_current_context() != 0;
}

const Palette* CanvasDeviceContext::selectPalette(const Palette* palette, bool)
{
    return std::exchange(m_palette, palette);
}

const Font* CanvasDeviceContext::selectFont(const Font* font)
{
    return std::exchange(m_font, font);
}

bool CanvasDeviceContext::useFontBitmaps(unsigned first, unsigned count, std::uint32_t listBase)
{
    return BuildGlyphLists(m_font, first, count, listBase);
}

}  // namespace platform::web
