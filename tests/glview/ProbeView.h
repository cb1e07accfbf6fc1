#pragma once

#include <EGL/egl.h>
#include <GL/gl.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/GLViewProbe.h"

struct ProbeViewCall {
    std::string hook;
    bool contextCurrent = false;
    int cx = 0, cy = 0;
    double aspect = 0;        // m_aspect as the hook saw it
    GLint matrixModeAfter = 0;  // what the hook left current (0 without a context)
};

// A GL view that records what reaches its hooks (and whether a context was current then),
// lets a test add GL work to SetupGL and RenderGL, and shows the members a test checks.
class ProbeView : public GLViewProbe<ProbeViewCall> {
public:

    int colourMode = 2, depthMode = 0, doubleBuffer = 1;
    std::function<void(ProbeView&)> setup;   // after the default SetupGL
    std::function<void(ProbeView&)> render;  // after the default RenderGL (or instead)
    bool drawAxes = true;

    int glyphCount() const { return m_glyphCount; }
    bool hasDC() const { return m_dc != nullptr; }
    platform::Cursor cursor() const { return m_cursor; }

    static const platform::PixelFormatDescriptor& Template() { return s_pixelFormatTemplate; }

protected:
    void SelectVideoMode(int& c, int& d, int& b) override
    {
        calls.push_back({"SelectVideoMode", Current()});
        c = colourMode;
        d = depthMode;
        b = doubleBuffer;
    }
    void SetupGL() override
    {
        CGLView::SetupGL();
        if (setup)
            setup(*this);
        calls.push_back({"SetupGL", Current(), 0, 0, m_aspect, MatrixMode()});
    }
    void ResizeGL(int cx, int cy) override
    {
        const double seen = m_aspect;
        CGLView::ResizeGL(cx, cy);
        calls.push_back({"ResizeGL", Current(), cx, cy, seen, MatrixMode()});
    }
    void RenderGL() override
    {
        if (drawAxes)
            CGLView::RenderGL();
        if (render)
            render(*this);
        calls.push_back({"RenderGL", Current(), 0, 0, m_aspect, MatrixMode()});
    }

private:
    static bool Current() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }
    static GLint MatrixMode()
    {
        GLint mode = 0;
        if (Current())
            glGetIntegerv(GL_MATRIX_MODE, &mode);
        return mode;
    }
};
