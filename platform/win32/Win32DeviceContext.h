#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/DeviceContext.h"

struct HWND__;
struct HDC__;
struct HGLRC__;
struct HPALETTE__;
struct HFONT__;

// A window's device context on GDI and WGL: GetDC when made, ReleaseDC when deleted. Pixel
// formats, contexts, buffer swaps, palettes and glyph lists are the system's own calls.
namespace platform::win32 {

class Win32DeviceContext final : public DeviceContext {
public:
    explicit Win32DeviceContext(HWND__* hwnd);
    ~Win32DeviceContext() override;
    Win32DeviceContext(const Win32DeviceContext&) = delete;
    Win32DeviceContext& operator=(const Win32DeviceContext&) = delete;

    HDC__* handle() const { return m_hdc; }

    int choosePixelFormat(const PixelFormatDescriptor& request) override;
    bool setPixelFormat(int format, const PixelFormatDescriptor& request) override;
    int describePixelFormat(int format, unsigned size, PixelFormatDescriptor* out) override;
    int getPixelFormat() override;
    GLContext* createContext() override;
    bool makeCurrent(GLContext* context) override;
    bool deleteContext(GLContext* context) override;
    bool swapBuffers() override;
    const Palette* selectPalette(const Palette* palette, bool forceBackground) override;
    unsigned realizePalette() override;
    const Font* selectFont(const Font* font) override;
    const Font* selectedFont() const override { return m_font; }
    bool useFontBitmaps(unsigned first, unsigned count, std::uint32_t listBase) override;

    // The GDI palette made for a view's palette; null for one never selected here.
    HPALETTE__* paletteHandle(const Palette* palette) const;

private:
    class Context;

    HWND__* m_hwnd;
    HDC__* m_hdc;
    std::vector<std::unique_ptr<Context>> m_contexts;
    // GDI palettes made from the palettes selected here; deleted with the DC.
    std::map<const Palette*, HPALETTE__*> m_palettes;
    const Palette* m_palette = nullptr;
    const Font* m_font = nullptr;
    void* m_originalFont = nullptr;  // the DC's own font, put back when a font is deselected
};

}  // namespace platform::win32
