// The Windows build has no Qt Charts: the chart options are not offered, and a --plot or a
// --size given all the same is refused before the run, in one line, as a bad argument.
#include "tools/zarvex-swarm/CostChartOption.h"

#include <iostream>

#include "tools/common/ExitStatus.h"
#include "tools/common/OptionValues.h"

namespace {

std::string NoChart(const std::string& option)
{
    return option + " is not available on Windows: the chart needs Qt Charts, which this build "
                    "lacks";
}

}  // namespace

std::string CostChartOptionsHelp() { return ""; }

std::string ExitStatusHelp()
{
    return "Exit status: 0 on success, 2 for bad arguments, 1 if the output cannot be\n"
           "written.\n";
}

std::string ParsePlotPath(const std::string&) { throw OptionValueError(NoChart("--plot")); }

PixelSize ParsePlotSize(const std::string&) { throw OptionValueError(NoChart("--size")); }

bool CheckCostChartFile(const std::string&, std::string&) { return true; }

int WriteCostChart(char*, const CostHistory&, const SwarmToolOptions&)
{
    // Parsing refuses --plot, so no run gets here; should one, it fails as that would have.
    std::cerr << "zarvex-swarm: " << NoChart("--plot") << '\n';
    return kExitBadArguments;
}
