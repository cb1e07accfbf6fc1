// The Windows build has no Qt Charts: the chart options are not offered, and a --plot given
// all the same is refused before the run, in one line, as a bad argument.
#include "tools/zarvex-swarm/CostChartOption.h"

#include <iostream>

#include "tools/common/ExitStatus.h"
#include "tools/common/OptionValues.h"

namespace {

constexpr const char* kNoChart =
    "--plot is not available on Windows: the chart needs Qt Charts, which this build lacks";

}  // namespace

std::string CostChartOptionsHelp() { return ""; }

std::string ParsePlotPath(const std::string&) { throw OptionValueError(kNoChart); }

bool CheckCostChartFile(const std::string&, std::string&) { return true; }

int WriteCostChart(char*, const CostHistory&, const SwarmToolOptions&)
{
    // Parsing refuses --plot, so no run gets here; should one, it fails as that would have.
    std::cerr << "zarvex-swarm: " << kNoChart << '\n';
    return kExitBadArguments;
}
