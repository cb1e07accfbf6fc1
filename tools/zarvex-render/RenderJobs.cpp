#include "tools/zarvex-render/RenderJobs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "tools/common/ExitStatus.h"
#include "tools/common/OptionValues.h"
#include "tools/zarvex-render/FilmEncoder.h"
#include "tools/zarvex-render/FrameSource.h"
#include "tools/zarvex-render/Interrupt.h"
#include "tools/zarvex-render/OutputFile.h"
#include "tools/zarvex-render/PngFile.h"
#include "tools/zarvex-render/Progress.h"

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

std::string FramePath(const std::string& folder, std::int64_t number)
{
    char name[40];
    std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(number));
    return folder + (folder.back() == '/' ? "" : "/") + name;
}

// The frames this run has written, taken back unless the sequence is complete; the folder
// too when this run made it.
class FrameFolder {
public:
    explicit FrameFolder(std::string path) : m_path(std::move(path)) {}
    ~FrameFolder()
    {
        if (m_complete)
            return;
        for (const std::string& frame : m_frames)
            unlink(frame.c_str());
        if (m_made)
            rmdir(m_path.c_str());
    }

    bool prepare(std::string& error)
    {
        if (mkdir(m_path.c_str(), 0777) == 0) {
            m_made = true;
            return true;
        }
        const int e = errno;
        std::string shown(1, '\'');
        shown += OneLine(m_path);
        shown += '\'';
        struct stat info{};
        if (e != EEXIST) {
            error = "cannot make the folder " + shown + ": " + std::strerror(e);
            return false;
        }
        if (stat(m_path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            error = "cannot make the folder " + shown + ": a file has that name";
            return false;
        }
        if (access(m_path.c_str(), W_OK | X_OK) != 0) {
            error = "cannot write in the folder " + shown + ": " + std::strerror(errno);
            return false;
        }
        return true;
    }

    void written(std::string frame) { m_frames.push_back(std::move(frame)); }
    void complete() { m_complete = true; }

private:
    std::string m_path;
    std::vector<std::string> m_frames;
    bool m_made = false;
    bool m_complete = false;
};

// Draws the run's frames in turn, with the progress line, and hands each to `take` with its
// number from 0; `take` returns false to stop early. False when a frame could not be drawn or
// the user interrupted the run.
bool DrawEachFrame(const RenderOptions& options, FrameSource& source, Progress& progress,
                   const std::function<bool(std::int64_t)>& take)
{
    const std::int64_t count = options.frameCount();
    for (std::int64_t i = 0; i < count; ++i) {
        if (Interrupted() || !source.drawAt(options.frameTick(i), Interrupted))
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
    FrameSource source(options.size.width, options.size.height, options, options.rotate);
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
    FrameFolder folder(options.output);
    if (!folder.prepare(error))
        return Failed(error);
    FrameSource source(options.size.width, options.size.height, options, options.rotate);
    Progress progress(options.frameCount(), !options.quiet);
    const bool drawn = DrawEachFrame(options, source, progress, [&](std::int64_t i) {
        // Each frame is whole or absent under its name; a flush to the disk for each of
        // hundreds of frames would cost more than drawing them.
        const std::string path = FramePath(options.output, i + 1);
        OutputFile output;
        if (!output.open(path, error) || !WritePng(source.frame(), output, error, false))
            return false;
        folder.written(path);
        return true;
    });
    progress.clear();
    if (!drawn)
        return DrawFailed(source);
    if (!error.empty())
        return Failed(error);
    folder.complete();
    return 0;
}

int RenderFilm(const RenderOptions& options)
{
    std::string error;
    OutputFile output;
    if (!output.open(options.output, error))
        return Failed(error);
    FilmEncoder encoder({options.kind, options.size.width, options.size.height, options.fps});
    if (!encoder.start(output.temporaryPath(), error))
        return Failed(error);
    FrameSource source(options.size.width, options.size.height, options, options.rotate);
    Progress progress(options.frameCount(), !options.quiet);
    // A frame is refused when ffmpeg has stopped: finish then says why.
    const bool drawn = DrawEachFrame(options, source, progress, [&](std::int64_t) {
        return encoder.addFrame(source.frame(), Interrupted);
    });
    if (!drawn) {
        progress.clear();
        return DrawFailed(source);
    }
    if (Interrupted())
        return kExitFailed;
    progress.note("ffmpeg is finishing the film");
    const bool finished = encoder.finish(error, Interrupted);
    progress.clear();
    if (!finished)
        return Interrupted() ? kExitFailed : Failed(error);
    if (!output.commit(error))
        return Failed(error);
    return 0;
}
