#pragma once

#include <memory>
#include <vector>

#include "platform/DeviceContext.h"

class QOpenGLContext;
class QWindow;

// The one device context of a Qt view window: its pixel format, the GL contexts made for it,
// and the palette and font selected into it. The window owns it for its whole life; the
// DeviceContext objects that getDC hands out are handles on it.
namespace platform::qt {

class WindowSurface {
public:
    explicit WindowSurface(QWindow& window);
    ~WindowSurface();  // deletes the contexts the view left behind
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;

    int choosePixelFormat(const PixelFormatDescriptor& request) const;
    bool setPixelFormat(int format);
    int describePixelFormat(int format, unsigned size, PixelFormatDescriptor* out) const;
    int getPixelFormat() const { return m_format; }

    GLContext* createContext();
    bool makeCurrent(GLContext* context);
    bool deleteContext(GLContext* context);
    bool swapBuffers();

    const Palette* selectPalette(const Palette* palette);
    unsigned realizePalette() const;
    const Font* selectFont(const Font* font);
    const Font* selectedFont() const { return m_font; }

    // The native surface is about to go: no context may stay current on it, and none may
    // bring it back; only showing the window again does.
    void releaseSurface();

private:
    class Context;
    Context* find(GLContext* context) const;

    QWindow& m_window;
    int m_format = 0;
    bool m_surfaceReleased = false;
    std::vector<std::unique_ptr<Context>> m_contexts;
    const Palette* m_palette;
    const Font* m_font = nullptr;
};

// What getDC hands out. Deleting it releases the DC, not the surface; a handle that outlives
// its window fails every call.
std::unique_ptr<DeviceContext> MakeDeviceContext(const std::shared_ptr<WindowSurface>& surface);

}  // namespace platform::qt
