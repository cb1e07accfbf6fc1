#pragma once

#include "render/RenderOptions.h"

#include <cstdint>
#include <functional>
#include <string>

// What a job tells and asks on the way. Left empty, each does what zarvex-render does: the
// interrupt handlers' signal stops the job, the progress line shows on a terminal unless
// quiet, and the error goes to standard error as "zarvex-render: reason".
struct JobHooks {
    std::function<bool()> stop;
    std::function<void(std::int64_t done, std::int64_t total)> progress;
    std::function<void(const std::string& reason)> fail;
};

// The three things zarvex-render makes. Each returns the exit status, having written any
// error as one line on standard error, and leaves nothing half-made behind; after an
// interruption it returns as soon as it has cleaned up (the caller then ends the process).
int RenderStill(const RenderOptions& options);
int RenderFrames(const RenderOptions& options);
int RenderFilm(const RenderOptions& options, const JobHooks& hooks = {});
