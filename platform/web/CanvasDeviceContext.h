#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"

// The canvas's device context: one pixel format (8 bits a colour, a depth buffer, buffers
// swapped by the browser after each frame), WebGL 2 contexts, and glyph lists from the
// page's fonts.
namespace platform::web {

class CanvasDeviceContext final : public DeviceContext {
public:
    explicit CanvasDeviceContext(std::string selector);
    ~CanvasDeviceContext() override;
    CanvasDeviceContext(const CanvasDeviceContext&) = delete;
    CanvasDeviceContext& operator=(const CanvasDeviceContext&) = delete;

    int choosePixelFormat(const PixelFormatDescriptor& request) override;
    bool setPixelFormat(int format, const PixelFormatDescriptor& request) override;
    int describePixelFormat(int format, unsigned size, PixelFormatDescriptor* out) override;
    int getPixelFormat() override { return m_format; }
    GLContext* createContext() override;
    bool makeCurrent(GLContext* context) override;
    bool deleteContext(GLContext* context) override;
    bool swapBuffers() override;
    const Palette* selectPalette(const Palette* palette, bool forceBackground) override;
    unsigned realizePalette() override { return 0; }  // the canvas shows true colour
    const Font* selectFont(const Font* font) override;
    const Font* selectedFont() const override { return m_font; }
    bool useFontBitmaps(unsigned first, unsigned count, std::uint32_t listBase) override;

private:
    class Context;

    std::string m_selector;
    int m_format = 0;
    std::vector<std::unique_ptr<Context>> m_contexts;
    const Palette* m_palette = nullptr;
    const Font* m_font = nullptr;
};

}  // namespace platform::web
