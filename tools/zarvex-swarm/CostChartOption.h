#pragma once

#include <string>

#include "tools/zarvex-swarm/CostHistory.h"
#include "tools/zarvex-swarm/SwarmToolOptions.h"

// The cost chart as the command line offers it. The chart is drawn with Qt Charts, which only
// the Linux build has; the build chooses the source that either draws it or says it cannot.

// The help's lines for --plot and --size; empty where no chart can be drawn.
std::string CostChartOptionsHelp();

// The help's last line, the exit statuses: a chart that cannot be written fails as the
// output does, where there is a chart.
std::string ExitStatusHelp();

// The file named by --plot, checked before the run. Throws OptionValueError when the name
// will not do, or when this build draws no chart.
std::string ParsePlotPath(const std::string& text);

// The chart's size named by --size. Throws OptionValueError when the text is no size, or
// when this build draws no chart.
PixelSize ParsePlotSize(const std::string& text);

// The file named by --plot, tried before the run as the chart will be written: false, with
// the reason as one line, when it could never be.
bool CheckCostChartFile(const std::string& path, std::string& error);

// Draws the chart after the run into options.plot and returns the tool's exit status.
int WriteCostChart(char* program, const CostHistory& history, const SwarmToolOptions& options);
