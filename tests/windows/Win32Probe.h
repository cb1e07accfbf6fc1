#pragma once

#include <GL/gl.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/Frame.h"
#include "platform/win32/Win32DeviceContext.h"
#include "platform/win32/Win32Window.h"
#include "tests/support/GLViewProbe.h"

struct Win32ProbeCall {
    std::string hook;
    void* currentContext = nullptr;
    void* currentDC = nullptr;
    int cx = 0, cy = 0;
};

// A GL view on the Win32 backend that records what reaches its hooks (and which context and
// DC were current then), reads back each frame it draws before the swap, and shows the members
// a test checks. The window system's handles are kept as plain pointers, so that this header
// needs no <windows.h>.
class Win32Probe : public GLViewProbe<Win32ProbeCall> {
public:
    std::function<void(Win32Probe&)> setup;   // after the default SetupGL
    std::function<void(Win32Probe&)> render;  // after the default RenderGL
    std::function<void(Win32Probe&)> destroyed;  // after CGLView's OnDestroy, window still there
    platform::headless::Frame frame;          // the last frame drawn, read from the back buffer

    platform::win32::Win32DeviceContext* dc() const
    {
        return static_cast<platform::win32::Win32DeviceContext*>(m_dc.get());
    }
    std::unique_ptr<platform::DeviceContext>& dcSlot() { return m_dc; }

    void buildPalette() { BuildPalette(); }

    void OnDestroy() override
    {
        CGLView::OnDestroy();
        if (destroyed)
            destroyed(*this);
    }

protected:
    void SetupGL() override
    {
        CGLView::SetupGL();
        record("SetupGL", 0, 0);
        if (setup)
            setup(*this);
    }
    void ResizeGL(int cx, int cy) override
    {
        CGLView::ResizeGL(cx, cy);
        record("ResizeGL", cx, cy);
    }
    void RenderGL() override
    {
        CGLView::RenderGL();
        record("RenderGL", 0, 0);
        if (render)
            render(*this);
        frame = ReadBack();
    }

private:
    void record(const char* hook, int cx, int cy);

public:
    // The back buffer as the coming swap will present it.
    static platform::headless::Frame ReadBack();
};
