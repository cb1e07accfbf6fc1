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

PIXELFORMATDESCRIPTOR ToNative(const PixelFormatDescriptor& p)
{
    PIXELFORMATDESCRIPTOR n{};
    n.nSize = p.size;
    n.nVersion = p.version;
    n.dwFlags = p.flags;
    n.iPixelType = p.pixelType;
    n.cColorBits = p.colorBits;
    n.cRedBits = p.redBits;
    n.cRedShift = p.redShift;
    n.cGreenBits = p.greenBits;
    n.cGreenShift = p.greenShift;
    n.cBlueBits = p.blueBits;
    n.cBlueShift = p.blueShift;
    n.cAlphaBits = p.alphaBits;
    n.cAlphaShift = p.alphaShift;
    n.cAccumBits = p.accumBits;
    n.cAccumRedBits = p.accumRedBits;
    n.cAccumGreenBits = p.accumGreenBits;
    n.cAccumBlueBits = p.accumBlueBits;
    n.cAccumAlphaBits = p.accumAlphaBits;
    n.cDepthBits = p.depthBits;
    n.cStencilBits = p.stencilBits;
    n.cAuxBuffers = p.auxBuffers;
    n.iLayerType = p.layerType;
    n.bReserved = p.reserved;
    n.dwLayerMask = p.layerMask;
    n.dwVisibleMask = p.visibleMask;
    n.dwDamageMask = p.damageMask;
    return n;
}

PixelFormatDescriptor FromNative(const PIXELFORMATDESCRIPTOR& n)
{
    PixelFormatDescriptor p;
    p.size = n.nSize;
    p.version = n.nVersion;
    p.flags = n.dwFlags;
    p.pixelType = n.iPixelType;
    p.colorBits = n.cColorBits;
    p.redBits = n.cRedBits;
    p.redShift = n.cRedShift;
    p.greenBits = n.cGreenBits;
    p.greenShift = n.cGreenShift;
    p.blueBits = n.cBlueBits;
    p.blueShift = n.cBlueShift;
    p.alphaBits = n.cAlphaBits;
    p.alphaShift = n.cAlphaShift;
    p.accumBits = n.cAccumBits;
    p.accumRedBits = n.cAccumRedBits;
    p.accumGreenBits = n.cAccumGreenBits;
    p.accumBlueBits = n.cAccumBlueBits;
    p.accumAlphaBits = n.cAccumAlphaBits;
    p.depthBits = n.cDepthBits;
    p.stencilBits = n.cStencilBits;
    p.auxBuffers = n.cAuxBuffers;
    p.layerType = n.iLayerType;
    p.reserved = n.bReserved;
    p.layerMask = n.dwLayerMask;
    p.visibleMask = n.dwVisibleMask;
    p.damageMask = n.dwDamageMask;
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
    if (!context)
        return wglMakeCurrent(nullptr, nullptr);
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
