// The cost chart, drawn with Qt Charts on Qt's offscreen platform.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include <QAbstractAxis>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QValueAxis>

#include "swarm/Swarm.h"
#include "tests/swarm/SwarmTestSupport.h"
#include "tools/zarvex-swarm/CostChart.h"
#include "tools/zarvex-swarm/SwarmTrace.h"

namespace {

const float kInf = std::numeric_limits<float>::infinity();

// Gives the chart tests one QApplication for the whole process, ready-made histories, and helpers
// that paint a figure and find a line in a chart.
class CostChartTest : public ::testing::Test {
protected:
    // Qt starts with the first test that runs, so that listing the tests needs no Qt.
    static void SetUpTestSuite()
    {
        // Qt allows one application object per process, and this set-up runs again when the tests
        // are repeated in the same process, so an existing one is kept.
        if (QApplication::instance())
            return;
        // Qt picks its platform while QApplication is constructed, so this must come first;
        // offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps referring to argc and argv for as long as it lives, so they are
        // static rather than locals that end with this call.
        static int argc = 1;
        static char name[] = "tools_chart_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // lives as long as the process
    }

    // The trace text written to the stream is dropped; the run is made for the costs that
    // WriteSwarmTrace adds to the history on the way.
    static CostHistory DefaultRun()
    {
        CSwarm swarm;
        swarm.Reset();
        std::ostringstream out;
        CostHistory history(10);
        EXPECT_TRUE(WriteSwarmTrace(swarm, {10, TraceFormat::Summary}, out, &history));
        return history;
    }

    // Steps whose guide's cost and best cost are given, from iteration 1.
    static CostHistory Steps(const std::vector<std::pair<float, float>>& costs)
    {
        CostHistory history(static_cast<std::int32_t>(costs.size()));
        std::int32_t iteration = 0;
        for (const auto& [guide, best] : costs) {
            StepCosts step;
            step.iteration = ++iteration;
            step.guideCost = guide;
            step.bestCost = best;
            history.Add(step);
        }
        return history;
    }

    // The default run's history with its diversity.
    static CostHistory DefaultRunWithDiversity()
    {
        CSwarm swarm;
        swarm.Reset();
        std::ostringstream out;
        // The diversity is asked for twice: the history is made with true, and the trace settings
        // turn the measures on. The number of iterations stays at the default of TraceSettings,
        // and the test that uses this history expects that to give 10 entries.
        CostHistory history(10, true);
        TraceSettings settings;
        settings.format = TraceFormat::Summary;
        settings.withMeasures = true;
        EXPECT_TRUE(WriteSwarmTrace(swarm, settings, out, &history));
        return history;
    }

    // Painting also puts the figure's charts in their places, so a caller that wants their plot
    // areas must read them after this call. The white fill is needed because a new QImage holds
    // undefined pixels, which would spoil a comparison of two pictures.
    static QImage Painted(CostFigure& figure, PixelSize size)
    {
        QImage image(size.width, size.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintCostFigure(figure, painter, size);
        return image;
    }

    // Gives the first series of that name, or null when there is none or when it is not a line
    // series. The chart keeps ownership, so the pointer must not outlive it.
    static QLineSeries* Series(QChart& chart, const char* name)
    {
        for (QAbstractSeries* series : chart.series()) {
            if (series->name() == name)
                return qobject_cast<QLineSeries*>(series);
        }
        return nullptr;
    }

    // The fixture is made anew for each test, so each has an empty folder of its own, which is
    // removed with its files when the test ends.
    QTemporaryDir m_folder;
};

// The mean row of the pixels near `colour` in each column of `area`, for the columns that
// have any.
std::vector<double> LineRows(const QImage& image, const QRect& area, const QColor& colour)
{
    std::vector<double> rows;
    // QRect's right and bottom are the last column and row inside the rectangle, hence <= in both
    // loops.
    for (int x = area.left(); x <= area.right(); ++x) {
        double sum = 0.0;
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            // Near means that the differences of red, green and blue add up to less than 40: three
            // differences of 10 still match, while 20, 10 and 10 do not. This takes in pixels that
            // smoothing has changed a little.
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) < 40) {
                sum += y;
                ++count;
            }
        }
        // Columns without a match are skipped, so the size of the result tells how many columns
        // the line covers, but an index into it is not a column number.
        if (count > 0)
            rows.push_back(sum / count);
    }
    return rows;
}

// The range must not be empty: the division would be 0 by 0 and give a NaN.
double Mean(std::vector<double>::const_iterator first, std::vector<double>::const_iterator last)
{
    double sum = 0.0;
    for (auto it = first; it != last; ++it)
        sum += *it;
    return sum / static_cast<double>(last - first);
}

// Reads the saved picture back and looks for the falling line in its pixels, so that the whole way
// from the history to the file is tested.
TEST_F(CostChartTest, TheDefaultRunsBestCostFallsFromLeftToRightInTheSavedPng)
{
    const CostHistory history = DefaultRun();
    ASSERT_EQ(history.BestCosts().size(), 10u);
    const PixelSize size{640, 400};
    const std::string title = CostChartTitle(SwarmShape{}, 10);
    // The capitals check that the format is chosen whatever the case of the extension. The load
    // below names PNG outright, so a file in another format would fail there.
    const QString path = m_folder.filePath("cost.PNG");
    ASSERT_EQ(SaveCostChart(history, title, size, path.toStdString()), "");

    QImage saved;
    ASSERT_TRUE(saved.load(path, "PNG"));
    EXPECT_EQ(saved.size(), QSize(640, 400));

    // The same chart drawn here shows where its plot area is; the file holds the same picture.
    const std::unique_ptr<QChart> chart = BuildCostChart(history, title);
    QImage drawn(640, 400, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        PaintCostChart(*chart, painter, size);
    }
    // A loaded PNG may come in another pixel format, and QImage's comparison takes pictures of
    // different formats as different, so the loaded one is converted first.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), drawn);
    const QRect plot = chart->plotArea().toAlignedRect();
    // The plot area must take more than half of the picture each way, 320 of 640 and 200 of 400,
    // so that titles, labels and legend do not crowd it out.
    ASSERT_GT(plot.width(), 320);
    ASSERT_GT(plot.height(), 200);

    QLineSeries* best = Series(*chart, kBestCostName);
    ASSERT_NE(best, nullptr);
    const std::vector<double> rows = LineRows(saved, plot, best->pen().color());
    // The line must show in more than nine tenths of the columns. Otherwise the first and last
    // rows found could lie far from the ends of the run.
    ASSERT_GT(rows.size(), static_cast<std::size_t>(plot.width()) * 9 / 10);
    // The plot is at least 321 wide here, so at least 289 columns were found and each mean is
    // taken over 28 or more.
    const std::size_t tenth = rows.size() / 10;
    const double left = Mean(rows.begin(), rows.begin() + tenth);
    const double right = Mean(rows.end() - tenth, rows.end());
    // Rows count downwards: a falling cost runs down the picture.
    EXPECT_GT(right - left, plot.height() / 3.0) << left << " " << right;

    QLineSeries* guide = Series(*chart, kGuideCostName);
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(LineRows(saved, plot, guide->pen().color()).empty());
}

// Also checks which costs become points, and that each of the charts can be painted.
TEST_F(CostChartTest, CostAxisIsLogarithmicBeyondTwoDecades)
{
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> costs;  // guide's cost and best cost per step
        bool logarithmic;
        int guidePoints, bestPoints;
    };
    // A span of 100 to 1 is two decades exactly and stays linear, while 150 to 1 is about 2.18
    // decades and turns logarithmic. Infinite costs, and a best cost still at kFloatMax, count
    // neither for the span nor as points: the fourth case keeps one guide point of two but both
    // best points.
    const Case cases[] = {
        {"within a decade", {{1.5f, 1.5f}, {1.2f, 1.2f}, {1.1f, 1.0f}}, false, 3, 3},
        {"two decades exactly", {{100.0f, 100.0f}, {3.0f, 1.0f}}, false, 2, 2},
        {"more than two decades", {{150.0f, 150.0f}, {3.0f, 1.0f}}, true, 2, 2},
        {"an infinite cost does not make the span", {{kInf, 5.0f}, {4.0f, 4.0f}}, false, 1, 2},
        {"a best cost not measured yet neither", {{kInf, kFloatMax}, {3.0f, 3.0f}}, false, 1, 1},
        {"nothing measured", {{kInf, kFloatMax}, {kInf, kFloatMax}}, false, 0, 0},
        {"one step", {{1.25f, 1.25f}}, false, 1, 1},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QChart> chart = BuildCostChart(Steps(c.costs), "title");
        const QList<QAbstractAxis*> axes = chart->axes(Qt::Vertical);
        // Both lines share a single cost axis, so its type holds for both.
        ASSERT_EQ(axes.size(), 1) << c.what;
        EXPECT_EQ(axes.front()->type() == QAbstractAxis::AxisTypeLogValue, c.logarithmic) << c.what;
        EXPECT_EQ(Series(*chart, kGuideCostName)->count(), c.guidePoints) << c.what;
        EXPECT_EQ(Series(*chart, kBestCostName)->count(), c.bestPoints) << c.what;
        // The cast gives null for a linear axis, so the checks on decades run just for the
        // logarithmic case.
        if (auto* log = qobject_cast<QLogValueAxis*>(axes.front())) {
            // Whole decades that hold every point.
            for (const auto& [guide, best] : c.costs) {
                for (const float cost : {guide, best}) {
                    if (std::isfinite(cost)) {
                        EXPECT_LE(log->min(), cost) << c.what;
                        EXPECT_GE(log->max(), cost) << c.what;
                    }
                }
            }
            // The logarithm of a power of ten is whole: 1000 gives 3, while 150 would give about
            // 2.18 and fail.
            EXPECT_EQ(std::log10(log->min()), std::round(std::log10(log->min()))) << c.what;
            EXPECT_EQ(std::log10(log->max()), std::round(std::log10(log->max()))) << c.what;
        }
        // Every case can be drawn.
        QImage image(200, 150, QImage::Format_RGB32);
        QPainter painter(&image);
        PaintCostChart(*chart, painter, {200, 150});
    }
}

TEST_F(CostChartTest, WithoutTheDiversityTheFigureIsTheCostChartAlone)
{
    const CostHistory history = DefaultRun();
    CostFigure figure = BuildCostFigure(history, "title");
    EXPECT_EQ(figure.diversity, nullptr);
    const std::unique_ptr<QChart> chart = BuildCostChart(history, "title");
    QImage alone(640, 400, QImage::Format_RGB32);
    alone.fill(Qt::white);
    {
        QPainter painter(&alone);
        PaintCostChart(*chart, painter, {640, 400});
    }
    // Compared pixel by pixel, so a figure without the diversity may leave no gap where the panel
    // would be.
    EXPECT_EQ(Painted(figure, {640, 400}), alone);
}

// Goes from the panel's points, legend and axes to the places of both plot areas at several sizes,
// and ends with a history that has nothing to plot.
TEST_F(CostChartTest, TheDiversityIsAPanelBeneathTheCostsOnTheSameIterations)
{
    const CostHistory history = DefaultRunWithDiversity();
    ASSERT_EQ(history.Diversities().size(), 10u);
    CostFigure figure = BuildCostFigure(history, CostChartTitle(SwarmShape{}, 10, true));
    ASSERT_NE(figure.diversity, nullptr);
    QChart& costs = *figure.costs;
    QChart& panel = *figure.diversity;
    // Searching backwards from position 0 can match just at the start, so this asks whether the
    // title begins with these words.
    EXPECT_EQ(costs.title().toStdString().rfind("History of the swarm: 200 particles", 0), 0u);

    QLineSeries* diversity = Series(panel, kDiversityName);
    ASSERT_NE(diversity, nullptr);
    ASSERT_EQ(diversity->count(), 10);
    for (int i = 0; i < 10; ++i) {
        // The history keeps a diversity in the same kind of entry as a cost, so its value is read
        // from the field named cost.
        EXPECT_EQ(diversity->at(i).x(), history.Diversities()[static_cast<std::size_t>(i)].iteration);
        EXPECT_EQ(diversity->at(i).y(), history.Diversities()[static_cast<std::size_t>(i)].cost);
    }
    // One legend, beneath it all, for every line; the iterations labelled once, beneath too.
    EXPECT_FALSE(costs.legend()->isVisible());
    EXPECT_TRUE(panel.legend()->isVisible());
    QStringList names;
    // The panel also carries series named after the two cost lines; that is how its one legend can
    // name all three.
    for (QAbstractSeries* series : panel.series())
        names.append(series->name());
    EXPECT_EQ(names, (QStringList{kGuideCostName, kBestCostName, kDiversityName}));
    auto* costIterations = qobject_cast<QValueAxis*>(costs.axes(Qt::Horizontal).front());
    auto* panelIterations = qobject_cast<QValueAxis*>(panel.axes(Qt::Horizontal).front());
    ASSERT_NE(costIterations, nullptr);
    ASSERT_NE(panelIterations, nullptr);
    EXPECT_FALSE(costIterations->labelsVisible());
    EXPECT_TRUE(panelIterations->labelsVisible());
    // Equal ranges are half of what makes an iteration fall in the same column in both parts; the
    // other half, equal left and right edges, is checked below for each picture.
    EXPECT_EQ(costIterations->min(), panelIterations->min());
    EXPECT_EQ(costIterations->max(), panelIterations->max());

    // The default run, and a diversity whose scale's labels are far wider than the costs'.
    CostHistory wide(10, true);
    for (std::int32_t i = 1; i <= 10; ++i) {
        StepCosts step;
        step.iteration = i;
        // The costs fall evenly from 1.9 to 1.0, while the diversity below falls from 100 at the
        // first step to 0.0000001 at the tenth.
        step.guideCost = step.bestCost = 2.0f - 0.1f * static_cast<float>(i);
        const SwarmMeasures measures{std::pow(10.0f, 3.0f - static_cast<float>(i)), 0.0f};
        wide.Add(step, &measures);
    }
    CostFigure wideFigure = BuildCostFigure(wide, "title");
    struct Case {
        const char* what;
        CostFigure& figure;
        PixelSize size;
    };
    // The first three cases paint one figure again and again, at a middle, a smaller and a larger
    // size, so the layout has to follow each new size and not stay as it was first set.
    const Case cases[] = {{"the default run", figure, {800, 500}},
                          {"the default run, smaller", figure, {640, 400}},
                          {"the default run, larger", figure, {1200, 900}},
                          {"wider labels beneath", wideFigure, {800, 500}}};
    for (const Case& c : cases) {
        // These names hide the outer ones, which belong to the default run; from here on they mean
        // the charts of the case at hand.
        QChart& costs = *c.figure.costs;
        QChart& panel = *c.figure.diversity;
        QLineSeries* diversity = Series(panel, kDiversityName);
        const PixelSize sizeDrawn = c.size;
        const QImage image = Painted(c.figure, sizeDrawn);
        // The charts stand where the picture put them.
        const QRectF upper = costs.mapRectToScene(costs.plotArea());
        // A plot area is given in its own chart's coordinates, so both are mapped to the scene
        // before they are compared.
        const QRectF lower = panel.mapRectToScene(panel.plotArea());
        // The same iterations fall in the same columns, and the costs have the larger part.
        EXPECT_NEAR(upper.left(), lower.left(), 0.5) << c.what;
        EXPECT_NEAR(upper.right(), lower.right(), 0.5) << c.what;
        EXPECT_LT(upper.bottom(), lower.top()) << c.what;
        EXPECT_GT(upper.height(), lower.height()) << c.what;
        // The panel must stay readable: in a picture 500 high its plot area has to be more than
        // about 83 high.
        EXPECT_GT(lower.height(), sizeDrawn.height / 6.0) << c.what;
        EXPECT_LT(lower.bottom(), sizeDrawn.height) << c.what;
        // The green line is drawn in the panel and nowhere above it.
        const QColor green = diversity->pen().color();
        EXPECT_GT(LineRows(image, lower.toAlignedRect(), green).size(),
                  static_cast<std::size_t>(lower.width()) * 9 / 10)
            << c.what;
        // Stops two rows short of the panel's plot area, because the thickness of a line that
        // touches its top edge can spill over it.
        const QRect above(0, 0, sizeDrawn.width, static_cast<int>(lower.top()) - 2);
        EXPECT_TRUE(LineRows(image, above, green).empty()) << c.what;
    }
    // Nothing to draw in either part, or a picture too small for them, is no failure.
    CostHistory nothing(3, true);
    // A NaN and an infinity stand for measures that cannot be plotted; with the infinite guide
    // cost and the best cost at kFloatMax, none of the lines gets a point.
    const SwarmMeasures unmeasured{std::nanf(""), kInf};
    for (std::int32_t i = 1; i <= 3; ++i) {
        StepCosts step;
        step.iteration = i;
        step.guideCost = kInf;
        step.bestCost = kFloatMax;
        nothing.Add(step, &unmeasured);
    }
    CostFigure empty = BuildCostFigure(nothing, "title");
    ASSERT_NE(empty.diversity, nullptr);
    // The series itself must still be there, with no points in it.
    EXPECT_EQ(Series(*empty.diversity, kDiversityName)->count(), 0);
    // The pictures are not looked at; it is enough that painting returns, even at one pixel, where
    // margins and labels have no room.
    for (const PixelSize size : {PixelSize{200, 150}, PixelSize{1, 1}})
        Painted(empty, size);
}

TEST_F(CostChartTest, SavesAnSvgOfTheAskedSizeWhateverTheCaseOfItsExtension)
{
    const QString path = m_folder.filePath("cost.Svg");
    ASSERT_EQ(SaveCostChart(DefaultRun(), "title", {720, 360}, path.toStdString()), "");
    QSvgRenderer svg(path);
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.defaultSize(), QSize(720, 360));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The text is searched as well because the attributes must be bare numbers: the closing quote
    // straight after 720 rules out a unit such as mm.
    EXPECT_TRUE(file.readAll().contains(R"(<svg width="720" height="360")"));
}

}  // namespace
