#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/View.h"

// A view that owns an OpenGL rendering context inside its window: it chooses and sets the
// pixel format its subclass asks for, builds a palette where the display needs one, keeps the
// projection in step with the window's size, and runs the draw cycle with buffer swap and
// error report. Subclasses change what is set up and drawn through the four hooks, and draw
// text through the bitmap-font operations.
class CGLView : public platform::View {
public:
    CGLView();
    ~CGLView() override;

    bool PreCreateWindow(platform::CreateStruct& cs) override;
    int OnCreate(const platform::CreateStruct& cs) override;
    void OnDestroy() override;
    bool OnEraseBkgnd() override;
    void OnSize(unsigned type, int cx, int cy) override;
    bool OnSetCursor(unsigned hitTest, unsigned message) override;
    void OnDraw() override;

    // The window class every GL view is created with, registered once per process.
    static constexpr const char* kWindowClassName = "GL_WINDOW_CLASS";

    // Component value of palette entry `index` for a colour field of `width` bits at `shift`.
    static std::uint8_t PaletteComponent(unsigned index, unsigned width, unsigned shift);

protected:
    // Hooks. The context is current during SetupGL, ResizeGL and RenderGL, and none is
    // current during SelectVideoMode. Each leaves model-view matrix mode current.
    virtual void SetupGL();
    virtual void ResizeGL(int cx, int cy);
    virtual void RenderGL();
    virtual void SelectVideoMode(int& colourMode, int& depthMode, int& doubleBuffer);

    // Replace the view's font by one built from these; call from SetupGL.
    void CreateBitmapFont(const std::string& faceName, int height, bool bold, bool italic);
    // Draw at the current raster position; call from RenderGL after colour and raster position.
    void DrawBitmapText(const std::string& text);

    // Builds, selects and realises a logical palette when the chosen format needs one.
    void BuildPalette();

    std::uint32_t m_glError = 0;
    double m_aspect = 1.0;
    const int m_glyphCount = 128;
    std::unique_ptr<platform::DeviceContext> m_dc;
    platform::GLContext* m_context = nullptr;
    platform::Cursor m_cursor;
    std::unique_ptr<platform::Palette> m_palette;
    std::uint32_t m_fontBase = 0;

    // One flag for every GL view in the process: set while a draw cycle runs, and for good
    // after a GL error.
    static bool s_drawGuard;
    static const platform::PixelFormatDescriptor s_pixelFormatTemplate;

private:
    bool InitPixelFormat();
};
