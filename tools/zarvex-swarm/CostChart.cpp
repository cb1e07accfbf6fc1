#include "tools/zarvex-swarm/CostChart.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <QBuffer>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QValueAxis>

#include "base/OutputPath.h"

namespace {

// The best cost is the line the reader follows, so it is drawn last, on top; the guide's cost
// often lies right under it, and its points and dashes keep it visible there.
const QColor kBestCostColor(0x1f, 0x5f, 0xbf);
const QColor kGuideCostColor(0xe0, 0x6c, 0x00);
// A green that neither the blue nor the orange is taken for, in any common colour blindness.
const QColor kDiversityColor(0x00, 0x9e, 0x73);

// Of the height the two panels' plot areas share, the costs' part: the costs come first.
constexpr double kCostsShare = 0.55;
// Between the panels, in pixels.
constexpr double kPanelGap = 16.0;

std::string ShortestText(float value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general);
    return std::string(text, result.ptr);
}

// A step of 1, 2 or 5 times a power of ten that cuts `span` into at most `parts` pieces.
double NiceStep(double span, int parts)
{
    const double rough = span / parts;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough)
            return factor * power;
    }
    return 10.0 * power;
}

QValueAxis* IterationAxis(std::int32_t iterations)
{
    auto* axis = new QValueAxis;
    axis->setTitleText("Iteration");
    axis->setLabelFormat("%d");
    // Half an iteration either side keeps the first and last points off the axes.
    const double last = std::max(1, iterations);
    axis->setRange(0.5, last + 0.5);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0.0);
    axis->setTickInterval(std::max(1.0, NiceStep(last, 10)));
    return axis;
}

// A scale for values from `lowest` to `highest`: logarithmic over whole decades when they are
// above 0 and span more than two decades, else linear over nice numbers.
QAbstractAxis* ValueScale(double lowest, double highest, const char* linearTitle,
                          const char* logTitle)
{
    if (!(lowest <= highest)) {
        // Nothing finite to show: an empty scale rather than none.
        lowest = 0.0;
        highest = 1.0;
    }
    if (lowest > 0.0 && highest > 100.0 * lowest) {
        auto* axis = new QLogValueAxis;
        axis->setTitleText(logTitle);
        axis->setBase(10.0);
        axis->setLabelFormat("%g");
        axis->setMinorTickCount(8);
        axis->setMinorGridLineVisible(false);
        axis->setRange(std::pow(10.0, std::floor(std::log10(lowest))),
                       std::pow(10.0, std::ceil(std::log10(highest))));
        return axis;
    }
    auto* axis = new QValueAxis;
    axis->setTitleText(linearTitle);
    if (highest == lowest) {
        const double margin = lowest == 0.0 ? 1.0 : std::abs(lowest) * 0.05;
        lowest -= margin;
        highest += margin;
    }
    axis->setRange(lowest, highest);
    axis->applyNiceNumbers();
    axis->setLabelFormat("%.4g");
    return axis;
}

QAbstractAxis* CostAxis(double lowest, double highest)
{
    return ValueScale(lowest, highest, "Cost (lower is better)", "Cost (log scale; lower is better)");
}

QLineSeries* CostSeries(const char* name, const QColor& color, qreal width, Qt::PenStyle style)
{
    auto* series = new QLineSeries;
    series->setName(name);
    QPen pen(color, width, style);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    series->setPen(pen);
    return series;
}

// A line with nothing to draw that shows `line` in a legend.
QLineSeries* LegendEntry(const QLineSeries& line)
{
    auto* entry = new QLineSeries;
    entry->setName(line.name());
    entry->setPen(line.pen());
    entry->setPointsVisible(line.pointsVisible());
    entry->setMarkerSize(line.markerSize());
    return entry;
}

// The panel beneath `costs`: the diversity per iteration on the costs' iterations, which it
// labels in their place, and the legend of the costs' lines and its own.
std::unique_ptr<QChart> BuildDiversityPanel(const CostHistory& history, QChart& costs)
{
    auto panel = std::make_unique<QChart>();
    panel->setBackgroundRoundness(0);
    panel->legend()->setAlignment(Qt::AlignBottom);
    panel->legend()->setFont(costs.legend()->font());
    costs.legend()->hide();

    std::vector<QLineSeries*> lines;
    for (QAbstractSeries* series : costs.series()) {
        if (auto* line = qobject_cast<QLineSeries*>(series))
            lines.push_back(LegendEntry(*line));
    }
    QLineSeries* diversity = CostSeries(kDiversityName, kDiversityColor, 2.5, Qt::SolidLine);
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    QList<QPointF> points;
    for (const CostHistory::Point& point : history.Diversities()) {
        points.append(QPointF(point.iteration, point.cost));
        lowest = std::min(lowest, static_cast<double>(point.cost));
        highest = std::max(highest, static_cast<double>(point.cost));
    }
    diversity->replace(points);
    lines.push_back(diversity);

    QValueAxis* iterations = IterationAxis(history.Iterations());
    QAbstractAxis* scale = ValueScale(lowest, highest, "Diversity", "Diversity (log)");
    panel->addAxis(iterations, Qt::AlignBottom);
    panel->addAxis(scale, Qt::AlignLeft);
    for (QLineSeries* line : lines) {
        panel->addSeries(line);
        line->attachAxis(iterations);
        line->attachAxis(scale);
    }
    // The cost chart keeps its grid and ticks on the same iterations, and leaves their
    // labels to the panel.
    for (QAbstractAxis* axis : costs.axes(Qt::Horizontal)) {
        axis->setLabelsVisible(false);
        axis->setTitleVisible(false);
    }
    return panel;
}

// Lays the two charts out one above the other in `area`: the panel's plot area
// (1 - kCostsShare) of the height the two plot areas share, both plot areas of one width in
// one place across. Each chart keeps the room its own title, labels and legend take, which
// shows only once it is laid out, and which its labels' widths change as the heights do; a few
// rounds settle it.
void StackCharts(QChart& costs, QChart& panel, const QRectF& area)
{
    // From the margins a chart starts with, so that a figure drawn again is drawn the same.
    const QMarginsF margins = QChart().margins();
    // Added to each chart's margins to line the areas up. Between the plot areas a gap
    // stands for the margins the two charts would each keep there, and for the room of the
    // iteration labels the cost chart does not show.
    QMarginsF costsExtra, panelExtra;
    panelExtra.setTop(kPanelGap / 2 - margins.top());
    double split = std::round(area.height() * kCostsShare);  // the cost chart's height
    for (int round = 0; round < 4; ++round) {
        costs.setMargins((margins + costsExtra).toMargins());
        panel.setMargins((margins + panelExtra).toMargins());
        const double splitY = area.top() + split;
        costs.setGeometry(QRectF(area.left(), area.top(), area.width(), split));
        panel.setGeometry(QRectF(area.left(), splitY, area.width(), area.height() - split));
        QCoreApplication::sendPostedEvents();
        // Plot areas are given in their charts' own coordinates.
        const QRectF upper = costs.mapRectToScene(costs.plotArea());
        const QRectF lower = panel.mapRectToScene(panel.plotArea());
        // Across: the chart whose plot area starts further left, or ends further right,
        // gives it up.
        const double left = upper.left() - lower.left();
        const double right = lower.right() - upper.right();
        if (left > 0)
            panelExtra.setLeft(panelExtra.left() + left);
        else
            costsExtra.setLeft(costsExtra.left() - left);
        if (right > 0)
            panelExtra.setRight(panelExtra.right() + right);
        else
            costsExtra.setRight(costsExtra.right() - right);
        const double under = splitY - upper.bottom() - kPanelGap / 2;
        costsExtra.setBottom(costsExtra.bottom() - under);
        // Down: what is not plot area stays, and the plot areas share the rest.
        const double above = upper.top() - area.top();
        const double between = kPanelGap / 2 + (lower.top() - splitY);
        const double below = area.bottom() - lower.bottom();
        const double heights = std::max(2.0, area.height() - above - between - below);
        const double nextSplit =
            std::clamp(std::round(above + heights * kCostsShare + kPanelGap / 2), 1.0,
                       std::max(1.0, area.height() - 1.0));
        if (std::abs(left) < 0.5 && std::abs(right) < 0.5 && std::abs(under) < 0.5 &&
            nextSplit == split)
            break;
        split = nextSplit;
    }
}

QByteArray PngBytes(CostFigure& figure, PixelSize size)
{
    QImage image(size.width, size.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintCostFigure(figure, painter, size);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? bytes : QByteArray();
}

// The generator gives an SVG's size in millimetres; say it in pixels, as asked. Its own text
// before the size is plain ASCII, so a character's place there is its byte's place.
void SayPixelSize(QByteArray& svg, PixelSize size)
{
    static const QRegularExpression millimetres(R"(<svg width="[^"]*mm" height="[^"]*mm")");
    const QRegularExpressionMatch match = millimetres.match(QString::fromLatin1(svg.left(1024)));
    if (match.hasMatch())
        svg.replace(match.capturedStart(), match.capturedLength(),
                    QStringLiteral(R"(<svg width="%1" height="%2")")
                        .arg(size.width)
                        .arg(size.height)
                        .toLatin1());
}

QByteArray SvgBytes(CostFigure& figure, const std::string& title, PixelSize size)
{
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(size.width, size.height));
    svg.setViewBox(QRect(0, 0, size.width, size.height));
    // At 96 dots per inch the generator's millimetres are the chart's pixels, as CSS counts them.
    svg.setResolution(96);
    svg.setTitle(QString::fromStdString(title));
    svg.setDescription(figure.diversity
                           ? "The guide's cost and the best cost so far, and the swarm's "
                             "diversity, per iteration"
                           : "The guide's cost and the best cost so far, per iteration");
    QPainter painter;
    if (!painter.begin(&svg))
        return {};
    PaintCostFigure(figure, painter, size);
    if (!painter.end())
        return {};
    SayPixelSize(text, size);
    return text;
}

}  // namespace

std::string CostChartTitle(const SwarmShape& shape, std::int32_t iterations, bool withDiversity)
{
    return std::string(withDiversity ? "History of the swarm: " : "Cost history of the swarm: ") +
           std::to_string(shape.particles) + " particles, " +
           std::to_string(shape.targets) + " targets, cube edge " + ShortestText(shape.space) +
           ", " + std::to_string(iterations) + (iterations == 1 ? " iteration" : " iterations");
}

std::unique_ptr<QChart> BuildCostChart(const CostHistory& history, const std::string& title)
{
    auto chart = std::make_unique<QChart>();
    chart->setTitle(QString::fromStdString(title));
    QFont titleFont = chart->titleFont();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignBottom);

    QLineSeries* best = CostSeries(kBestCostName, kBestCostColor, 2.5, Qt::SolidLine);
    QLineSeries* guide = CostSeries(kGuideCostName, kGuideCostColor, 5.0, Qt::DotLine);
    // Points help where there are few; where there are many they would hide the lines.
    guide->setPointsVisible(history.Iterations() <= 30);
    guide->setMarkerSize(6.0);
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    const std::pair<QLineSeries*, std::vector<CostHistory::Point>> lines[] = {
        {guide, history.GuideCosts()}, {best, history.BestCosts()}};
    for (const auto& [series, points] : lines) {
        QList<QPointF> chartPoints;
        chartPoints.reserve(static_cast<qsizetype>(points.size()));
        for (const CostHistory::Point& point : points) {
            chartPoints.append(QPointF(point.iteration, point.cost));
            lowest = std::min(lowest, static_cast<double>(point.cost));
            highest = std::max(highest, static_cast<double>(point.cost));
        }
        series->replace(chartPoints);
    }
    chart->addSeries(guide);
    chart->addSeries(best);

    QValueAxis* iterations = IterationAxis(history.Iterations());
    QAbstractAxis* costs = CostAxis(lowest, highest);
    chart->addAxis(iterations, Qt::AlignBottom);
    chart->addAxis(costs, Qt::AlignLeft);
    for (QLineSeries* series : {guide, best}) {
        series->attachAxis(iterations);
        series->attachAxis(costs);
    }
    return chart;
}

void PaintCostChart(QChart& chart, QPainter& painter, PixelSize size)
{
    const QRectF area(0, 0, size.width, size.height);
    QGraphicsScene scene;
    scene.addItem(&chart);
    chart.setGeometry(area);
    // The chart lays itself out on posted events; let them run before it is drawn.
    QCoreApplication::sendPostedEvents();
    scene.setSceneRect(area);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, area, area);
    scene.removeItem(&chart);
}

CostFigure BuildCostFigure(const CostHistory& history, const std::string& title)
{
    CostFigure figure{BuildCostChart(history, title), nullptr};
    if (history.WithDiversity())
        figure.diversity = BuildDiversityPanel(history, *figure.costs);
    return figure;
}

void PaintCostFigure(CostFigure& figure, QPainter& painter, PixelSize size)
{
    if (!figure.diversity) {
        PaintCostChart(*figure.costs, painter, size);
        return;
    }
    const QRectF area(0, 0, size.width, size.height);
    QGraphicsScene scene;
    scene.addItem(figure.costs.get());
    scene.addItem(figure.diversity.get());
    StackCharts(*figure.costs, *figure.diversity, area);
    scene.setSceneRect(area);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, area, area);
    scene.removeItem(figure.diversity.get());
    scene.removeItem(figure.costs.get());
}

std::string SaveCostChart(const CostHistory& history, const std::string& title,
                          PixelSize size, OutputFile& file)
{
    // Drawn and encoded in memory first, so that the file sees only whole writes and its errors.
    CostFigure figure = BuildCostFigure(history, title);
    const QByteArray bytes = LowerCaseExtension(file.target()) == ".svg"
                                 ? SvgBytes(figure, title, size)
                                 : PngBytes(figure, size);
    std::string error;
    if (bytes.isEmpty()) {
        file.discard();
        return "could not draw the chart for '" + OneLine(file.target()) + "'";
    }
    if (!file.write(bytes.constData(), static_cast<std::size_t>(bytes.size()), error) ||
        !file.commit(error))
        return error;
    return "";
}

std::string SaveCostChart(const CostHistory& history, const std::string& title,
                          PixelSize size, const std::string& path)
{
    OutputFile file;
    std::string error;
    if (!file.open(path, error))
        return error;
    return SaveCostChart(history, title, size, file);
}
