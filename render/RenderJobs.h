#pragma once

#include "tools/zarvex-render/RenderOptions.h"

// The three things zarvex-render makes. Each returns the exit status, having written any
// error as one line on standard error, and leaves nothing half-made behind; after an
// interruption it returns as soon as it has cleaned up (the caller then ends the process).
int RenderStill(const RenderOptions& options);
int RenderFrames(const RenderOptions& options);
int RenderFilm(const RenderOptions& options);
