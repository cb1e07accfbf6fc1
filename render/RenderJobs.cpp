#include "render/RenderJobs.h"

#include <functional>
#include <iostream>
#include <string>

#include "tools/common/ExitStatus.h"
#include "tools/common/OptionValues.h"
#include "base/OutputFile.h"
#include "render/FilmEncoder.h"
#include "render/FrameFolder.h"
#include "render/FrameSource.h"
#include "render/Interrupt.h"
#include "render/PngFile.h"
#include "render/Progress.h"

namespace {

int Failed(const std::string& reason)
{
    std::cerr << "zarvex-render: " << reason << '\n';
    return kExitFailed;
}

bool Interrupted() { return Interruption() != 0; }

// The frame source could not draw: say why, unless the user stopped it.
int DrawFailed(const FrameSource& source)
{
    return Interrupted() ? kExitFailed : Failed(source.problem());
}

// What every job draws from: the options' picture size, swarm and turning.
FrameSource SourceFor(const RenderOptions& options)
{
    return FrameSource(options.size.width, options.size.height, options, options.rotate);
}

// Draws the run's frames in turn, with the progress line, and hands each to `take` with its
// number from 0; `take` returns false to stop early. False when a frame could not be drawn or
// the user interrupted the run.
bool DrawEachFrame(const RenderOptions& options, FrameSource& source, Progress& progress,
                   const std::function<bool(std::int64_t)>& take,
                   const std::function<bool()>& stopped = Interrupted)
{
    const std::int64_t count = options.frameCount();
    for (std::int64_t i = 0; i < count; ++i) {
        if (stopped() || !source.drawAt(options.frameTick(i), stopped))
            return false;
        if (!take(i))
            break;
        progress.update(i + 1);
    }
    return true;
}

}  // namespace

int RenderStill(const RenderOptions& options)
{
    std::string error;
    OutputFile output;
    if (!output.open(options.output, error))
        return Failed(error);
    FrameSource source = SourceFor(options);
    // A late moment takes the swarm's Steps up to it, hours for the last iterations: the
    // progress line counts them as a film counts its frames.
    const std::int64_t iterations = options.atTick / kTicksPerIteration;
    Progress progress(iterations, !options.quiet && iterations > 0, {"iterations", "iterations/s"});
    const bool drawn = source.drawAt(options.atTick, Interrupted, [&](std::int64_t tick) {
        progress.update(tick / kTicksPerIteration);
    });
    progress.clear();
    if (!drawn)
        return DrawFailed(source);
    if (Interrupted())
        return kExitFailed;
    if (!WritePng(source.frame(), output, error, true, Interrupted))
        return Interrupted() ? kExitFailed : Failed(error);
    return 0;
}

int RenderFrames(const RenderOptions& options)
{
    std::string error;
    FrameFolder folder;
    if (!folder.open(options.output, error))
        return Failed(error);
    FrameSource source = SourceFor(options);
    Progress progress(options.frameCount(), !options.quiet);
    const bool drawn = DrawEachFrame(options, source, progress, [&](std::int64_t i) {
        std::string png;
        return EncodePng(source.frame(), png, error) && folder.add(i + 1, png, error);
    });
    progress.clear();
    if (!drawn)
        return DrawFailed(source);
    if (!error.empty())
        return Failed(error);
    if (Interrupted())
        return kExitFailed;
    if (!folder.commit(error))
        return Failed(error);
    return 0;
}

int RenderFilm(const RenderOptions& options, const JobHooks& hooks)
{
    const auto stopped = [&hooks] { return hooks.stop ? hooks.stop() : Interrupted(); };
    const auto failed = [&](const std::string& reason) {
        if (hooks.fail)
            hooks.fail(reason);
        else
            Failed(reason);
        return kExitFailed;
    };
    std::string error;
    OutputFile output;
    if (!output.open(options.output, error))
        return failed(error);
    FilmEncoder encoder({options.kind, options.size.width, options.size.height, options.fps});
    if (!encoder.start(output.temporaryPath(), error))
        return failed(error);
    FrameSource source = SourceFor(options);
    Progress progress(options.frameCount(), !options.quiet && !hooks.progress);
    // A frame is refused when ffmpeg has stopped: finish then says why.
    const bool drawn = DrawEachFrame(options, source, progress, [&](std::int64_t i) {
        if (!encoder.addFrame(source.frame(), stopped))
            return false;
        if (hooks.progress)
            hooks.progress(i + 1, options.frameCount());
        return true;
    }, stopped);
    if (!drawn) {
        progress.clear();
        return stopped() ? kExitFailed : failed(source.problem());
    }
    if (stopped())
        return kExitFailed;
    progress.note("ffmpeg is finishing the film");
    const bool finished = encoder.finish(error, stopped);
    progress.clear();
    if (!finished)
        return stopped() ? kExitFailed : failed(error);
    if (!output.commit(error))
        return failed(error);
    return 0;
}
