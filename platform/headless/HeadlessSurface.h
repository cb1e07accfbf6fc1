#pragma once

#include <EGL/egl.h>

#include <memory>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/headless/FailurePlan.h"
#include "platform/headless/Frame.h"

// The one device context of a headless window: its pixel format, its pbuffer, the palette
// and font selected into it, and the last frame presented. The window owns it; the
// DeviceContext objects that getDC hands out share it.
namespace platform::headless {

// What was done to a window's device context, for tests to check.
struct DeviceContextLog {
    struct PaletteSelection {
        const Palette* palette = nullptr;
        bool forceBackground = false;
    };

    int chooseCalls = 0;
    PixelFormatDescriptor lastChooseRequest;  // meaningful once chooseCalls > 0
    int setCalls = 0;
    int swaps = 0;
    int contextsCreated = 0;
    int contextsDeleted = 0;
    int releases = 0;  // DeviceContext objects deleted
    std::vector<PaletteSelection> paletteSelections;
    int realizations = 0;
    int fontSelections = 0;
};

class HeadlessSurface {
public:
    HeadlessSurface(int width, int height, FailurePlan plan);
    ~HeadlessSurface();
    HeadlessSurface(const HeadlessSurface&) = delete;
    HeadlessSurface& operator=(const HeadlessSurface&) = delete;

    int choosePixelFormat(const PixelFormatDescriptor& request);
    bool setPixelFormat(int format, const PixelFormatDescriptor& request);
    int describePixelFormat(int format, unsigned size, PixelFormatDescriptor* out);
    int getPixelFormat() const { return m_format; }

    GLContext* createContext();
    bool makeCurrent(GLContext* context);
    bool deleteContext(GLContext* context);
    bool swapBuffers();

    const Palette* selectPalette(const Palette* palette, bool forceBackground);
    unsigned realizePalette();
    const Palette* selectedPalette() const { return m_palette; }
    const Font* selectFont(const Font* font);
    const Font* selectedFont() const { return m_font; }

    // A new pbuffer of the new size; the old frame is gone with the old pbuffer.
    void resize(int width, int height);
    // The pbuffer goes; later calls that need it fail.
    void release();

    const Frame& lastFrame() const { return m_frame; }
    DeviceContextLog& log() { return m_log; }
    FailurePlan& failures() { return m_plan; }

private:
    bool createPbuffer();
    void destroyPbuffer();
    void capture();

    int m_width;
    int m_height;
    FailurePlan m_plan;
    DeviceContextLog m_log;
    int m_format = 0;
    EGLSurface m_pbuffer = EGL_NO_SURFACE;
    const Palette* m_palette;
    const Font* m_font = nullptr;
    Frame m_frame;
};

// What getDC hands out: a handle on the window's surface. Deleting it releases the DC, not
// the surface; a handle that outlives its window draws nothing.
class HeadlessDeviceContext final : public DeviceContext {
public:
    explicit HeadlessDeviceContext(std::shared_ptr<HeadlessSurface> surface)
        : m_surface(std::move(surface)) {}
    ~HeadlessDeviceContext() override;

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
    const Font* selectedFont() const override;
    bool useFontBitmaps(unsigned first, unsigned count, std::uint32_t listBase) override;

private:
    std::shared_ptr<HeadlessSurface> m_surface;
};

}  // namespace platform::headless
