/*
 * Runs argument lists through ParseSwarmToolArguments and checks the command that comes back: run
 * with certain options, show the help or the version, or fail with a one-line error. Accepted
 * lists are compared with a full set of defaults plus the case's own change, so a side effect on
 * another option shows up too. Refused lists are matched by a fragment of the error. The memory
 * budget is a parameter, which lets the tests set the limit themselves instead of depending on the
 * machine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "swarm/SwarmMemory.h"
#include "tools/zarvex-swarm/SwarmToolOptions.h"

namespace {

// 2^50 bytes leave 512 KiB for each of 2^31 particles, so the memory check stays out of the way of
// tests that are about something else, such as the case with 2147483647 particles.
constexpr std::uint64_t kPlenty = std::uint64_t{1} << 50;
using Action = SwarmToolCommand::Action;

SwarmToolCommand Parse(std::vector<std::string_view> args, std::uint64_t budget = kPlenty)
{
    return ParseSwarmToolArguments(args, budget);
}

// The options with no arguments, written out here rather than taken from the struct's
// initialisers, so that a changed default shows.
SwarmToolOptions Defaults()
{
    SwarmToolOptions o;
    o.iterations = 10;
    o.particles = 200;
    o.targets = 30;
    o.space = 2.0f;
    o.seed = 1;
    o.format = TraceFormat::Csv;
    o.withParticles = false;
    o.plot = "";
    o.plotSize = {800, 500};
    return o;
}

// A null change means that the defaults must come out untouched, as with no arguments at all, or
// when a later option sets a value back.
struct Accepted {
    std::vector<std::string_view> args;
    std::function<void(SwarmToolOptions&)> change;  // what the arguments change in the defaults
};

// Each case's arguments are run with the defaults, changed as the case says and in nothing else.
void ExpectAccepted(const std::vector<Accepted>& cases)
{
    for (const Accepted& c : cases) {
        SwarmToolOptions expected = Defaults();
        if (c.change)
            c.change(expected);
        const SwarmToolCommand command = Parse(c.args);
        // Names the arguments in the failures reported below, since the comparisons themselves do
        // not say which case they belong to.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // Options are compared only for a command that runs. A failure here leaves the function,
        // so later cases in the table are not tried.
        ASSERT_EQ(command.action, Action::Run) << command.error;
        EXPECT_EQ(command.options.iterations, expected.iterations);
        EXPECT_EQ(command.options.particles, expected.particles);
        EXPECT_EQ(command.options.targets, expected.targets);
        EXPECT_EQ(command.options.space, expected.space);
        // No case sets the seed, so every accepted list must leave it at 1.
        EXPECT_EQ(command.options.seed, expected.seed);
        EXPECT_EQ(command.options.format, expected.format);
        EXPECT_EQ(command.options.withParticles, expected.withParticles);
        EXPECT_EQ(command.options.plot, expected.plot);
        EXPECT_EQ(command.options.plotSize, expected.plotSize);
    }
}

using Options = SwarmToolOptions;

TEST(SwarmToolOptions, AcceptsEachOptionInBothSpellings)
{
    // When an option is repeated the last one wins: 3 then 4 iterations gives 4, and summary then
    // csv is back at the default. 2147483647 is the largest 32-bit signed integer, and one more is
    // refused further down. The largest space comes from the squared diagonal of a cube, 3 *
    // 1.06502314e19^2, or about 3.4028e38, which just fits in a float.
    ExpectAccepted({
        {{}, nullptr},
        {{"--iterations", "7"}, [](Options& o) { o.iterations = 7; }},
        {{"--iterations=7"}, [](Options& o) { o.iterations = 7; }},
        {{"--format", "summary"}, [](Options& o) { o.format = TraceFormat::Summary; }},
        {{"--format=summary", "--format=csv"}, nullptr},
        {{"--particles=5", "--targets", "3", "--space", "0.5"},
         [](Options& o) { o.particles = 5, o.targets = 3, o.space = 0.5f; }},
        {{"--space=1e3", "--particles", "2147483647"},
         [](Options& o) { o.space = 1000.0f, o.particles = 2147483647; }},
        // As a float, like the swarm keeps it.
        {{"--space", "0.1"}, [](Options& o) { o.space = 0.1f; }},
        {{"--space", "1e19"}, [](Options& o) { o.space = 1e19f; }},
        {{"--space", "1.06502314e19"}, [](Options& o) { o.space = 1.06502314e19f; }},
        {{"--iterations=3", "--iterations", "4"}, [](Options& o) { o.iterations = 4; }},
    });
}

TEST(SwarmToolOptions, AcceptsTheOutputOptions)
{
    // The order of options does not matter: --with-particles may come before the format it needs,
    // and --size before --plot. The ending of the chart's file name is matched whatever its case,
    // but the name is kept as typed. A side of 8192 pixels is the largest allowed.
    ExpectAccepted({
        {{}, nullptr},
        {{"--format", "jsonl"}, [](Options& o) { o.format = TraceFormat::Jsonl; }},
        {{"--with-particles", "--format=jsonl"},
         [](Options& o) { o.format = TraceFormat::Jsonl, o.withParticles = true; }},
        {{"--plot", "chart.png"}, [](Options& o) { o.plot = "chart.png"; }},
        {{"--format=summary", "--plot=chart.SVG", "--size", "640x400"},
         [](Options& o) {
             o.format = TraceFormat::Summary, o.plot = "chart.SVG", o.plotSize = {640, 400};
         }},
        {{"--size=1x8192", "--plot", "./chart.Png"},
         [](Options& o) { o.plot = "./chart.Png", o.plotSize = {1, 8192}; }},
    });
}

TEST(SwarmToolOptions, RefusesBadArgumentsWithOneLine)
{
    struct Case {
        std::vector<std::string_view> args;
        std::string_view mentions;
    };
    // Options that depend on each other are checked even when --help is given. Numbers are judged
    // by value and not by spelling, so -0005 is below 1. For --space, 1e400 is beyond even a
    // double and is reported as out of range, while 1e39 only overflows a float and is reported as
    // not finite. With 1.07e19 the squared diagonal would be about 3.43e38, above the largest
    // float. The case with no-such-folder needs that folder to be absent from the directory the
    // tests run in.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=3"}, "unknown option '--bogus'"},
        {{"-x"}, "unexpected argument '-x'"},
        {{"12"}, "unexpected argument '12'"},
        {{"--iterations"}, "--iterations needs a value"},
        {{"--iterations="}, "--iterations needs a value"},
        {{"--iterations", "ten"}, "needs a whole number, not 'ten'"},
        {{"--iterations", "1.5"}, "needs a whole number, not '1.5'"},
        {{"--iterations", " 5"}, "needs a whole number"},
        {{"--iterations", "5x"}, "needs a whole number"},
        {{"--iterations", "0"}, "--iterations must be at least 1, not 0"},
        {{"--particles", "0"}, "--particles must be at least 1"},
        {{"--targets=-3"}, "--targets must be at least 1, not -3"},
        {{"--particles", "-0005"}, "--particles must be at least 1"},
        {{"--particles", "2147483648"}, "--particles 2147483648 is too large"},
        {{"--iterations", "99999999999999999999999"}, "too large"},
        {{"--space", "0"}, "--space must be greater than 0"},
        {{"--space", "-1"}, "--space must be greater than 0"},
        {{"--space", "1e-46"}, "--space must be greater than 0"},  // 0 as a float
        {{"--space", "inf"}, "--space must be a finite number"},
        {{"--space", "nan"}, "--space must be a finite number"},
        {{"--space", "1e39"}, "--space must be a finite number"},  // overflows a float
        {{"--space", "1e400"}, "--space 1e400 is out of range"},
        {{"--space", "two"}, "--space needs a number, not 'two'"},
        {{"--space", "0x10"}, "--space needs a number"},
        // Beyond this the squared distances overflow a float and every cost is infinite.
        {{"--space", "1.07e19"}, "--space 1.07e19 is too large: the squared diagonal of the cube "
                                 "must fit in a 32-bit float, so at most 1.06502314e+19"},
        {{"--space=1e30"}, "at most 1.06502314e+19"},
        {{"--format", "xml"}, "--format must be csv, summary or jsonl, not 'xml'"},
        {{"--format", "csv\nsummary"}, "not 'csv\\nsummary'"},  // echoed values stay on one line
        {{"--format=\x1b[2J"}, "not '\\x1b[2J'"},
        {{"st\tray"}, "unexpected argument 'st\\tray'"},
        {{"--format"}, "--format needs a value"},
        {{"--help", "--bogus"}, "unknown option"},  // a bad argument is an error even with --help
        {{"--with-particles"}, "--with-particles goes with --format jsonl"},
        {{"--format=summary", "--with-particles"}, "--with-particles goes with --format jsonl"},
        {{"--help", "--with-particles"}, "goes with --format jsonl"},
        {{"--size", "640x400"}, "--size is the size of the chart, and goes with --plot"},
        {{"--plot", "chart.jpg"}, "--plot needs a file name ending in .png or .svg, not 'chart.jpg'"},
        {{"--plot=chart"}, "ending in .png or .svg"},
        {{"--plot", "no-such-folder/chart.png"}, "there is no folder 'no-such-folder'"},
        {{"--plot"}, "--plot needs a value"},
        {{"--plot", "chart.png", "--size", "0x1"}, "at least 1"},
        {{"--plot", "chart.png", "--size", "8193x100"}, "at most 8192 pixels a side"},
        {{"--plot", "chart.png", "--size", "800"}, "--size needs WIDTHxHEIGHT"},
    };
    for (const Case& c : cases) {
        const SwarmToolCommand command = Parse(c.args);
        const std::string what = ::testing::PrintToString(c.args);
        ASSERT_EQ(command.action, Action::Fail) << what;
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the error begins with the tool's name.
        EXPECT_EQ(command.error.rfind("zarvex-swarm: ", 0), 0u) << command.error;
        EXPECT_NE(command.error.find(c.mentions), std::string::npos) << what << ": " << command.error;
        // This covers the end of the text as well: unlike the version text, an error carries no
        // closing newline.
        EXPECT_EQ(command.error.find('\n'), std::string::npos) << command.error;
    }
}

TEST(SwarmToolOptions, RefusesASwarmLargerThanMemory)
{
    const std::uint64_t defaults = EstimateSwarmBytes(200, 30);
    // Three vectors of three floats for each of 200 particles come to 7200 bytes.
    EXPECT_GT(defaults, 200u * 3u * 3u * sizeof(float));  // at least the coordinates themselves
    // Ten times the particles must cost more than nine times the memory, so the estimate has to
    // grow nearly in proportion and not be mostly a fixed amount.
    EXPECT_GT(EstimateSwarmBytes(2000, 30), 9 * defaults);
    EXPECT_GT(EstimateSwarmBytes(200, 3000), defaults);

    const std::uint64_t gib = std::uint64_t{1} << 30;
    // At 36 bytes of coordinates each, a hundred million particles need 3.6 GB, well over the
    // budget of 1 GiB. The 100000 particles below need only 3.6 MB for theirs.
    const SwarmToolCommand tooMany = Parse({"--particles", "100000000"}, gib);
    ASSERT_EQ(tooMany.action, Action::Fail);
    EXPECT_NE(tooMany.error.find("100000000 particles and 30 targets need about"), std::string::npos)
        << tooMany.error;
    EXPECT_NE(tooMany.error.find("1024 MiB"), std::string::npos) << tooMany.error;
    EXPECT_EQ(Parse({"--targets", "100000000"}, gib).action, Action::Fail);
    EXPECT_EQ(Parse({"--particles", "100000"}, gib).action, Action::Run);
    // One byte less than the swarm's own estimate is already too little, even for the defaults.
    EXPECT_EQ(Parse({}, defaults - 1).action, Action::Fail);

    // What the run holds beside the swarm counts too: a Step's JSON line with a million
    // particles peaked at 737 MB, several times the swarm.
    const std::uint64_t million = EstimateSwarmBytes(1000000, 30);
    // The swarm fits with 100 MiB to spare. That is enough for a summary but not for JSON lines
    // with particles, so only the output format decides between the next two results.
    const std::uint64_t roomy = million + 100 * (std::uint64_t{1} << 20);
    EXPECT_EQ(Parse({"--particles", "1000000", "--format", "summary"}, roomy).action, Action::Run);
    const SwarmToolCommand json =
        Parse({"--particles", "1000000", "--format", "jsonl", "--with-particles"}, roomy);
    ASSERT_EQ(json.action, Action::Fail);
    EXPECT_NE(json.error.find("the run needs about"), std::string::npos) << json.error;
    // Together with the refusal above this brackets the allowance for JSON lines: more than 100
    // MiB beyond the swarm, and no more than 737 MiB.
    EXPECT_EQ(Parse({"--particles", "1000000", "--format", "jsonl", "--with-particles"},
                    million + 737 * (std::uint64_t{1} << 20)).action,
              Action::Run);
}

TEST(SwarmToolOptions, HelpNamesEveryOption)
{
    // Help is found in either spelling, and also after other valid options.
    for (std::vector<std::string_view> args : {std::vector<std::string_view>{"--help"},
                                               {"-h"},
                                               {"--iterations", "3", "--help"}}) {
        EXPECT_EQ(Parse(args).action, Action::ShowHelp) << ::testing::PrintToString(args);
    }
    const std::string help = SwarmToolHelp();
    // The closing parenthesis in the entry for the default of 2 matters, because without it the
    // text for 200 would match as well.
    for (const char* word : {"--iterations", "--format", "csv", "summary", "jsonl", "--with-particles",
                             "--plot", ".png", ".svg", "--size", "default 800x500", "--particles",
                             "--targets", "--space", "--help",
                             "iteration,particle,x,y,z,fitness,bestFitness,guide",
                             "iteration guide guideCost meanCost bestCost", "null",
                             "default 10", "default 200", "default 30", "default 2)", "--option=value"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST(SwarmToolOptions, VersionIsTheProjectsAndGivesWayToHelpAndErrors)
{
    // A valid option before --version is accepted and does not turn the command into a run.
    const SwarmToolCommand version = Parse({"--iterations", "3", "--version"});
    EXPECT_EQ(version.action, Action::ShowVersion);
    // ZARVEX_VERSION has to be a string literal, as it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(version.version, "zarvex-swarm " ZARVEX_VERSION "\n");
    // An error outranks help, and help outranks the version, whatever comes first: the arguments
    // after --version are still checked.
    EXPECT_EQ(Parse({"--version", "--help"}).action, Action::ShowHelp);
    EXPECT_EQ(Parse({"--version", "--bogus"}).action, Action::Fail);
    EXPECT_EQ(Parse({"--version", "--particles", "0"}).action, Action::Fail);
    EXPECT_NE(SwarmToolHelp().find("--version"), std::string::npos);
}

}  // namespace
