/*
 * Backs --plot and --size in a build that draws charts: the help text, the value checks that throw
 * OptionValueError, and a trial of the chart's file before the run.
 */
#include "tools/zarvex-swarm/CostChartOption.h"

#include "tools/common/OptionValues.h"
#include "base/OutputFile.h"
#include "base/OutputPath.h"

std::string CostChartOptionsHelp()
{
    // The default size and the 8192 are typed into the text, so they must be changed along with
    // plotSize's own default and kLargestPlotSide.
    return "  --plot FILE          after the run, draw the cost history into FILE (.png or\n"
           "                       .svg): the guide's cost and the best cost per\n"
           "                       iteration, on a log scale when they span more than two\n"
           "                       decades; infinite costs, and a best cost not measured\n"
           "                       yet, are left out; with --measures, the swarm's diversity\n"
           "                       in a panel beneath, on the same iterations\n"
           "  --size WxH           the chart's size in pixels (default 800x500, at most 8192\n"
           "                       a side)\n";
}

std::string ExitStatusHelp()
{
    return "Exit status: 0 on success, 2 for bad arguments, 1 if the output or the chart\n"
           "cannot be written.\n";
}

std::string ParsePlotPath(const std::string& text)
{
    // The result holds a message only when the name will not do; otherwise the text goes through
    // unchanged.
    if (const auto problem = OutputPathProblem("--plot", text, {".png", ".svg"}))
        throw OptionValueError(*problem);
    return text;
}

PixelSize ParsePlotSize(const std::string& text)
{
    return ParsePixelSize("--size", text, kLargestPlotSide);
}

bool CheckCostChartFile(const std::string& path, std::string& error)
{
    return OutputFile::Check(path, error);
}
