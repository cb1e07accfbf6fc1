#include "render/RenderRequest.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/ProcessSetup.h"
#include "base/Text.h"
#include "render/FrameSource.h"
#include "swarm/SwarmMemory.h"
#include "swarm/SwarmTrail.h"
#include "view/CPSOView.h"

const int kWindowFps = 1000 / static_cast<int>(CPSOView::kAnimationPeriodMs);

namespace {

constexpr double kLargestFps = 1000.0;
// The slowest film: a frame in 500 s. Slower rates fail in the encoders (an MP4 below about
// 1e-5) or are cut short by the format (a GIF holds a frame at most 655.35 s).
constexpr double kLeastFps = 0.002;

std::string SizeText(const PixelSize& size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

bool AboveAnyInt(const WholeInput& side)
{
    return side.beyond > 0 || (side.beyond == 0 && side.value > std::numeric_limits<int>::max());
}

}  // namespace

std::int64_t RenderRequest::frameCount() const
{
    const std::int64_t ticks = static_cast<std::int64_t>(iterations) * kTicksPerIteration;
    return (ticks + every - 1) / every;
}

std::optional<OutputKind> OutputKindOf(std::string_view path)
{
    const std::string lower = LowerCase(path);
    const std::pair<std::string_view, OutputKind> kinds[] = {
        {".png", OutputKind::Still}, {".mp4", OutputKind::Mp4},
        {".webm", OutputKind::WebM}, {".gif", OutputKind::Gif}};
    for (const auto& [extension, kind] : kinds) {
        if (lower.ends_with(extension))
            return kind;
    }
    return std::nullopt;
}

std::string RenderRequest::filmRate() const
{
    if (!fps)
        return std::to_string(kWindowFps) + "/" + std::to_string(every);
    // The shortest text that gives the same number back: "12.5", not "12.500000".
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, fps->value);
    return std::string(buffer, result.ptr);
}

std::optional<std::string> TickProblem(const WholeInput& tick, std::string_view name)
{
    if (tick.beyond == 0 && tick.value >= 0 && tick.value <= kLastTick)
        return std::nullopt;
    return std::string(name) + " must be from 0 to " + std::to_string(kLastTick) +
           " (an iteration lasts " + std::to_string(kTicksPerIteration) + " ticks)";
}

std::optional<std::string> FilmRateProblem(const RealInput& fps, std::string_view name)
{
    const std::string rate(name);
    if (std::isnan(fps.value))
        return rate + " needs a number, not " + Quoted(Written(fps));
    if (!(fps.value > 0.0))
        return rate + " must be greater than 0, not " + Written(fps);
    if (!std::isfinite(fps.value) || fps.value > kLargestFps)
        return rate + " " + Written(fps) + " is too large (at most 1000)";
    return std::nullopt;
}

std::optional<std::string> FrameSizeProblem(const PixelSizeInput& size, std::string_view name,
                                            int largestSide)
{
    if (largestSide > 0)
        return PixelSizeProblem(size, name, largestSide);
    // Without GL the limit is unknown: only a side no int holds is too large for certain.
    for (const WholeInput* side : {&size.width, &size.height}) {
        if (AboveAnyInt(*side))
            return std::string(name) + " " + Written(size) + " is too large";
        // Any side before this one passed, so the words are this side's.
        if (side->beyond < 0 || side->value < 1)
            return PixelSizeProblem(size, name, std::numeric_limits<int>::max());
    }
    return std::nullopt;
}

std::optional<std::string> DrawableFrameSizeProblem(const PixelSizeInput& size,
                                                    std::string_view name)
{
    int largest = 0;
    {
        const LibraryChatterMuted muted;
        largest = LargestFrameSide();
    }
    return FrameSizeProblem(size, name, largest);
}

std::optional<std::string> TakeFrameSize(RenderRequest& request, const PixelSizeInput& size,
                                         std::string_view name)
{
    request.sizeAwaitsGl = AboveAnyInt(size.width) || AboveAnyInt(size.height);
    if (request.sizeAwaitsGl)
        return std::nullopt;
    if (auto problem = PixelSizeProblem(size, name, std::numeric_limits<int>::max()))
        return problem;
    request.size = SizeOf(size);
    return std::nullopt;
}

std::optional<std::string> RenderRequestProblem(const RenderRequest& request,
                                                const RenderNames& names,
                                                std::uint64_t memoryBudget)
{
    if (request.isFilm()) {
        const double rate = request.fps ? request.fps->value
                                        : static_cast<double>(kWindowFps) / request.every;
        if (rate < kLeastFps) {
            if (request.fps)
                return names.fps + " " + Written(*request.fps) +
                       " is too small (at least 0.002: a frame in 500 s)";
            return names.every + " " + std::to_string(request.every) + " makes the film's rate " +
                   request.filmRate() + " frames a second, below the least a film takes (0.002); "
                   "give " + names.fps + ", or a smaller " + names.every;
        }
    }
    if (request.sizeAwaitsGl)
        return std::nullopt;
    if (auto problem = SwarmMemoryProblem(request.shape, memoryBudget))
        return problem;
    // What a run holds beside the swarm, as measured: GL and the libraries about 110 MiB, and
    // some 16 to 19 bytes a pixel in the frames on their way (GL's buffers, the frame read
    // back, those handed to ffmpeg, a still's picture); counted with a margin.
    constexpr std::uint64_t kBaseBytes = 128ull << 20;
    constexpr std::uint64_t kBytesPerPixel = 32;
    const std::uint64_t pixels = static_cast<std::uint64_t>(request.size.width) *
                                 static_cast<std::uint64_t>(request.size.height);
    const std::string sizeText = SizeText(request.size);
    const std::uint64_t trailBytes = SwarmTrail::Bytes(
        static_cast<std::uint64_t>(request.shape.particles), CSwarm::kDefaultDimensions, request.trails);
    if (auto problem = RunMemoryProblem(request.shape, kBaseBytes + pixels * kBytesPerPixel + trailBytes,
                                        std::string(request.trails > 0 ? "the swarm, its trails" : "the swarm") +
                                            ", GL and frames of " + sizeText,
                                        memoryBudget))
        return problem;
    if (request.kind == OutputKind::Mp4 &&
        (request.size.width % 2 != 0 || request.size.height % 2 != 0)) {
        // H.264 in yuv420p keeps one colour sample for each 2 x 2 pixels, so odd sides are
        // refused rather than padded: a film frame is the view's frame at the size asked for.
        const int w = request.size.width & ~1, h = request.size.height & ~1;
        return names.size + " " + sizeText +
               ": an MP4 film (H.264, yuv420p) needs an even width and height; try " +
               std::to_string(std::max(w, 2)) + "x" + std::to_string(std::max(h, 2));
    }
    if (request.kind == OutputKind::Gif) {
        // ffmpeg holds every frame, 4 bytes a pixel, until the film's palette is made.
        const std::uint64_t bytes = static_cast<std::uint64_t>(request.frameCount()) * pixels * 4;
        if (bytes > memoryBudget)
            return "a GIF of " + std::to_string(request.frameCount()) + " frames of " + sizeText +
                   " needs about " + std::to_string(bytes >> 20) + " MiB in ffmpeg while it makes "
                   "the palette, " + MoreThanAvailable(memoryBudget) + "; use " + names.every +
                   ", fewer " + names.iterations + " or a smaller " + names.size;
    }
    return std::nullopt;
}
