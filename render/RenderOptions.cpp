/*
 * Turns the command line's arguments into a RenderCommand, or into the message that says why they
 * cannot be run. Option callbacks store each value as the parser meets it; what depends on several
 * options is judged only after the whole line is read: first the kind of output, then a film's
 * rate, then the limits of size, memory and format. A side too large for an int passes through as
 * a flag, because the real limit comes from GL, so FrameSizeProblem has to be asked before such a
 * command is run.
 */
#include "render/RenderOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "tools/common/ToolCommandLine.h"
#include "view/CPSOView.h"

namespace {

constexpr std::int64_t kLastTick = kTicksPerIteration - 1;
// The error text in ParseFps and the help spell this limit out as 1000, so all of them change
// together.
constexpr double kLargestFps = 1000.0;
// The slowest film: a frame in 500 s. Slower rates fail in the encoders (an MP4 below about
// 1e-5) or are cut short by the format (a GIF holds a frame at most 655.35 s).
constexpr double kLeastFps = 0.002;
// The window's own pace: one frame per tick of the animation timer.
constexpr int kWindowFps = 1000 / static_cast<int>(CPSOView::kAnimationPeriodMs);

// "ITER" or "ITER:TICK", as a count of ticks from the first frame.
std::int64_t ParseMoment(const std::string& text)
{
    // The result is iteration * kTicksPerIteration + tick: with 201 ticks to an iteration, "1:100"
    // gives 301, and "12" alone gives 2412.
    const std::size_t colon = text.find(':');
    const std::string_view whole(text);
    // Without a colon the count is npos, and substr then takes the whole text.
    const std::string_view iterText = whole.substr(0, colon);
    const std::int64_t iteration = ParseIndex("--at", iterText);
    if (colon == std::string::npos)
        return iteration * kTicksPerIteration;

    const std::string_view tickText = whole.substr(colon + 1);
    std::int64_t tick = 0;
    const char* end = tickText.data() + tickText.size();
    const auto [stop, ec] = std::from_chars(tickText.data(), end, tick);
    // A number too large for the type still has all its digits consumed, so it passes this test of
    // form and is refused below with the allowed range, which tells the user more. "1:" and "1:5x"
    // are refused here.
    if (tickText.empty() || stop != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
        throw OptionValueError("--at needs ITER or ITER:TICK, not " + Quoted(text));
    // The error code is tested again because from_chars leaves tick at 0 when the number is out of
    // range, and 0 would pass as valid.
    if (ec != std::errc() || tick < 0 || tick > kLastTick)
        throw OptionValueError("--at " + text + ": TICK must be from 0 to " + std::to_string(kLastTick) +
                               " (an iteration lasts " + std::to_string(kTicksPerIteration) + " ticks)");
    return iteration * kTicksPerIteration + tick;
}

// "1e-400" is out of range below, "1e400" above.
bool TinyExponent(const std::string& text)
{
    // Looks only at the sign after the exponent letter, so it means something only for text that
    // from_chars has already found well formed and out of range.
    const std::size_t e = text.find_first_of("eE");
    return e != std::string::npos && e + 1 < text.size() && text[e + 1] == '-';
}

// Gives the rate twice: as a number in `value`, for the limits, and as normalised text in the
// result. A rate too small for a double comes back as 0 rather than as an error, so the caller
// must still compare it with kLeastFps.
std::string ParseFps(const std::string& text, double& value)
{
    value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    const bool outOfRange = ec == std::errc::result_out_of_range;
    // from_chars also accepts "nan" and "inf": the first is refused here as no number, the second
    // further down as too large.
    if (text.empty() || stop != end || (ec != std::errc() && !outOfRange) || std::isnan(value))
        throw OptionValueError("--fps needs a number, not " + Quoted(text));
    // The sign is read from the text, because "-1e400" is out of range and leaves value at 0,
    // which shows no sign.
    const bool negative = text.front() == '-';
    if (negative || (!outOfRange && !(value > 0.0)))
        throw OptionValueError("--fps must be greater than 0, not " + text);
    if (outOfRange && TinyExponent(text))
        value = 0.0;  // below the least rate, told with the film's kind
    else if (outOfRange || !std::isfinite(value) || value > kLargestFps)
        throw OptionValueError("--fps " + text + " is too large (at most 1000)");
    // The shortest text that gives the same number back: "12.5", not "12.500000".
    char buffer[32];
    // The shortest form of a double takes at most 24 characters, so the buffer suffices. to_chars
    // writes no terminating zero; the end comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// What OUTPUT's extension, in either case, asks for; false when it names nothing we make.
bool KindOfOutput(std::string_view output, OutputKind& kind)
{
    // Only the end of the name is compared, so "Film.MP4" is an MP4. `kind` is left as it was when
    // nothing matches.
    const std::string lower = LowerCase(output);
    const std::pair<std::string_view, OutputKind> kinds[] = {
        {".png", OutputKind::Still}, {".mp4", OutputKind::Mp4},
        {".webm", OutputKind::WebM}, {".gif", OutputKind::Gif}};
    for (const auto& [extension, k] : kinds) {
        if (lower.ends_with(extension)) {
            kind = k;
            return true;
        }
    }
    return false;
}

// The problem with a valid command line that cannot be run as it stands, or nothing.
std::string ShapeProblem(const RenderOptions& options, std::uint64_t memoryBudget)
{
    // The problems are tried in turn and the first one found is returned, so the user hears of one
    // at a time.
    if (const auto problem = SwarmShapeProblem(options, memoryBudget))
        return *problem;
    // What a run holds beside the swarm, as measured: GL and the libraries about 110 MiB, and
    // some 16 to 19 bytes a pixel in the frames on their way (GL's buffers, the frame read
    // back, those handed to ffmpeg, a still's picture); counted with a margin.
    constexpr std::uint64_t kBaseBytes = 128ull << 20;
    constexpr std::uint64_t kBytesPerPixel = 32;
    const std::uint64_t pixels = static_cast<std::uint64_t>(options.size.width) *
                                 static_cast<std::uint64_t>(options.size.height);
    // At 800x600 the frames add 480,000 * 32 = 15,360,000 bytes, about 15 MiB, to the 128 MiB of
    // the base.
    if (const auto problem = RunMemoryProblem(options, kBaseBytes + pixels * kBytesPerPixel,
                                              "the swarm, GL and frames of " + options.sizeText,
                                              memoryBudget))
        return *problem;
    if (options.kind == OutputKind::Mp4 && (options.size.width % 2 != 0 || options.size.height % 2 != 0)) {
        // H.264 in yuv420p keeps one colour sample for each 2 x 2 pixels, so odd sides are
        // refused rather than padded: a film frame is the view's frame at the size asked for.
        const int w = options.size.width & ~1, h = options.size.height & ~1;
        // Clearing the lowest bit rounds an odd side down, so 801x601 gets the advice 800x600. A
        // side of 1 would become 0, hence the floor of 2.
        return "--size " + options.sizeText +
               ": an MP4 film (H.264, yuv420p) needs an even width and height; try " +
               std::to_string(std::max(w, 2)) + "x" + std::to_string(std::max(h, 2));
    }
    if (options.kind == OutputKind::Gif) {
        // ffmpeg holds every frame, 4 bytes a pixel, until the film's palette is made.
        const std::uint64_t bytes = static_cast<std::uint64_t>(options.frameCount()) *
                                    static_cast<std::uint64_t>(options.size.width) *
                                    static_cast<std::uint64_t>(options.size.height) * 4;
        // Three iterations of 800x600 at every tick are 603 frames and 1,157,760,000 bytes, which
        // the message gives as 1104 MiB. This counts ffmpeg's frames alone, apart from the run's
        // own memory judged above.
        if (bytes > memoryBudget)
            return "a GIF of " + std::to_string(options.frameCount()) + " frames of " +
                   options.sizeText + " needs about " + std::to_string(bytes >> 20) +
                   " MiB in ffmpeg while it makes the palette, more than the " +
                   std::to_string(memoryBudget >> 20) +
                   " MiB of memory available; use --every, fewer --iterations or a smaller --size";
    }
    return {};
}

}  // namespace

// The number of ticks 0, every, 2 * every and so on that lie within the iterations, rounded up
// because tick 0 always counts. One iteration of 201 ticks with every = 50 gives (201 + 49) / 50 =
// 5 frames: 0, 50, 100, 150 and 200. `every` must not be 0.
std::int64_t RenderOptions::frameCount() const
{
    const std::int64_t ticks = static_cast<std::int64_t>(iterations) * kTicksPerIteration;
    return (ticks + every - 1) / every;
}

// Parses first and judges afterwards, so the order in which options stand on the line does not
// matter to the checks between them. The action is set only for a failure, help or the version; a
// command that can be run keeps the action RenderCommand starts with.
RenderCommand ParseRenderArguments(const std::vector<std::string_view>& args,
                                   std::uint64_t memoryBudget)
{
    RenderCommand command;
    // A reference, so the callbacks below write straight into the command that is returned.
    RenderOptions& options = command.options;
    ToolCommandLine commandLine("zarvex-render");
    std::string output, frames;
    // These tell an option that was given from one left at its default: "--at 0:0" yields tick 0,
    // the same as no --at, yet is an error for a film.
    bool atGiven = false, framesGiven = false;
    // `fps` is the normalised text and `fpsText` what the user typed, kept for messages: "1e-400"
    // is normalised to "0", which the user would not recognise.
    std::string fps, fpsText;
    double fpsValue = 0.0;
    bool sizeTooLarge = false;

    commandLine.addPositional("OUTPUT", output);
    commandLine.addOption("--frames", [&](const std::string& text) {
        if (text.empty())
            throw OptionValueError("--frames needs a folder");
        frames = text;
        framesGiven = true;
    });
    commandLine.addOption("--iterations", [&](const std::string& text) {
        options.iterations = ParseCount("--iterations", text);
    });
    commandLine.addOption("--at", [&](const std::string& text) {
        options.atTick = ParseMoment(text);
        atGiven = true;
    });
    commandLine.addOption("--size", [&](const std::string& text) {
        // How large GL can draw is known once GL is there (FrameSizeProblem): a side beyond
        // any int is judged then, against the real limit.
        options.sizeText = text;
        // Only a side that is too large is put off; other exceptions go on to the parser. The flag
        // is written on both paths, so if the option comes again the last value decides.
        try {
            options.size = ParsePixelSize("--size", text, std::numeric_limits<int>::max());
            sizeTooLarge = false;
        } catch (const OptionValueTooLarge&) {
            sizeTooLarge = true;
        }
    });
    commandLine.addOption("--every", [&](const std::string& text) {
        options.every = ParseCount("--every", text);
    });
    commandLine.addOption("--fps", [&](const std::string& text) {
        fps = ParseFps(text, fpsValue);
        fpsText = text;
    });
    commandLine.addFlag("--rotate", options.rotate);
    commandLine.addFlag("--quiet", options.quiet);
    AddSwarmShapeOptions(commandLine, options);

    // Captures by reference but returns a copy of the command, so `return fail(...)` both records
    // the reason and leaves the function.
    const auto fail = [&](const std::string& reason) {
        command.action = RenderCommand::Action::Fail;
        command.error = commandLine.failure(reason);
        return command;
    };

    const ToolCommandLine::Outcome outcome = commandLine.parse(args);
    if (outcome == ToolCommandLine::Outcome::Fail) {
        command.action = RenderCommand::Action::Fail;
        command.error = commandLine.error();
        return command;
    }
    // Help and the version return before OUTPUT is looked at, so neither needs one.
    if (outcome == ToolCommandLine::Outcome::Help) {
        command.action = RenderCommand::Action::ShowHelp;
        return command;
    }
    if (outcome == ToolCommandLine::Outcome::Version) {
        command.action = RenderCommand::Action::ShowVersion;
        command.version = commandLine.versionText();
        return command;
    }

    // Has to come before the kind is chosen: the branch for --frames would otherwise drop OUTPUT
    // without a word.
    if (framesGiven && !output.empty())
        return fail("give OUTPUT or --frames DIR, not both");
    if (framesGiven) {
        options.kind = OutputKind::Frames;
        options.output = frames;
    } else if (output.empty()) {
        return fail("no OUTPUT: name a .png, .mp4, .webm or .gif file, or give --frames DIR (see --help)");
    } else if (!KindOfOutput(output, options.kind)) {
        return fail("OUTPUT must end in .png, .mp4, .webm or .gif, not " + Quoted(output) +
                    " (or give --frames DIR)");
    } else {
        // KindOfOutput has already set options.kind in the condition above, so only the path is
        // left to store.
        options.output = output;
    }
    // Judged only now because the kind is not known until OUTPUT or --frames has been settled.
    if (atGiven && options.kind != OutputKind::Still)
        return fail("--at chooses the moment of a still (.png); films and --frames start at 0:0");

    // The default stays a fraction, "20/3" for --every 3 at the window's 20 frames a second,
    // because a decimal could not hold such a rate exactly.
    options.fps = fps.empty() ? std::to_string(kWindowFps) + "/" + std::to_string(options.every) : fps;
    if (options.isFilm()) {
        // The same rate as a number, used only for the comparison. At 20 frames a second --every
        // 10000 gives 0.002 and passes, while 10001 is refused. Stills and frame folders have no
        // rate to judge, so a tiny --fps does not stop them.
        const double rate = fps.empty() ? static_cast<double>(kWindowFps) / options.every : fpsValue;
        if (rate < kLeastFps) {
            if (!fps.empty())
                return fail("--fps " + fpsText + " is too small (at least 0.002: a frame in 500 s)");
            return fail("--every " + std::to_string(options.every) + " makes the film's rate " +
                        options.fps + " frames a second, below the least a film takes (0.002); "
                        "give --fps, or a smaller --every");
        }
    }
    if (sizeTooLarge) {
        // Nothing more is judged of a size that cannot be drawn.
        options.sizeTooLarge = true;
        // options.size does not hold the size asked for here, as the failed parse assigned
        // nothing, so the checks below would judge the wrong picture. The flag leaves the verdict
        // to FrameSizeProblem.
        return command;
    }

    // Comes last because it needs the kind, the size and the frame count in their final form.
    if (const std::string problem = ShapeProblem(options, memoryBudget); !problem.empty())
        return fail(problem);
    return command;
}

// Returns the message for a size GL cannot draw, or an empty string. `largestSide` is 0 when EGL
// has no display; an ordinary size then passes, as there is no limit to hold it against, and only
// one beyond any int is refused.
std::string FrameSizeProblem(const RenderOptions& options, int largestSide)
{
    if (largestSide <= 0) {
        if (!options.sizeTooLarge)
            return {};
        return ToolCommandLine("zarvex-render").failure("--size " + options.sizeText + " is too large");
    }
    try {
        // Parsed again only for the exception it may throw; the result is dropped. It reads
        // sizeText, which must therefore hold a valid WxH even when no --size was given.
        ParsePixelSize("--size", options.sizeText, largestSide);
    } catch (const OptionValueError& e) {
        return ToolCommandLine("zarvex-render").failure(e.what());
    }
    return {};
}

// The figures in this text are written out, not built from the constants: 201 ticks, 20/K, 0.002,
// 1000, and 10.05 s, which is 201 ticks at 20 a second. A change to a constant or a default has to
// be repeated here.
std::string RenderHelp()
{
    return "Usage: zarvex-render OUTPUT [options]\n"
           "  or:  zarvex-render --frames DIR [options]\n"
           "Draws the Zarvex swarm view without a window: the very frames the program's window\n"
           "shows, pixel for pixel, as a still, a film or a numbered PNG sequence.\n"
           "\n"
           "OUTPUT's extension chooses what is made:\n"
           "  .png                 one still (see --at)\n"
           "  .mp4                 H.264 film, yuv420p, for browsers and slide programs\n"
           "                       (width and height must be even)\n"
           "  .webm                VP9 film\n"
           "  .gif                 GIF with a palette made from the film's own colours\n"
           "Films are made by the ffmpeg program (Debian package ffmpeg), fed frame by frame.\n"
           "\n"
           "Options (each also accepted as --option=value):\n"
           "  --frames DIR         write the film's frames to DIR as frame-000001.png,\n"
           "                       frame-000002.png, ... instead of a film; an existing DIR\n"
           "                       holding only such frames is replaced by the new sequence\n"
           "                       as a whole, and one holding anything else is refused\n"
           "  --at ITER[:TICK]     the moment of a still (default 0:0, the first frame the\n"
           "                       window shows); an iteration lasts 201 ticks, TICK 0 to 200,\n"
           "                       so 1:100 is halfway through the first move\n"
           "  --iterations N       length of a film in iterations (default 3): the frames of\n"
           "                       ticks 0 to 201*N-1, iterations 0 to N-1 each whole, which\n"
           "                       lasts N * 10.05 s at the window's pace\n"
           "  --every K            keep every K-th tick's frame: ticks 0, K, 2K, ... (default 1)\n"
           "  --fps F              frames per second of the film (default 20/K: the window's\n"
           "                       pace), from 0.002 to 1000; another rate plays it faster\n"
           "                       or slower\n"
           "  --size WxH           frame size in pixels (default 800x600); at most the largest\n"
           "                       pbuffer EGL offers on each side\n"
           "  --rotate             turn the scene as the rotate button does when pressed before\n"
           "                       the first tick: one degree per frame the window draws, and\n"
           "                       with --every K the angle the window shows at that tick\n"
           "  --particles P        number of particles (default 200)\n"
           "  --targets T          number of targets (default 30)\n"
           "  --space S            edge length of the search cube (default 2)\n"
           "  --seed N             start of the swarm's random sequence, a whole number from 0\n"
           "                       to 4294967295 (default 1, the program's own)\n"
           "  --quiet              no progress line\n"
           "  --help               show this help and exit\n"
           "  --version            show the version and exit\n"
           "  --                   ends the options: a name after it is OUTPUT, even one\n"
           "                       that starts with a dash\n"
           "\n"
           "On a terminal a progress line shows frames done, frames per second and time left;\n"
           "for a still of a late moment, the iterations run up to it.\n"
           "OUTPUT (or DIR) is written under a temporary name beside it and renamed when\n"
           "complete: a failure, a full disk or an interruption leaves no half-made file, and\n"
           "an existing one is replaced only by a complete new one. An OUTPUT that is a\n"
           "symbolic link is replaced where it points; one that is not a regular file (a\n"
           "device, a FIFO) is refused.\n"
           "Needs no display: GL comes from EGL on Mesa's surfaceless platform.\n"
           "Exit status: 0 on success, 2 for bad arguments, 1 if the work failed (no GL, no\n"
           "ffmpeg, ffmpeg's error, an output that cannot be written).\n";
}
