/*
 * Backs a headless window's device context with an EGL pbuffer. Setting a pixel format creates the
 * pbuffer, a context made from the same config can then be made current on it, and each swap
 * copies the pixels into m_frame, where they stay readable after the pbuffer is gone.
 * HeadlessDeviceContext objects only forward to the shared surface, so format, palette, font and
 * log are common to every handle. The failure plan is consulted on each call, which lets it change
 * between calls.
 */
#include "platform/headless/HeadlessSurface.h"

#include <GL/gl.h>

#include <algorithm>
#include <utility>

#include "platform/GlyphLists.h"
#include "platform/headless/EglDisplay.h"

namespace platform::headless {
namespace {

class HeadlessGLContext final : public GLContext {
public:
    explicit HeadlessGLContext(EGLContext context) : context(context) {}
    EGLContext context;
};

}  // namespace

HeadlessSurface::HeadlessSurface(int width, int height, FailurePlan plan)
    : m_width(width), m_height(height), m_plan(std::move(plan)), m_palette(DefaultPalette())
{
    // A negative size counts as zero here: -5 by 10 gives a 0 by 10 frame with no bytes.
    m_frame.width = std::max(width, 0);
    m_frame.height = std::max(height, 0);
    m_frame.rgba.assign(static_cast<std::size_t>(m_frame.width) * m_frame.height * 4, 0);
}

HeadlessSurface::~HeadlessSurface() { destroyPbuffer(); }

int HeadlessSurface::choosePixelFormat(const PixelFormatDescriptor& request)
{
    // Logged before the plan is consulted, so a call that is made to fail still shows up in the
    // log.
    ++m_log.chooseCalls;
    m_log.lastChooseRequest = request;
    if (m_plan.failChoose)
        return 0;
    return ChooseNearestFormat(request);
}

// The descriptor is ignored; the format number alone picks the EGL config.
bool HeadlessSurface::setPixelFormat(int format, const PixelFormatDescriptor&)
{
    ++m_log.setCalls;
    const int count = static_cast<int>(PixelFormats().size());
    if (m_plan.failSet || format < 1 || format > count)
        return false;
    // A window's format is set once; asking again for the same one is harmless.
    if (m_format != 0)
        return m_format == format;
    // createPbuffer looks up its config through m_format, so the number must be stored first. On
    // failure it goes back to 0, which leaves the window without a format and lets a later call
    // try again.
    m_format = format;
    if (!createPbuffer()) {
        m_format = 0;
        return false;
    }
    return true;
}

int HeadlessSurface::describePixelFormat(int format, unsigned size, PixelFormatDescriptor* out)
{
    const int count = static_cast<int>(PixelFormats().size());
    if (m_plan.failDescribe || format < 1 || format > count)
        return 0;
    // A null out or a size that is too small leaves out untouched, yet the call still returns the
    // format count, so a caller can ask for the count alone.
    if (out && size >= kPixelFormatDescriptorSize)
        *out = m_plan.describeAs ? *m_plan.describeAs
                                 : PixelFormats()[static_cast<std::size_t>(format - 1)].descriptor;
    // This is the number of formats, not the one described: with 10 formats, describing format 3
    // returns 10.
    return count;
}

GLContext* HeadlessSurface::createContext()
{
    // Without a format there is no config to index: m_format - 1 would be -1.
    if (m_plan.failCreateContext || m_format == 0)
        return nullptr;
    const EGLDisplay display = SurfacelessDisplay();
    // No attributes: Mesa then gives the newest compatibility-profile context, in which
    // display lists, lighting and glBitmap all work.
    const EGLContext context =
        eglCreateContext(display, PixelFormats()[static_cast<std::size_t>(m_format - 1)].config,
                         EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT)
        return nullptr;
    ++m_log.contextsCreated;
    return new HeadlessGLContext(context);
}

bool HeadlessSurface::makeCurrent(GLContext* context)
{
    const EGLDisplay display = SurfacelessDisplay();
    // With no display nothing can be current, so letting go of a context succeeds and binding one
    // fails.
    if (display == EGL_NO_DISPLAY)
        return context == nullptr;
    if (!context)
        return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_pbuffer == EGL_NO_SURFACE)
        return false;
    // The cast is unchecked: context must have come from createContext of a HeadlessSurface.
    const auto* headless = static_cast<HeadlessGLContext*>(context);
    return eglMakeCurrent(display, m_pbuffer, m_pbuffer, headless->context);
}

bool HeadlessSurface::deleteContext(GLContext* context)
{
    if (!context)
        return false;
    const EGLDisplay display = SurfacelessDisplay();
    auto* headless = static_cast<HeadlessGLContext*>(context);
    // EGL puts off destroying a context while it is current, so it is unbound from this thread
    // first.
    if (eglGetCurrentContext() == headless->context)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    const bool destroyed = eglDestroyContext(display, headless->context);
    // The wrapper is freed even when EGL reports failure, so the caller's pointer is dead after
    // this call either way.
    delete headless;
    ++m_log.contextsDeleted;
    return destroyed;
}

bool HeadlessSurface::swapBuffers()
{
    ++m_log.swaps;
    if (m_pbuffer == EGL_NO_SURFACE)
        return false;
    // A pbuffer has no front buffer to swap to: what the frame would have shown is kept
    // here instead, read while the view's context is still current.
    if (eglGetCurrentSurface(EGL_DRAW) == m_pbuffer && eglGetCurrentContext() != EGL_NO_CONTEXT)
        capture();
    // Also reached when this pbuffer is not current; m_frame then keeps the earlier picture.
    return true;
}

void HeadlessSurface::capture()
{
    // Only client pixel-store state is touched, and restored; no error is read, so the
    // view's own glGetError still sees what its frame did.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // GL must write exactly width * height * 4 tightly packed bytes. A row length or skip left
    // over from the view would shift rows or write beyond the end of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
    // The same minimum of one pixel per side that createPbuffer uses.
    m_frame.width = std::max(m_width, 1);
    m_frame.height = std::max(m_height, 1);
    m_frame.rgba.assign(static_cast<std::size_t>(m_frame.width) * m_frame.height * 4, 0);
    glReadPixels(0, 0, m_frame.width, m_frame.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 m_frame.rgba.data());
    glPopClientAttrib();
}

const Palette* HeadlessSurface::selectPalette(const Palette* palette, bool forceBackground)
{
    m_log.paletteSelections.push_back({palette, forceBackground});
    // Null is logged but selects nothing: the current palette stays. Otherwise the previous
    // palette is returned, so the caller can select it back later.
    if (!palette)
        return nullptr;
    return std::exchange(m_palette, palette);
}

unsigned HeadlessSurface::realizePalette()
{
    ++m_log.realizations;
    // Reports the whole palette as realized each time: a palette of 256 entries returns 256, even
    // when nothing changed since the last call.
    return m_palette ? static_cast<unsigned>(m_palette->logPalette().entries.size()) : 0;
}

const Font* HeadlessSurface::selectFont(const Font* font)
{
    ++m_log.fontSelections;
    // Unlike selectPalette, null is accepted here and leaves no font selected.
    return std::exchange(m_font, font);
}

void HeadlessSurface::resize(int width, int height)
{
    m_width = width;
    m_height = height;
    m_frame.width = std::max(width, 0);
    m_frame.height = std::max(height, 0);
    m_frame.rgba.assign(static_cast<std::size_t>(m_frame.width) * m_frame.height * 4, 0);
    // Before a format is set, or after release, there is no pbuffer to replace and only the size
    // is recorded; a later createPbuffer picks it up.
    if (m_pbuffer != EGL_NO_SURFACE) {
        // If the old pbuffer was current, this also unbinds the context, so the view has to call
        // makeCurrent again before it draws.
        destroyPbuffer();
        createPbuffer();
    }
}

// m_format survives, so getPixelFormat still answers, while binding a context or swapping now
// returns false.
void HeadlessSurface::release() { destroyPbuffer(); }

bool HeadlessSurface::createPbuffer()
{
    const EGLDisplay display = SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY || m_format == 0)
        return false;
    // A pbuffer has at least one pixel; a window of no size simply shows nothing.
    const EGLint attributes[] = {EGL_WIDTH, std::max(m_width, 1), EGL_HEIGHT,
                                 std::max(m_height, 1), EGL_NONE};
    m_pbuffer = eglCreatePbufferSurface(
        display, PixelFormats()[static_cast<std::size_t>(m_format - 1)].config, attributes);
    return m_pbuffer != EGL_NO_SURFACE;
}

void HeadlessSurface::destroyPbuffer()
{
    if (m_pbuffer == EGL_NO_SURFACE)
        return;
    const EGLDisplay display = SurfacelessDisplay();
    // A surface that is still current would outlive eglDestroySurface until it is unbound, so the
    // binding goes first.
    if (eglGetCurrentSurface(EGL_DRAW) == m_pbuffer)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display, m_pbuffer);
    m_pbuffer = EGL_NO_SURFACE;
}

// The shared pointer keeps the surface alive here even when the window has already gone, so the
// count can still be written.
HeadlessDeviceContext::~HeadlessDeviceContext() { ++m_surface->log().releases; }

int HeadlessDeviceContext::choosePixelFormat(const PixelFormatDescriptor& request)
{
    return m_surface->choosePixelFormat(request);
}
bool HeadlessDeviceContext::setPixelFormat(int format, const PixelFormatDescriptor& request)
{
    return m_surface->setPixelFormat(format, request);
}
int HeadlessDeviceContext::describePixelFormat(int format, unsigned size,
                                               PixelFormatDescriptor* out)
{
    return m_surface->describePixelFormat(format, size, out);
}
int HeadlessDeviceContext::getPixelFormat() { return m_surface->getPixelFormat(); }
GLContext* HeadlessDeviceContext::createContext() { return m_surface->createContext(); }
bool HeadlessDeviceContext::makeCurrent(GLContext* context)
{
    return m_surface->makeCurrent(context);
}
bool HeadlessDeviceContext::deleteContext(GLContext* context)
{
    return m_surface->deleteContext(context);
}
bool HeadlessDeviceContext::swapBuffers() { return m_surface->swapBuffers(); }
const Palette* HeadlessDeviceContext::selectPalette(const Palette* palette, bool forceBackground)
{
    return m_surface->selectPalette(palette, forceBackground);
}
unsigned HeadlessDeviceContext::realizePalette() { return m_surface->realizePalette(); }
const Font* HeadlessDeviceContext::selectFont(const Font* font)
{
    return m_surface->selectFont(font);
}
const Font* HeadlessDeviceContext::selectedFont() const { return m_surface->selectedFont(); }
bool HeadlessDeviceContext::useFontBitmaps(unsigned first, unsigned count, std::uint32_t listBase)
{
    // The font comes from the surface, so one selected through another handle is used as well.
    return BuildGlyphLists(m_surface->selectedFont(), first, count, listBase);
}

}  // namespace platform::headless
