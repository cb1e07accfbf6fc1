#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/PixelSize.h"
#include "swarm/SwarmRules.h"
#include "swarm/SwarmShape.h"

// What a front end asks render/ to make, as values: the command line and the module each turn
// their own input into one and hand it over, and the checks here judge it in the words each
// front end gives its values.

// The view's clock: 200 steps of 0.005 in single precision fall just short of 1, so an
// iteration lasts 201 ticks, one frame each; a tick is 50 ms in the window.
inline constexpr std::int64_t kTicksPerIteration = 201;
inline constexpr std::int64_t kLastTick = kTicksPerIteration - 1;

// The window's own pace: one frame per tick of the animation timer.
extern const int kWindowFps;

inline constexpr PixelSize kDefaultFrameSize{800, 600};
inline constexpr std::int32_t kDefaultFilmIterations = 3;

enum class OutputKind { Still, Frames, Mp4, WebM, Gif };

struct RenderRequest {
    SwarmShape shape;
    SwarmRules rules;
    OutputKind kind = OutputKind::Still;
    std::string output;  // the file, or the folder of a frame sequence
    PixelSize size = kDefaultFrameSize;
    // A side of the size asked for is beyond any int: only GL's limit judges it (see
    // FrameSizeProblem), and nothing that depends on the size is judged before.
    bool sizeAwaitsGl = false;
    // A still's moment as a count of the window's ticks: 201 * ITER + TICK.
    std::int64_t atTick = 0;
    // A film's or a sequence's length, and the ticks between its frames.
    std::int32_t iterations = kDefaultFilmIterations;
    std::int32_t every = 1;
    // A film's frames a second; none: the window's pace, 20 / every.
    std::optional<RealInput> fps;
    bool rotate = false;
    // How many moves back each particle's trail reaches; 0 draws none.
    int trails = 0;

    bool isFilm() const { return kind == OutputKind::Mp4 || kind == OutputKind::WebM || kind == OutputKind::Gif; }
    // A film and a frame sequence show the ticks 0, K, 2K, ... below 201 * iterations.
    std::int64_t frameCount() const;
    std::int64_t frameTick(std::int64_t frame) const { return frame * every; }
    // The rate as ffmpeg reads it: "20/3", "12.5".
    std::string filmRate() const;
};

// What a file's extension, in either case, asks for: .png a still, .mp4, .webm or .gif a
// film; nothing for any other name.
std::optional<OutputKind> OutputKindOf(std::string_view path);

// What each value is called where the user gives it.
struct RenderNames {
    SwarmShapeNames shape;
    std::string size = "size";
    std::string iterations = "iterations";
    std::string every = "every";
    std::string fps = "fps";
    std::string trails = "trails";
};

// Why `tick` is no tick of an iteration (0 to 200), in words that call it `name`, or nothing.
std::optional<std::string> TickProblem(const WholeInput& tick, std::string_view name);

// Why `fps` is no rate a film could have (above 0, at most 1000), or nothing. How slow a film
// may be depends on its kind: RenderRequestProblem tells.
std::optional<std::string> FilmRateProblem(const RealInput& fps, std::string_view name);

// Why GL cannot draw frames of `size`, whose sides may be at most `largestSide` (0 when GL is
// not there to say: only a side no int holds is refused as too large then), or nothing.
std::optional<std::string> FrameSizeProblem(const PixelSizeInput& size, std::string_view name,
                                            int largestSide);

// FrameSizeProblem against the largest side EGL offers now (its chatter muted meanwhile): what
// every front end asks once GL is there, on the thread that draws.
std::optional<std::string> DrawableFrameSizeProblem(const PixelSizeInput& size,
                                                    std::string_view name);

// The size asked for, read before GL is there: a side below 1 is refused now, in words that
// call it `name`; a side beyond any int waits for GL (sizeAwaitsGl). Otherwise the size is
// the request's.
std::optional<std::string> TakeFrameSize(RenderRequest& request, const PixelSizeInput& size,
                                         std::string_view name);

// Why a request whose values each passed their checks cannot be made with `memoryBudget`
// bytes, or nothing: a film too slow for its encoder, a swarm, frames or a GIF's palette too
// large for the memory, an MP4 of odd sides.
std::optional<std::string> RenderRequestProblem(const RenderRequest& request,
                                                const RenderNames& names,
                                                std::uint64_t memoryBudget);
