/*
 * Feeds made-up Steps to a CostHistory and compares the points it hands back: the measured costs
 * of a short run, the extremes of a long one, and diversities when the constructor's flag asks for
 * them. Steps go in by rising iteration, and the lists are read after the last Add. The closing
 * test instead lets WriteSwarmTrace fill the history from a real swarm and holds it to the text
 * printed for the same Steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "swarm/Particle.h"
#include "swarm/Swarm.h"
#include "swarm/SwarmMeasures.h"
#include "tools/zarvex-swarm/CostHistory.h"
#include "tools/zarvex-swarm/SwarmTrace.h"

namespace {

using Point = CostHistory::Point;

StepCosts Step(std::int32_t iteration, float guideCost, float bestCost)
{
    StepCosts step;
    step.iteration = iteration;
    step.guideCost = guideCost;
    step.bestCost = bestCost;
    return step;
}

TEST(CostHistory, KeepsEveryCostOfAShortRunAndNothingThatIsNoCost)
{
    const float inf = std::numeric_limits<float>::infinity();
    CostHistory history(4);
    // Neither an infinite guide cost nor a best cost of kFloatMax is a point, so both lists start
    // at iteration 2, yet the Step still counts towards the 4 iterations.
    history.Add(Step(1, inf, kFloatMax));
    history.Add(Step(2, 7.0f, 7.0f));
    history.Add(Step(3, 9.0f, 7.0f));
    history.Add(Step(4, 2.5f, 2.5f));
    EXPECT_EQ(history.Iterations(), 4);
    EXPECT_EQ(history.GuideCosts(), (std::vector<Point>{{2, 7.0f}, {3, 9.0f}, {4, 2.5f}}));
    EXPECT_EQ(history.BestCosts(), (std::vector<Point>{{2, 7.0f}, {3, 7.0f}, {4, 2.5f}}));
}

TEST(CostHistory, KeepsEachStretchOfALongRunByItsLowestAndHighestCost)
{
    // 200,000 Steps, kept in 8,000 stretches of 25. The best cost falls steadily; the guide's
    // cost follows it but for one spike and one dip, which a chart must still show.
    const std::int32_t steps = 200000;
    CostHistory history(steps);
    for (std::int32_t i = 1; i <= steps; ++i) {
        const float best = 1000.0f / static_cast<float>(i);
        float guide = best;
        // This Step falls in the stretch 123451 to 123475, where the other costs are near 0.008.
        if (i == 123457)
            guide = 5000.0f;
        // Without the dip the lowest cost of the first stretch would be 40, at Step 25.
        if (i == 7)
            guide = 0.5f;
        history.Add(Step(i, guide, best));
    }
    for (const std::vector<Point>& points : {history.GuideCosts(), history.BestCosts()}) {
        // A stretch gives at most two points, its lowest and its highest, and here at least one,
        // hence the two bounds.
        EXPECT_LE(points.size(), 2u * CostHistory::kMostRuns);
        EXPECT_GE(points.size(), 8000u);
        const auto backwards = [](const Point& a, const Point& b) {
            return a.iteration >= b.iteration;
        };
        // The predicate also matches equal iterations, so finding nothing proves that they rise
        // strictly and that no Step is listed twice.
        EXPECT_EQ(std::adjacent_find(points.begin(), points.end(), backwards), points.end());
        EXPECT_EQ(points.front(), (Point{1, 1000.0f}));
        EXPECT_EQ(points.back(), (Point{steps, 1000.0f / steps}));
    }
    const std::vector<Point> guide = history.GuideCosts();
    EXPECT_NE(std::find(guide.begin(), guide.end(), Point{123457, 5000.0f}), guide.end());
    EXPECT_NE(std::find(guide.begin(), guide.end(), Point{7, 0.5f}), guide.end());
}

TEST(CostHistory, KeepsTheFiniteDiversitiesOnlyWhenAsked)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::nanf("");
    const float diversities[] = {0.5f, nan, inf, kFloatMax, 0.0f};
    CostHistory kept(5, true);
    CostHistory costsOnly(5);
    for (std::int32_t i = 1; i <= 5; ++i) {
        const SwarmMeasures measures{diversities[i - 1], 1.0f};
        kept.Add(Step(i, 2.0f, 2.0f), &measures);
        // A history built without the flag is handed the same measures and must ignore them.
        costsOnly.Add(Step(i, 2.0f, 2.0f), &measures);
    }
    EXPECT_TRUE(kept.WithDiversity());
    EXPECT_FALSE(costsOnly.WithDiversity());
    // The largest float marks no cost, but it is a diversity all the same.
    EXPECT_EQ(kept.Diversities(), (std::vector<Point>{{1, 0.5f}, {4, kFloatMax}, {5, 0.0f}}));
    EXPECT_TRUE(costsOnly.Diversities().empty());
    EXPECT_EQ(kept.BestCosts(), costsOnly.BestCosts());
}

TEST(CostHistory, TheTraceGivesItTheDiversityItPrints)
{
    CSwarm swarm(50, CSwarm::kDefaultDimensions, 5, 2.0f, 3, SwarmRules{0.7, 1.5, 1.5, 0.5});
    swarm.Reset();
    std::ostringstream out;
    CostHistory history(6, true);
    TraceSettings settings;
    settings.iterations = 6;
    settings.format = TraceFormat::Summary;
    settings.withMeasures = true;
    ASSERT_TRUE(WriteSwarmTrace(swarm, settings, out, &history));
    std::istringstream lines(out.str());
    std::vector<Point> printed;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::int32_t iteration;
        std::string skipped, diversity;
        // The four skipped fields are the guide and the guide, mean and best costs; the diversity
        // comes sixth, and is there because withMeasures is set.
        fields >> iteration >> skipped >> skipped >> skipped >> skipped >> diversity;
        printed.push_back({iteration, std::stof(diversity)});
    }
    // Points are compared exactly, so the printed decimal must read back as the very same float.
    EXPECT_EQ(history.Diversities(), printed);
}

}  // namespace
