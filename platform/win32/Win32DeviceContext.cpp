#include "platform/win32/Win32DeviceContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win32/Win32Fonts.h"
#include "platform/win32/WinApi.h"

namespace platform::win32 {

static_assert(sizeof(PIXELFORMATDESCRIPTOR) == kPixelFormatDescriptorSize);

class Win32DeviceContext::Context final : public GLContext {
public:
    explicit Context(HGLRC handle) : handle(handle) {}
    HGLRC handle;
};

namespace {

// Hands `field` each of our descriptor's fields with the system's counterpart, the one place
// the two layouts are matched; either side may be const, as the copy goes one way.
template <typename Ours, typename Native, typename Field>
void MatchFields(Ours& ours, Native& native, Field field)
{
    field(ours.size, native.nSize);
    field(ours.version, native.nVersion);
    field(ours.flags, native.dwFlags);
    field(ours.pixelType, native.iPixelType);
    field(ours.colorBits, native.cColorBits);
    field(ours.redBits, native.cRedBits);
    field(ours.redShift, native.cRedShift);
    field(ours.greenBits, native.cGreenBits);
    field(ours.greenShift, native.cGreenShift);
    field(ours.blueBits, native.cBlueBits);
    field(ours.blueShift, native.cBlueShift);
    field(ours.alphaBits, native.cAlphaBits);
    field(ours.alphaShift, native.cAlphaShift);
    field(ours.accumBits, native.cAccumBits);
    field(ours.accumRedBits, native.cAccumRedBits);
    field(ours.accumGreenBits, native.cAccumGreenBits);
    field(ours.accumBlueBits, native.cAccumBlueBits);
    field(ours.accumAlphaBits, native.cAccumAlphaBits);
    field(ours.depthBits, native.cDepthBits);
    field(ours.stencilBits, native.cStencilBits);
    field(ours.auxBuffers, native.cAuxBuffers);
    field(ours.layerType, native.iLayerType);
    field(ours.reserved, native.bReserved);
    field(ours.layerMask, native.dwLayerMask);
    field(ours.visibleMask, native.dwVisibleMask);
    field(ours.damageMask, native.dwDamageMask);
}

PIXELFORMATDESCRIPTOR ToNative(const PixelFormatDescriptor& p)
{
    PIXELFORMATDESCRIPTOR n{};
    MatchFields(p, n, [](const auto& ours, auto& native) { native = ours; });
    return n;
}

PixelFormatDescriptor FromNative(const PIXELFORMATDESCRIPTOR& n)
{
    PixelFormatDescriptor p;
    MatchFields(p, n, [](auto& ours, const auto& native) { ours = native; });
    return p;
}

HPALETTE MakeGdiPalette(const LogPalette& logPalette)
{
    const std::size_t count = logPalette.entries.size();
    if (count == 0 || count > 0xFFFF)
        return nullptr;
    // LOGPALETTE ends in a one-entry array that really holds them all.
    std::vector<unsigned char> storage(sizeof(LOGPALETTE) + (count - 1) * sizeof(PALETTEENTRY));
    auto* native = reinterpret_cast<LOGPALETTE*>(storage.data());
    native->palVersion = logPalette.version;
    native->palNumEntries = static_cast<WORD>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const PaletteEntry& e = logPalette.entries[i];
        native->palPalEntry[i] = PALETTEENTRY{e.red, e.green, e.blue, e.flags};
    }
    return ::CreatePalette(native);
}

}  // namespace

Win32DeviceContext::Win32DeviceContext(HWND hwnd) : m_hwnd(hwnd), m_hdc(GetDC(hwnd)) {}

Win32DeviceContext::~Win32DeviceContext()
{
    for (const auto& context : m_contexts) {
        if (wglGetCurrentContext() == context->handle)
            wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context->handle);
    }
    if (m_hdc) {
        // Nothing of ours may stay selected into a DC that the window keeps (CS_OWNDC).
        if (m_font)
            SelectObject(m_hdc, static_cast<HGDIOBJ>(m_originalFont));
        if (m_palette && m_palettes.contains(m_palette))
            SelectPalette(m_hdc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        ReleaseDC(m_hwnd, m_hdc);
    }
    for (const auto& [palette, handle] : m_palettes)
        DeleteObject(handle);
}

int Win32DeviceContext::choosePixelFormat(const PixelFormatDescriptor& request)
{
    const PIXELFORMATDESCRIPTOR pfd = ToNative(request);
    return m_hdc ? ChoosePixelFormat(m_hdc, &pfd) : 0;
}

bool Win32DeviceContext::setPixelFormat(int format, const PixelFormatDescriptor& request)
{
    const PIXELFORMATDESCRIPTOR pfd = ToNative(request);
    return m_hdc && SetPixelFormat(m_hdc, format, &pfd);
}

int Win32DeviceContext::describePixelFormat(int format, unsigned size, PixelFormatDescriptor* out)
{
    if (!m_hdc)
        return 0;
    PIXELFORMATDESCRIPTOR pfd{};
    const UINT bytes = std::min<UINT>(size, sizeof pfd);
    const int highest = DescribePixelFormat(m_hdc, format, bytes, out ? &pfd : nullptr);
    if (highest != 0 && out)
        *out = FromNative(pfd);
    return highest;
}

int Win32DeviceContext::getPixelFormat() { return m_hdc ? GetPixelFormat(m_hdc) : 0; }

GLContext* Win32DeviceContext::createContext()
{
    const HGLRC handle = m_hdc ? wglCreateContext(m_hdc) : nullptr;
    if (!handle)
        return nullptr;
    m_contexts.push_back(std::make_unique<Context>(handle));
    return m_contexts.back().get();
}

bool Win32DeviceContext::makeCurrent(GLContext* context)
{
    if (!context) {
        // A hidden window's context is let go of after a present of its buffers, which shows
        // nothing. Wine's GL needs it: a window sized after its context was set up and never
        // presented while hidden (a frame lays out its view before it first shows) makes each
        // later frame reallocate about 4 MB, a fifth of the animation's time under Wine.
        if (m_hwnd && m_hdc && wglGetCurrentDC() == m_hdc && !IsWindowVisible(m_hwnd))
            SwapBuffers(m_hdc);
        return wglMakeCurrent(nullptr, nullptr);
    }
    return wglMakeCurrent(m_hdc, static_cast<Context*>(context)->handle);
}

bool Win32DeviceContext::deleteContext(GLContext* context)
{
    const auto it = std::find_if(m_contexts.begin(), m_contexts.end(),
                                 [context](const auto& c) { return c.get() == context; });
    if (it == m_contexts.end())
        return false;
    const HGLRC handle = (*it)->handle;
    m_contexts.erase(it);
    if (wglGetCurrentContext() == handle)
        wglMakeCurrent(nullptr, nullptr);
    return wglDeleteContext(handle);
}

bool Win32DeviceContext::swapBuffers() { return m_hdc && SwapBuffers(m_hdc); }

const Palette* Win32DeviceContext::selectPalette(const Palette* palette, bool forceBackground)
{
    HPALETTE handle = nullptr;
    if (!palette || palette == DefaultPalette()) {
        handle = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    } else if (const auto it = m_palettes.find(palette); it != m_palettes.end()) {
        handle = it->second;
    } else {
        handle = MakeGdiPalette(palette->logPalette());
        if (!handle)
            return m_palette;  // selects nothing: what was selected stays
        m_palettes.emplace(palette, handle);
    }
    if (!m_hdc || !SelectPalette(m_hdc, handle, forceBackground ? TRUE : FALSE))
        return m_palette;
    return std::exchange(m_palette, palette == DefaultPalette() ? nullptr : palette);
}

unsigned Win32DeviceContext::realizePalette()
{
    const UINT mapped = m_hdc ? RealizePalette(m_hdc) : GDI_ERROR;
    return mapped == GDI_ERROR ? 0 : mapped;
}

const Font* Win32DeviceContext::selectFont(const Font* font)
{
    if (!m_hdc)
        return nullptr;
    HGDIOBJ handle = m_originalFont;
    if (font) {
        // Only a GDI font can be selected into a GDI DC.
        const auto* gdiFont = dynamic_cast<const Win32Font*>(font);
        if (!gdiFont)
            return m_font;
        handle = gdiFont->handle();
    }
    if (!handle)
        return m_font;
    const HGDIOBJ before = SelectObject(m_hdc, handle);
    if (!before || before == HGDI_ERROR)
        return m_font;
    if (!m_font)
        m_originalFont = before;
    return std::exchange(m_font, font);
}

bool Win32DeviceContext::useFontBitmaps(unsigned first, unsigned count, std::uint32_t listBase)
{
    if (!m_hdc || !m_font)
        return false;
    const bool built = wglUseFontBitmapsA(m_hdc, first, count, listBase);
    // Building the lists is no frame's error, but some drivers leave one behind (Wine's
    // leaves GL_OUT_OF_MEMORY though every list is there), and the next frame's check would
    // take it for its own and stop all drawing. GL keeps at most one flag per kind of error.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    return built;
}

HPALETTE__* Win32DeviceContext::paletteHandle(const Palette* palette) const
{
    const auto it = m_palettes.find(palette);
    return it == m_palettes.end() ? nullptr : it->second;
}

}  // namespace platform::win32
