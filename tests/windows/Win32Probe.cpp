/*
 * Logs each hook call with the GL context and DC current at that moment, and copies the viewport's
 * pixels into a frame.
 */
#include "tests/windows/Win32Probe.h"

#include "platform/win32/WinApi.h"

void Win32Probe::record(const char* hook, int cx, int cy)
{
    calls.push_back({hook, wglGetCurrentContext(), wglGetCurrentDC(), cx, cy});
}

platform::headless::Frame Win32Probe::ReadBack()
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    platform::headless::Frame f;
    f.width = viewport[2];
    f.height = viewport[3];
    if (f.empty())
        return f;
    f.rgba.resize(static_cast<std::size_t>(f.width) * f.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A swap may leave the back buffer undefined, so this has to run before it.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, f.width, f.height, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
    return f;
}
