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

// Names of the lines, as the legend shows them.
inline constexpr const char* kGuideCostName = "Guide's cost";
inline constexpr const char* kBestCostName = "Best cost so far";
inline constexpr const char* kDiversityName = "Diversity";

// The title names the diversity where the picture shows it.
std::string CostChartTitle(const SwarmShape& shape, std::int32_t iterations,
                           bool withDiversity = false);

// The guide's cost and the best cost per iteration, as the history keeps them; the cost axis
// is logarithmic when the costs span more than two decades.
std::unique_ptr<QChart> BuildCostChart(const CostHistory& history, const std::string& title);

// Draws the chart to fill `size` pixels from the painter's origin.
void PaintCostChart(QChart& chart, QPainter& painter, PixelSize size);

// The picture of a run: the cost chart, and beneath it, when the history keeps the swarm's
// diversity, a panel of the diversity over the same iterations. The panel holds what the two
// share: the iterations' labels and the legend of every line; its scale is logarithmic by the
// costs' rule.
struct CostFigure {
    std::unique_ptr<QChart> costs;
    std::unique_ptr<QChart> diversity;  // null without the diversity
};
CostFigure BuildCostFigure(const CostHistory& history, const std::string& title);

// Draws the figure to fill `size` pixels from the painter's origin: the cost chart alone as
// PaintCostChart draws it, or the two panels one above the other, their plot areas of the
// same width in the same place across.
void PaintCostFigure(CostFigure& figure, QPainter& painter, PixelSize size);

// Writes the figure into `file`, a PNG or an SVG by its target's extension (in any case), and
// puts it in place: a failed write leaves no part of a file and an existing file as it was.
// Returns why the file could not be written, or "" when it was.
std::string SaveCostChart(const CostHistory& history, const std::string& title,
                          PixelSize size, OutputFile& file);
// The same into a file opened at `path` for the purpose.
std::string SaveCostChart(const CostHistory& history, const std::string& title,
                          PixelSize size, const std::string& path);
