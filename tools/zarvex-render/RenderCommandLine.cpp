/*
 * Turns the arguments into a RenderCommand in two stages. First the parser goes through them, and
 * the handlers registered here read and check one value at a time. Then come the questions that
 * only the whole line can answer: which kind of output is meant, and whether the values go
 * together. The result travels in the command's action, with a text for a failure, so the caller
 * decides what to print and how to exit. The help text is kept here as well and has to follow the
 * options by hand.
 */
#include "tools/zarvex-render/RenderCommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "swarm/SwarmTrail.h"
#include "tools/common/OptionValues.h"
#include "tools/common/SwarmRulesOptions.h"
#include "tools/common/SwarmShapeOptions.h"
#include "tools/common/ToolCommandLine.h"

namespace {

// What the command line calls the request's values.
RenderNames OptionNames()
{
    // RenderRequestProblem gets these names along with the request, so that its messages can speak
    // of options. An option renamed in ParseRenderArguments has to be renamed here too.
    RenderNames names;
    names.shape = kShapeOptionNames;
    names.size = "--size";
    names.iterations = "--iterations";
    names.every = "--every";
    names.fps = "--fps";
    names.trails = "--trails";
    return names;
}

// "ITER" or "ITER:TICK", as a count of ticks from the first frame.
std::int64_t ParseMoment(const std::string& text)
{
    const std::size_t colon = text.find(':');
    const std::string_view whole(text);
    // Without a colon, substr up to npos takes the whole text, so "5" and the part before the
    // colon in "5:20" are read by the same call.
    const std::int64_t iteration = ParseIndex("--at", whole.substr(0, colon));
    if (colon == std::string::npos)
        return iteration * kTicksPerIteration;
    WholeInput tick;
    // Only the part after the colon is read here, so an error is replaced by one that quotes the
    // whole value the user typed.
    try {
        tick = ReadWhole("--at", whole.substr(colon + 1));
    } catch (const OptionValueError&) {
        throw OptionValueError("--at needs ITER or ITER:TICK, not " + Quoted(text));
    }
    // The tick must lie within one iteration before it is added; otherwise a large one would
    // quietly name a moment in a later iteration.
    ThrowIfProblem(TickProblem(tick, "--at " + text + ": TICK"));
    // With 201 ticks to an iteration, "1:100" becomes 1 * 201 + 100 = 301.
    return iteration * kTicksPerIteration + tick.value;
}

// "1e-400" is out of range below, "1e400" above.
bool TinyExponent(const std::string& text)
{
    // The character after the "e" decides: in "1e-400" it is a minus, in "1e400" a digit. The
    // length is tested first, so a text that ends in "e" is not read past its end.
    const std::size_t e = text.find_first_of("eE");
    return e != std::string::npos && e + 1 < text.size() && text[e + 1] == '-';
}

// Reads the rate with from_chars, which expects a dot whatever the locale. A number too large or
// too small for a double still counts as a number, so that the user hears about the range and not
// about the spelling.
RealInput ParseFps(const std::string& text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    const bool outOfRange = ec == std::errc::result_out_of_range;
    // from_chars stops at the first character that does not fit, so "25fps" ends before "f" and is
    // refused. For a number out of range it still moves past all the digits, which lets the same
    // test serve there.
    if (text.empty() || stop != end || (ec != std::errc() && !outOfRange))
        throw OptionValueError("--fps needs a number, not " + Quoted(text));
    if (outOfRange) {
        // Beyond a double's range: below any rate when tiny (told with the film's kind, which
        // sets the least), above any when large, and no rate at all when negative.
        const double infinity = std::numeric_limits<double>::infinity();
        // from_chars leaves value untouched when out of range, so it would still be 0 here. The
        // sign is looked at first: "-1e-400" becomes minus infinity, while "1e-400" becomes the
        // smallest positive double and so stays above zero.
        value = text.front() == '-' ? -infinity
                : TinyExponent(text) ? std::numeric_limits<double>::denorm_min()
                                     : infinity;
    }
    const RealInput fps(value, text);
    ThrowIfProblem(FilmRateProblem(fps, "--fps"));
    return fps;
}

}  // namespace

// The handlers capture the locals and the request by reference and fill them while parse runs, so
// nothing they set may be read before it returns. The checks that follow do not depend on the
// order in which the options were given.
RenderCommand ParseRenderArguments(const std::vector<std::string_view>& args,
                                   std::uint64_t memoryBudget)
{
    RenderCommand command;
    RenderRequest& request = command.request;
    ToolCommandLine commandLine("zarvex-render");
    std::string output, frames;
    bool atGiven = false, framesGiven = false;

    // An output left empty later means that none was named, so an empty OUTPUT argument is treated
    // like a missing one.
    commandLine.addPositional("OUTPUT", output);
    commandLine.addOption("--frames", [&](const std::string& text) {
        // FramePath looks at the last character of the folder's name, which an empty name does not
        // have.
        if (text.empty())
            throw OptionValueError("--frames needs a folder");
        frames = text;
        framesGiven = true;
    });
    commandLine.addOption("--iterations", [&](const std::string& text) {
        request.iterations = ParseCount("--iterations", text);
    });
    commandLine.addOption("--at", [&](const std::string& text) {
        request.atTick = ParseMoment(text);
        // The tick alone cannot tell a given "--at 0:0" from the default, which is the same
        // moment.
        atGiven = true;
    });
    commandLine.addOption("--size", [&](const std::string& text) {
        // How large GL can draw is known once GL is there: a side beyond any
        // int is judged then, against the real limit.
        command.size = ReadPixelSize("--size", text);
        // The size is kept in the command as well as in the request, because main needs it as
        // given for DrawableFrameSizeProblem.
        ThrowIfProblem(TakeFrameSize(request, command.size, "--size"));
    });
    commandLine.addOption("--every", [&](const std::string& text) {
        request.every = ParseCount("--every", text);
    });
    commandLine.addOption("--fps", [&](const std::string& text) { request.fps = ParseFps(text); });
    commandLine.addFlag("--rotate", request.rotate);
    commandLine.addOption("--trails", [&](const std::string& text) {
        const WholeInput moves = ReadWhole("--trails", text);
        ThrowIfProblem(TrailMovesProblem(moves, "--trails"));
        // Narrowed to int only after the check has limited it.
        request.trails = static_cast<int>(moves.value);
    });
    commandLine.addFlag("--quiet", command.quiet);
    AddSwarmShapeOptions(commandLine, request.shape);
    AddSwarmRulesOptions(commandLine, request.rules);

    // For problems found after parsing. It hands back a copy of the command with the failure
    // filled in, so each check below can return at once.
    const auto fail = [&](const std::string& reason) {
        command.action = RenderCommand::Action::Fail;
        command.error = commandLine.failure(reason);
        return command;
    };

    const ToolCommandLine::Outcome outcome = commandLine.parse(args);
    // The parser has its own message ready here, so it is taken as it is and not passed through
    // fail.
    if (outcome == ToolCommandLine::Outcome::Fail) {
        command.action = RenderCommand::Action::Fail;
        command.error = commandLine.error();
        return command;
    }
    // Help and version are answered before the checks below, so neither needs an OUTPUT.
    if (outcome == ToolCommandLine::Outcome::Help) {
        command.action = RenderCommand::Action::ShowHelp;
        return command;
    }
    if (outcome == ToolCommandLine::Outcome::Version) {
        command.action = RenderCommand::Action::ShowVersion;
        command.version = commandLine.versionText();
        return command;
    }

    // "film.mp4 --frames out" is refused, as one run makes one output and neither should silently
    // win.
    if (framesGiven && !output.empty())
        return fail("give OUTPUT or --frames DIR, not both");
    if (framesGiven) {
        request.kind = OutputKind::Frames;
        request.output = frames;
    } else if (output.empty()) {
        return fail("no OUTPUT: name a .png, .mp4, .webm or .gif file, or give --frames DIR (see --help)");
    } else if (const auto kind = OutputKindOf(output)) {
        // The kind comes from the name's extension; a name that OutputKindOf does not know gives
        // no value and falls to the error below.
        request.kind = *kind;
        request.output = output;
    } else {
        return fail("OUTPUT must end in .png, .mp4, .webm or .gif, not " + Quoted(output) +
                    " (or give --frames DIR)");
    }
    // This has to wait until the kind is settled. Even "--at 0:0" is refused for a film, since the
    // flag counts and not the value.
    if (atGiven && request.kind != OutputKind::Still)
        return fail("--at chooses the moment of a still (.png); films and --frames start at 0:0");

    // Comes last because it judges the request as a whole, with its kind and output filled in.
    if (const auto problem = RenderRequestProblem(request, OptionNames(), memoryBudget))
        return fail(*problem);
    return command;
}

std::string RenderHelp()
{
    // The figures are plain text, not computed, so a changed limit or default must be changed here
    // too. They hang together: 3 iterations are 3 * 201 = 603 ticks, which at 20 frames per second
    // last 30.15 s, or 3 * 10.05. With --every 3 there are 201 frames at 20/3 per second, again
    // 30.15 s. The text from SwarmRulesOptionsHelp is continued in mid-sentence by the line after
    // it, so the two have to be edited together.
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
           "  --trails N           draw each particle's path through the ends of its last N\n"
           "                       moves to where it is, fading towards the background, as\n"
           "                       the program's Trails command does (0 to 100, default 0:\n"
           "                       none)\n"
           "  --particles P        number of particles (default 200)\n"
           "  --targets T          number of targets (default 30)\n"
           "  --space S            edge length of the search cube (default 2)\n"
           "  --seed N             start of the swarm's random sequence, a whole number from 0\n"
           "                       to 4294967295 (default 1, the program's own)\n"
           + SwarmRulesOptionsHelp() +
           "                       and at most 1e6 (default none); a particle whose position\n"
           "                       is no longer finite is left out of the picture\n"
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
