// The Windows build of zarvex-swarm draws no chart: --plot and --size are refused in one line
// as bad arguments, and the help offers neither nor speaks of a chart.
#include <gtest/gtest.h>

#include "tools/zarvex-swarm/SwarmToolOptions.h"

namespace {

SwarmToolCommand Parse(std::vector<std::string_view> args)
{
    return ParseSwarmToolArguments(args, UINT64_MAX);
}

}  // namespace

TEST(NoChartOnWindows, PlotIsRefusedInOneLineWhateverTheFile)
{
    // The rows cover a separate value, the = form behind a valid option, and three file
    // extensions. They expect the same text, so the file name plays no part. The second row also
    // holds --size, yet the message must name --plot, which comes first.
    for (const auto& args : std::vector<std::vector<std::string_view>>{
             {"--plot", "chart.png"},
             {"--format=summary", "--plot=chart.svg", "--size", "640x400"},
             {"--plot", "chart.jpg"}}) {
        const SwarmToolCommand command = Parse(args);
        EXPECT_EQ(command.action, SwarmToolCommand::Action::Fail);
        EXPECT_EQ(command.error, "zarvex-swarm: --plot is not available on Windows: the chart "
                                 "needs Qt Charts, which this build lacks");
    }
}

TEST(NoChartOnWindows, SizeIsRefusedAsPlotIs)
{
    // The sizes 100x100 and 0x0 must give the same error, so the refusal does not depend on
    // whether the value is a usable size.
    for (const auto& args : std::vector<std::vector<std::string_view>>{
             {"--size", "100x100"}, {"--format=summary", "--size=640x400"}, {"--size", "0x0"}}) {
        const SwarmToolCommand command = Parse(args);
        EXPECT_EQ(command.action, SwarmToolCommand::Action::Fail);
        EXPECT_EQ(command.error, "zarvex-swarm: --size is not available on Windows: the chart "
                                 "needs Qt Charts, which this build lacks");
    }
}

TEST(NoChartOnWindows, HelpOffersNeitherPlotNorSizeButEverythingElse)
{
    const std::string help = SwarmToolHelp();
    // These are substring searches, so "chart" also rules out longer words that hold it, such as
    // "charts".
    for (const char* absent : {"--plot", "--size", "chart"})
        EXPECT_EQ(help.find(absent), std::string::npos) << absent;
    // --particles needs its own entry: --with-particles has just one dash before "particles", so
    // it cannot satisfy that search.
    for (const char* option : {"--iterations", "--format", "--with-particles", "--particles",
                               "--targets", "--space", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_EQ(Parse({"--help"}).action, SwarmToolCommand::Action::ShowHelp);
}

TEST(NoChartOnWindows, TheOtherOptionsParseAsOnLinux)
{
    // Mixes both spellings, a value as the next argument and --particles=9, with a flag that takes
    // no value between them; 7 and 9 differ, so swapped values would show.
    const SwarmToolCommand command =
        Parse({"--iterations", "7", "--format", "jsonl", "--with-particles", "--particles=9"});
    ASSERT_EQ(command.action, SwarmToolCommand::Action::Run) << command.error;
    EXPECT_EQ(command.options.iterations, 7);
    EXPECT_EQ(command.options.format, TraceFormat::Jsonl);
    EXPECT_TRUE(command.options.withParticles);
    EXPECT_EQ(command.options.particles, 9);
    EXPECT_TRUE(command.options.plot.empty());
}
