#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QChart>

#include "tools/common/OptionValues.h"
#include "base/OutputFile.h"
#include "tools/common/SwarmShapeOptions.h"
#include "tools/zarvex-swarm/CostHistory.h"

class QPainter;

// The cost history of a run as a chart, drawn with Qt Charts. Everything here needs a
// QApplication: a chart is a graphics widget.

// Names of the two lines, as the legend shows them.
inline constexpr const char* kGuideCostName = "Guide's cost";
inline constexpr const char* kBestCostName = "Best cost so far";

std::string CostChartTitle(const SwarmShape& shape, std::int32_t iterations);

// The guide's cost and the best cost per iteration, as the history keeps them; the cost axis
// is logarithmic when the costs span more than two decades.
std::unique_ptr<QChart> BuildCostChart(const CostHistory& history, const std::string& title);

// Draws the chart to fill `size` pixels from the painter's origin.
void PaintCostChart(QChart& chart, QPainter& painter, PixelSize size);

// Writes the chart into `file`, a PNG or an SVG by its target's extension (in any case), and
// puts it in place: a failed write leaves no part of a file and an existing file as it was.
// Returns why the file could not be written, or "" when it was.
std::string SaveCostChart(const CostHistory& history, const std::string& title,
                          PixelSize size, OutputFile& file);
// The same into a file opened at `path` for the purpose.
std::string SaveCostChart(const CostHistory& history, const std::string& title,
                          PixelSize size, const std::string& path);
