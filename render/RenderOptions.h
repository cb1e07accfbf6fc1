#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/OptionValues.h"
#include "tools/common/SwarmShapeOptions.h"
#include "tools/common/ToolCommand.h"

// The command line of zarvex-render, parsed without touching the process or GL: main passes
// the arguments and the memory it may use. Whether GL can draw the size asked for is known
// only once GL is there (FrameSizeProblem).

// The view's clock: 200 steps of 0.005 in single precision fall just short of 1, so an
// iteration lasts 201 ticks, one frame each; a tick is 50 ms in the window.
inline constexpr std::int64_t kTicksPerIteration = 201;

enum class OutputKind { Still, Frames, Mp4, WebM, Gif };

struct RenderOptions : SwarmShape {
    OutputKind kind = OutputKind::Still;
    std::string output;  // the file, or the folder of --frames
    // A still's moment as a count of the window's ticks: 201 * ITER + TICK.
    std::int64_t atTick = 0;
    std::int32_t iterations = 3;
    std::int32_t every = 1;
    // Frames per second of a film, as ffmpeg reads a rate: "20/3", "12.5".
    std::string fps;
    PixelSize size{800, 600};
    std::string sizeText = "800x600";  // as given, for the message when GL cannot draw it
    bool sizeTooLarge = false;         // a side beyond any int: size is then of no use
    bool rotate = false;
    bool quiet = false;

    bool isFilm() const { return kind == OutputKind::Mp4 || kind == OutputKind::WebM || kind == OutputKind::Gif; }
    // A film and a frame sequence show the ticks 0, K, 2K, ... below 201 * iterations.
    std::int64_t frameCount() const;
    std::int64_t frameTick(std::int64_t frame) const { return frame * every; }
};

struct RenderCommand : ToolCommand {
    RenderOptions options;
};

// Arguments after the program name; "--name value" and "--name=value", the last of a repeated
// option winning, as in zarvex-swarm. A swarm, or a GIF that ffmpeg holds whole in memory
// while it makes the palette, that would not fit in memoryBudget is refused.
RenderCommand ParseRenderArguments(const std::vector<std::string_view>& args,
                                   std::uint64_t memoryBudget);

// The error line when GL cannot draw frames of the size asked for, whose sides may be at most
// `largestSide` (0 when unknown: only a size beyond any int is refused then); empty when it can.
std::string FrameSizeProblem(const RenderOptions& options, int largestSide);

std::string RenderHelp();
