#include "render/RenderJobs.h"

#include <functional>
#include <string>

#include "base/OutputFile.h"
#include "render/FilmEncoder.h"
#include "render/FrameFolder.h"
#include "render/FrameSource.h"
#include "render/PngFile.h"

namespace {

bool Failed(RenderHooks& hooks, const std::string& reason)
{
    hooks.ended();
    hooks.failed(reason);
    return false;
}

// Opens what the job writes into (a file, a folder of frames); false, with the reason told,
// when it cannot be.
template <class Output>
bool Opened(Output& output, const RenderRequest& request, RenderHooks& hooks)
{
    std::string error;
    return output.open(request.output, error) || Failed(hooks, error);
}

// The frame source could not draw: say why, unless the caller stopped it.
bool DrawFailed(RenderHooks& hooks, const FrameSource& source)
{
    return hooks.stopped() ? false : Failed(hooks, source.problem());
}

// What every job draws from: the request's picture size, swarm and turning.
FrameSource SourceFor(const RenderRequest& request)
{
    return FrameSource(request.size.width, request.size.height, request.shape, request.rotate,
                       request.rules, request.trails);
}

// Draws the run's frames in turn, counting them, and hands each to `take` with its number from
// 0; `take` returns false to stop early. False when a frame could not be drawn or the caller
// stopped the run.
bool DrawEachFrame(const RenderRequest& request, FrameSource& source, RenderHooks& hooks,
                   const std::function<bool(std::int64_t)>& take)
{
    const std::function<bool()> stopped = [&hooks] { return hooks.stopped(); };
    const std::int64_t count = request.frameCount();
    hooks.started(count, RenderWork::Frames);
    for (std::int64_t i = 0; i < count; ++i) {
        if (stopped() || !source.drawAt(request.frameTick(i), stopped))
            return false;
        if (!take(i))
            break;
        hooks.advanced(i + 1);
    }
    return true;
}

}  // namespace

bool RenderStill(const RenderRequest& request, RenderHooks& hooks)
{
    OutputFile output;
    if (!Opened(output, request, hooks))
        return false;
    FrameSource source = SourceFor(request);
    // A late moment takes the swarm's Steps up to it, hours for the last iterations: they are
    // counted as a film's frames are.
    hooks.started(request.atTick / kTicksPerIteration, RenderWork::Iterations);
    const bool drawn = source.drawAt(
        request.atTick, [&hooks] { return hooks.stopped(); },
        [&hooks](std::int64_t tick) { hooks.advanced(tick / kTicksPerIteration); });
    hooks.ended();
    if (!drawn)
        return DrawFailed(hooks, source);
    if (hooks.stopped())
        return false;
    std::string error;
    if (!WritePng(source.frame(), output, error, true, [&hooks] { return hooks.stopped(); }))
        return hooks.stopped() ? false : Failed(hooks, error);
    return true;
}

bool RenderFrames(const RenderRequest& request, RenderHooks& hooks)
{
    FrameFolder folder;
    if (!Opened(folder, request, hooks))
        return false;
    FrameSource source = SourceFor(request);
    std::string error;
    const bool drawn = DrawEachFrame(request, source, hooks, [&](std::int64_t i) {
        std::string png;
        return EncodePng(source.frame(), png, error) && folder.add(i + 1, png, error);
    });
    hooks.ended();
    if (!drawn)
        return DrawFailed(hooks, source);
    if (!error.empty())
        return Failed(hooks, error);
    if (hooks.stopped())
        return false;
    if (!folder.commit(error))
        return Failed(hooks, error);
    return true;
}

bool RenderFilm(const RenderRequest& request, RenderHooks& hooks)
{
    const std::function<bool()> stopped = [&hooks] { return hooks.stopped(); };
    OutputFile output;
    if (!Opened(output, request, hooks))
        return false;
    std::string error;
    FilmEncoder encoder({request.kind, request.size.width, request.size.height, request.filmRate()});
    if (!encoder.start(output.temporaryPath(), error))
        return Failed(hooks, error);
    FrameSource source = SourceFor(request);
    // A frame is refused when ffmpeg has stopped: finish then says why.
    const bool drawn = DrawEachFrame(request, source, hooks, [&](std::int64_t) {
        return encoder.addFrame(source.frame(), stopped);
    });
    if (!drawn) {
        hooks.ended();
        return stopped() ? false : Failed(hooks, source.problem());
    }
    if (stopped())
        return false;
    hooks.noted("ffmpeg is finishing the film");
    const bool finished = encoder.finish(error, stopped);
    hooks.ended();
    if (!finished)
        return stopped() ? false : Failed(hooks, error);
    if (!output.commit(error))
        return Failed(hooks, error);
    return true;
}

bool Render(const RenderRequest& request, RenderHooks& hooks)
{
    switch (request.kind) {
    case OutputKind::Still: return RenderStill(request, hooks);
    case OutputKind::Frames: return RenderFrames(request, hooks);
    default: return RenderFilm(request, hooks);
    }
}
