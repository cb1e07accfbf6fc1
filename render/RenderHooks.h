#pragma once

#include <cstdint>
#include <string>

// What a job of render/ tells its caller on the way, and asks of it: the command line shows a
// progress line and stops on Ctrl+C, the module calls Python back and raises its errors.

// What a job counts as it goes: the frames it draws, or the iterations it runs up to a still.
enum class RenderWork { Frames, Iterations };

class RenderHooks {
public:
    virtual ~RenderHooks() = default;

    // Asked between frames, and between iterations on the way to a still's moment: true stops
    // the job, which cleans up after itself and returns without a word.
    virtual bool stopped() { return false; }

    // The job's counted work begins: `total` frames, or iterations.
    virtual void started(std::int64_t /*total*/, RenderWork /*work*/) {}
    // `done` of them are done.
    virtual void advanced(std::int64_t /*done*/) {}
    // What comes after the last frame and takes a while: "ffmpeg is finishing the film".
    virtual void noted(const std::string& /*text*/) {}
    // Nothing more is counted: the output, or a problem, follows.
    virtual void ended() {}

    // Why the job failed, as one line; not said of a job that was stopped.
    virtual void failed(const std::string& reason) = 0;
};
