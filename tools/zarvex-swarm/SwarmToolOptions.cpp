/*
 * Turns the arguments of zarvex-swarm into a SwarmToolCommand, and holds the tool's help text.
 * ParseSwarmToolArguments registers its handlers and flags, lets ToolCommandLine::parse run them
 * over the arguments, and only then checks what depends on more than one option: first the memory
 * the run needs, then options that do not go together. TraceBytes and TraceWhat supply the second
 * memory check with an estimate and the words for it. The result is told by command.action, with
 * error or version filled in beside it.
 */
#include "tools/zarvex-swarm/SwarmToolOptions.h"

#include "swarm/SwarmMemory.h"
#include "tools/common/ToolCommandLine.h"
#include "tools/zarvex-swarm/CostChartOption.h"

namespace {

// What a run holds beside the swarm, as measured for a million particles: the libraries
// about 18 MiB, a Step's CSV rows about 100 bytes a particle, a Step's JSON line with every
// particle about 550 (the object the library builds, its text, and the text growing);
// counted with a margin.
std::uint64_t TraceBytes(const SwarmToolOptions& options)
{
    // Counted for each format, whatever the swarm's size: 1000000 particles as csv come to
    // 33554432 + 128 * 1000000 = 161554432 bytes.
    constexpr std::uint64_t kBaseBytes = 32ull << 20;
    // Stays 0 for summary, and for jsonl without --with-particles, whose lines do not grow with
    // the number of particles.
    std::uint64_t perParticle = 0;
    if (options.format == TraceFormat::Csv)
        perParticle = 128;
    else if (options.format == TraceFormat::Jsonl && options.withParticles)
        perParticle = 640;
    // The product needs 64 bits: 640 bytes for each of 10000000 particles is 6400000000, past what
    // 32 bits hold.
    return kBaseBytes + perParticle * static_cast<std::uint64_t>(options.particles);
}

std::string TraceWhat(const SwarmToolOptions& options)
{
    // The branches follow those of TraceBytes, so that a message names what its figure counts; a
    // change to one needs the same change in the other.
    if (options.format == TraceFormat::Csv)
        return "the swarm and a Step's CSV rows";
    if (options.format == TraceFormat::Jsonl && options.withParticles)
        return "the swarm and a Step's JSON line with its particles";
    return "the swarm";
}

}  // namespace

// The checks after parsing form one else-if chain, so only the first problem found is reported. A
// command whose action is Fail may still hold options that were read before the problem.
SwarmToolCommand ParseSwarmToolArguments(const std::vector<std::string_view>& args,
                                         std::uint64_t memoryBudget)
{
    SwarmToolCommand command;
    // A reference into command, so what the handlers write is already in the value returned.
    SwarmToolOptions& options = command.options;
    ToolCommandLine commandLine("zarvex-swarm");
    // The handlers run inside parse, further down, and refer to locals of this function, so
    // commandLine must not outlive it.
    commandLine.addOption("--iterations", [&options](const std::string& text) {
        options.iterations = ParseCount("--iterations", text);
    });
    // Names are matched exactly, in lower case: CSV is refused just as an unknown name is.
    commandLine.addOption("--format", [&options](const std::string& text) {
        if (text == "csv")
            options.format = TraceFormat::Csv;
        else if (text == "summary")
            options.format = TraceFormat::Summary;
        else if (text == "jsonl")
            options.format = TraceFormat::Jsonl;
        else
            throw OptionValueError("--format must be csv, summary or jsonl, not '" + text + "'");
    });
    // A flag has no text to parse, so the parser is handed the field itself to set.
    commandLine.addFlag("--with-particles", options.withParticles);
    commandLine.addFlag("--measures", options.withMeasures);
    // Without --plot the path stays empty, which the check on --size below relies on.
    commandLine.addOption("--plot", [&options](const std::string& text) {
        options.plot = ParsePlotPath(text);
    });
    // plotSize has a default, so its value cannot tell whether --size was given: --size 800x500
    // without --plot must fail too.
    bool sizeGiven = false;
    commandLine.addOption("--size", [&options, &sizeGiven](const std::string& text) {
        options.plotSize = ParsePlotSize(text);
        sizeGiven = true;
    });
    // The shape's options fill fields that the memory checks count with, such as particles, so
    // they too must be registered before parse.
    AddSwarmShapeOptions(commandLine, options);
    AddSwarmRulesOptions(commandLine, options.rules);

    const ToolCommandLine::Outcome outcome = commandLine.parse(args);
    // Sets the action and its message together, so that no failure found here goes without a
    // reason.
    auto fail = [&command, &commandLine](std::string_view reason) {
        command.action = SwarmToolCommand::Action::Fail;
        command.error = commandLine.failure(reason);
    };
    // The parser has already worded this failure, so its text is taken as it is instead of going
    // through fail.
    if (outcome == ToolCommandLine::Outcome::Fail) {
        command.action = SwarmToolCommand::Action::Fail;
        command.error = commandLine.error();
    } else if (const auto problem = SwarmMemoryProblem(options, memoryBudget)) {
        // The run with its trace is tried against the budget only once the swarm alone has passed.
        fail(*problem);
    } else if (const auto runProblem = RunMemoryProblem(options, TraceBytes(options),
                                                        TraceWhat(options), memoryBudget)) {
        fail(*runProblem);
    } else if (options.withParticles && options.format != TraceFormat::Jsonl) {
        // The csv rows are the particles already, and a summary has none: asking for them
        // there is a slip worth saying.
        fail("--with-particles goes with --format jsonl");
    } else if (options.withMeasures && options.format == TraceFormat::Csv) {
        // A row is one particle, and the measures are the whole swarm's.
        fail("--measures goes with --format summary or jsonl");
    } else if (sizeGiven && options.plot.empty()) {
        fail("--size is the size of the chart, and goes with --plot");
    } else if (outcome == ToolCommandLine::Outcome::Help) {
        // Help and version come after the checks, so a combination refused above wins over them
        // whenever its options were read.
        command.action = SwarmToolCommand::Action::ShowHelp;
    } else if (outcome == ToolCommandLine::Outcome::Version) {
        command.action = SwarmToolCommand::Action::ShowVersion;
        command.version = commandLine.versionText();
    }
    // After a plain successful parse no branch is taken, and action keeps the value
    // SwarmToolCommand starts with.
    return command;
}

std::string SwarmToolHelp()
{
    // Adjacent literals join before + applies, so each + needs a std::string on one side, which
    // the three helpers' results give. The defaults are typed into the text and must be changed
    // along with the values they describe. The line after SwarmRulesOptionsHelp() carries on the
    // last entry of that text, so the two must be edited together.
    return "Usage: zarvex-swarm [options]\n"
           "Runs the Zarvex particle swarm without a window and prints what it does.\n"
           "The swarm is reset once from the random start --seed gives, then stepped.\n"
           "\n"
           "Options (each also accepted as --option=value):\n"
           "  --iterations N       number of Steps to run (default 10)\n"
           "  --format F           what to print, one of:\n"
           "                       csv (default): a header, then after each Step one row per\n"
           "                       particle: iteration,particle,x,y,z,fitness,bestFitness,guide\n"
           "                       (the position after the move, the fitness measured before it,\n"
           "                       the index of the particle chosen as guide in that Step);\n"
           "                       summary: one line per Step:\n"
           "                       iteration guide guideCost meanCost bestCost;\n"
           "                       jsonl: JSON Lines, first the run:\n"
           "                       {\"particles\", \"targets\", \"space\", \"iterations\",\n"
           "                       \"targetList\": [{\"x\", \"y\", \"z\", \"weight\"}, ...]},\n"
           "                       then one object per Step: {\"iteration\", \"guide\",\n"
           "                       \"guideCost\", \"meanCost\", \"bestCost\"}\n"
           "  --with-particles     with jsonl: each Step's line also holds its particles,\n"
           "                       \"particles\": [{\"x\", \"y\", \"z\", \"fitness\",\n"
           "                       \"bestFitness\"}, ...]\n"
           "  --measures           with summary or jsonl: after each Step the swarm's\n"
           "                       diversity (the mean distance of a particle from the\n"
           "                       particles' centroid) and speed (the mean length of the\n"
           "                       particles' last moves); summary adds \"diversity speed\" to\n"
           "                       each line, jsonl the keys \"diversity\" and \"speed\"\n"
           + CostChartOptionsHelp() +
           "  --particles P        number of particles (default 200)\n"
           "  --targets T          number of targets (default 30)\n"
           "  --space S            edge length of the search cube, a finite number above 0\n"
           "                       whose cube's squared diagonal fits in a 32-bit float\n"
           "                       (at most about 1.065e19; default 2)\n"
           "  --seed N             start of the swarm's random sequence, a whole number from 0\n"
           "                       to 4294967295 (default 1, the program's own)\n"
           + SwarmRulesOptionsHelp() +
           "                       and at most 1e6 (default none)\n"
           "                       Some rules make the swarm diverge: a particle with a\n"
           "                       coordinate that is not finite costs inf and never becomes\n"
           "                       a best. With a rule set or --measures, a jsonl trace's first\n"
           "                       line also names \"seed\" and each rule that is not its\n"
           "                       default: \"inertia\", \"cognitive\", \"social\", \"maxSpeed\".\n"
           "  --help               show this help and exit\n"
           "  --version            show the version and exit\n"
           "\n"
           "A particle's cost (its fitness) is measured against its nearest target; lower is\n"
           "better, and a nearest target of weight 0 makes it infinite. guideCost is the\n"
           "guide's cost in that Step; meanCost the mean of that Step's finite costs (inf,\n"
           "null in JSON, when none is finite, as every cost then is); bestCost the lowest\n"
           "personal best (bestFitness) of all particles so far, 3.40282347e+38 while none\n"
           "is measured.\n"
           "\n"
           "Iterations and particles are counted from 1 and 0. csv and summary print numbers\n"
           "with 9 significant digits, jsonl mostly with fewer; either way each gives back\n"
           "the exact 32-bit float. JSON has no infinity: an infinite cost, inf in csv and\n"
           "summary, is null in jsonl.\n" +
           ExitStatusHelp();
}
