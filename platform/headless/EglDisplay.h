#pragma once

#include <EGL/egl.h>

#include <vector>

#include "platform/PixelFormat.h"

// The process's one EGL display on Mesa's surfaceless platform, and the pixel formats it
// offers to headless windows. Nothing here needs an X server.
namespace platform::headless {

// EGL_NO_DISPLAY when EGL or the surfaceless platform is missing; then no format exists.
// Initialised on first use, with desktop OpenGL bound as the client API.
EGLDisplay SurfacelessDisplay();

// One pixel format: an EGL config that renders desktop GL into pbuffers, in one of two
// buffering variants. Odd format numbers are double-buffered, even ones single-buffered,
// so that a description never depends on what was asked before.
struct PixelFormatEntry {
    EGLConfig config = nullptr;
    PixelFormatDescriptor descriptor;
};

// Indexed by format number - 1; ordered by EGL config id, so numbers are stable.
const std::vector<PixelFormatEntry>& PixelFormats();

// The format nearest to the request, or 0 when none exists. Never fewer colour or depth
// bits than asked for when a format with enough exists; then the fewest extra bits.
int ChooseNearestFormat(const PixelFormatDescriptor& request);

}  // namespace platform::headless
