/*
 * Keeps the pixel format, GL contexts, palette and font of one window and answers device context
 * calls on them. The calls have an order: setPixelFormat must succeed before createContext can
 * give a context, and makeCurrent then creates the native window if there is none yet.
 * MakeDeviceContext wraps the shared WindowSurface in a SurfaceHandle, which locks it afresh for
 * each call, so several handles work on the same state.
 */
#include "platform/qt/WindowSurface.h"

#include <QOpenGLContext>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "platform/GlyphLists.h"
#include "platform/qt/PixelFormats.h"

namespace platform::qt {

// Pairs a QOpenGLContext with the GLContext type that callers hold. The WindowSurface owns it
// through m_contexts, and find turns a caller's pointer back into this type.
class WindowSurface::Context final : public GLContext {
public:
    QOpenGLContext gl;
};

WindowSurface::WindowSurface(QWindow& window) : m_window(window), m_palette(DefaultPalette()) {}

// The current context is released first; the m_contexts member then deletes them all, so a
// GLContext pointer still held by a caller dangles.
WindowSurface::~WindowSurface() { releaseSurface(); }

int WindowSurface::choosePixelFormat(const PixelFormatDescriptor& request) const
{
    return ChooseOfferedFormat(request);
}

bool WindowSurface::setPixelFormat(int format)
{
    const auto offered = OfferedPixelFormats();
    if (format < 1 || format > static_cast<int>(offered.size()))
        return false;
    // A window's format is set once; asking again for the same one is harmless.
    if (m_format != 0)
        return m_format == format;
    // The format is fixed when the native surface is made; one made without it stays so.
    if (m_window.handle())
        return false;
    m_format = format;
    // Numbers start at 1, so format 3 is offered[2], and 0 in m_format stays free to mean that
    // none is set.
    m_window.setFormat(ToSurfaceFormat(offered[static_cast<std::size_t>(format - 1)]));
    return true;
}

int WindowSurface::describePixelFormat(int format, unsigned size, PixelFormatDescriptor* out) const
{
    const auto offered = OfferedPixelFormats();
    const int count = static_cast<int>(offered.size());
    // A null out only asks for the number of formats, whatever the other arguments hold.
    if (!out)
        return count;
    // A buffer size below the full descriptor fails outright; nothing is filled in partly.
    if (format < 1 || format > count || size < kPixelFormatDescriptorSize)
        return 0;
    // Once a context exists, the format in use is described by what the newest context reports,
    // which can differ from the offered entry, for example in depth bits.
    if (format == m_format && !m_contexts.empty())
        *out = FromSurfaceFormat(m_contexts.back()->gl.format());
    else
        *out = offered[static_cast<std::size_t>(format - 1)];
    return count;
}

GLContext* WindowSurface::createContext()
{
    if (m_format == 0)
        return nullptr;
    auto context = std::make_unique<Context>();
    // This is the format setPixelFormat stored in the window, so context and surface are asked for
    // the same configuration.
    context->gl.setFormat(m_window.requestedFormat());
    context->gl.setScreen(m_window.screen());
    if (!context->gl.create())
        return nullptr;
    // The vector holds pointers, so its growth does not move contexts already handed out.
    m_contexts.push_back(std::move(context));
    return m_contexts.back().get();
}

bool WindowSurface::makeCurrent(GLContext* context)
{
    // Releases whichever context is current on this thread, even one that belongs to another
    // window.
    const auto releaseCurrent = [] {
        if (QOpenGLContext* current = QOpenGLContext::currentContext())
            current->doneCurrent();
    };
    if (!context) {
        releaseCurrent();
        return true;
    }
    // As a failed switch leaves no context current, nothing draws into the wrong place.
    Context* ours = find(context);
    // A view makes its context current before its window is first shown.
    if (ours && !m_window.handle() && !m_surfaceReleased)
        m_window.create();
    // The handle is tested again because create is skipped once releaseSurface has run; without a
    // native window the switch then fails. The null test on ours must come before it is
    // dereferenced.
    if (!ours || !m_window.handle() || !ours->gl.makeCurrent(&m_window)) {
        releaseCurrent();
        return false;
    }
    return true;
}

bool WindowSurface::deleteContext(GLContext* context)
{
    Context* ours = find(context);
    if (!ours)
        return false;
    // Only the context being deleted is released; a different one that is current stays current.
    if (QOpenGLContext::currentContext() == &ours->gl)
        ours->gl.doneCurrent();
    std::erase_if(m_contexts, [ours](const auto& c) { return c.get() == ours; });
    return true;
}

bool WindowSurface::swapBuffers()
{
    QOpenGLContext* current = QOpenGLContext::currentContext();
    // With no context current, null matches no entry, so the call fails before current is used.
    const bool ours = std::any_of(m_contexts.begin(), m_contexts.end(),
                                  [current](const auto& c) { return &c->gl == current; });
    // A window that is not on screen has nothing to swap to.
    if (!ours || !m_window.isExposed())
        return false;
    current->swapBuffers(&m_window);
    return true;
}

const Palette* WindowSurface::selectPalette(const Palette* palette)
{
    // Null leaves the selection as it is, unlike in selectFont, where null clears it.
    if (!palette)
        return nullptr;
    // The previous palette is returned so that the caller can select it again. Only the pointer is
    // kept, and realizePalette reads through it, so a palette must live as long as it is selected.
    return std::exchange(m_palette, palette);
}

unsigned WindowSurface::realizePalette() const
{
    // A true-colour display maps every entry as it stands.
    return m_palette ? static_cast<unsigned>(m_palette->logPalette().entries.size()) : 0;
}

// As with the palette, only the pointer is kept; the result is null until a font has been
// selected.
const Font* WindowSurface::selectFont(const Font* font) { return std::exchange(m_font, font); }

void WindowSurface::releaseSurface()
{
    // From here on makeCurrent no longer creates the native window. The contexts stay in
    // m_contexts, so deleteContext still finds them.
    m_surfaceReleased = true;
    QOpenGLContext* current = QOpenGLContext::currentContext();
    for (const auto& c : m_contexts)
        if (&c->gl == current)
            current->doneCurrent();
}

WindowSurface::Context* WindowSurface::find(GLContext* context) const
{
    // Compares addresses without reading through the argument, so null or another window's context
    // is simply not found.
    for (const auto& c : m_contexts)
        if (c.get() == context)
            return c.get();
    return nullptr;
}

namespace {

// Each method holds the locked pointer in a local, so the surface cannot be destroyed halfway
// through a call.
class SurfaceHandle final : public DeviceContext {
public:
    explicit SurfaceHandle(std::weak_ptr<WindowSurface> surface) : m_surface(std::move(surface)) {}

    int choosePixelFormat(const PixelFormatDescriptor& request) override
    {
        const auto s = m_surface.lock();
        return s ? s->choosePixelFormat(request) : 0;
    }
    // Only the number decides; the descriptor passed along is ignored.
    bool setPixelFormat(int format, const PixelFormatDescriptor&) override
    {
        const auto s = m_surface.lock();
        return s && s->setPixelFormat(format);
    }
    int describePixelFormat(int format, unsigned size, PixelFormatDescriptor* out) override
    {
        const auto s = m_surface.lock();
        return s ? s->describePixelFormat(format, size, out) : 0;
    }
    int getPixelFormat() override
    {
        const auto s = m_surface.lock();
        return s ? s->getPixelFormat() : 0;
    }
    GLContext* createContext() override
    {
        const auto s = m_surface.lock();
        return s ? s->createContext() : nullptr;
    }
    bool makeCurrent(GLContext* context) override
    {
        if (const auto s = m_surface.lock())
            return s->makeCurrent(context);
        // Releasing needs no window; anything else does.
        if (!context)
            if (QOpenGLContext* current = QOpenGLContext::currentContext())
                current->doneCurrent();
        return !context;
    }
    bool deleteContext(GLContext* context) override
    {
        const auto s = m_surface.lock();
        return s && s->deleteContext(context);
    }
    bool swapBuffers() override
    {
        const auto s = m_surface.lock();
        return s && s->swapBuffers();
    }
    const Palette* selectPalette(const Palette* palette, bool) override
    {
        const auto s = m_surface.lock();
        return s ? s->selectPalette(palette) : nullptr;
    }
    unsigned realizePalette() override
    {
        const auto s = m_surface.lock();
        return s ? s->realizePalette() : 0;
    }
    const Font* selectFont(const Font* font) override
    {
        const auto s = m_surface.lock();
        return s ? s->selectFont(font) : nullptr;
    }
    const Font* selectedFont() const override
    {
        const auto s = m_surface.lock();
        return s ? s->selectedFont() : nullptr;
    }
    bool useFontBitmaps(unsigned first, unsigned count, std::uint32_t listBase) override
    {
        // The glyphs come from the font last selected through any handle on this surface.
        const auto s = m_surface.lock();
        return s && BuildGlyphLists(s->selectedFont(), first, count, listBase);
    }

private:
    // Weak, so that a handle does not keep alive a surface that refers to its window by reference.
    std::weak_ptr<WindowSurface> m_surface;
};

}  // namespace

std::unique_ptr<DeviceContext> MakeDeviceContext(const std::shared_ptr<WindowSurface>& surface)
{
    return std::make_unique<SurfaceHandle>(surface);
}

}  // namespace platform::qt
