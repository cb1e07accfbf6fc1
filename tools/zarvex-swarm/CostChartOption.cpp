#include "tools/zarvex-swarm/CostChartOption.h"

#include "tools/common/OutputFile.h"
#include "tools/common/OutputPath.h"

std::string CostChartOptionsHelp()
{
    return "  --plot FILE          after the run, draw the cost history into FILE (.png or\n"
           "                       .svg): the guide's cost and the best cost per\n"
           "                       iteration, on a log scale when they span more than two\n"
           "                       decades; infinite costs, and a best cost not measured\n"
           "                       yet, are left out\n"
           "  --size WxH           the chart's size in pixels (default 800x500, at most 8192\n"
           "                       a side)\n";
}

std::string ParsePlotPath(const std::string& text)
{
    return ParseOutputPath("--plot", text, {".png", ".svg"});
}

bool CheckCostChartFile(const std::string& path, std::string& error)
{
    return OutputFile::Check(path, error);
}
