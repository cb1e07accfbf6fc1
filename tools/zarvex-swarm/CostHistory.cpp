/*
 * Thins a run's values to at most two points for each stretch of m_runLength Steps, so that memory
 * stays bounded. Add works out the stretch once and hands the same newRun to each series it feeds,
 * which then moves its open extremes into m_closed; Points adds the ones still open to a copy.
 * Steps must come in order, since a stretch is compared only with the one before.
 */
#include "tools/zarvex-swarm/CostHistory.h"

#include <cmath>

#include "swarm/Particle.h"
#include "swarm/SwarmMeasures.h"
#include "tools/zarvex-swarm/SwarmTrace.h"

namespace {

bool IsCost(float cost) { return std::isfinite(cost) && cost != kFloatMax; }

}  // namespace

CostHistory::CostHistory(std::int32_t iterations, bool withDiversity)
    : m_iterations(iterations),
      m_withDiversity(withDiversity),
      m_runLength(static_cast<std::int32_t>(
          (static_cast<std::int64_t>(iterations) + kMostRuns - 1) / kMostRuns))
{
    // 0 iterations give 0 here, and Add divides by it; 20000 give 28191 / 8192 = 3.
    if (m_runLength < 1)
        m_runLength = 1;
}

void CostHistory::Add(const StepCosts& step, const SwarmMeasures* measures)
{
    const std::int64_t run = (static_cast<std::int64_t>(step.iteration) - 1) / m_runLength;
    const bool newRun = run != m_run;
    m_run = run;
    m_guide.Add(step.iteration, step.guideCost, newRun, IsCost(step.guideCost));
    m_best.Add(step.iteration, step.bestCost, newRun, IsCost(step.bestCost));
    if (m_withDiversity) {
        const float diversity = measures ? measures->diversity : std::nanf("");
        m_diversity.Add(step.iteration, diversity, newRun, std::isfinite(diversity));
    }
}

void CostHistory::Series::Add(std::int32_t iteration, float cost, bool newRun, bool shown)
{
    if (newRun) {
        AppendRun(m_closed);
        m_lowest.reset();
        m_highest.reset();
    }
    if (!shown)
        return;
    // Strict comparisons keep the earliest of equal values, so a flat run yields a single point.
    if (!m_lowest || cost < m_lowest->cost)
        m_lowest = Point{iteration, cost};
    if (!m_highest || cost > m_highest->cost)
        m_highest = Point{iteration, cost};
}

void CostHistory::Series::AppendRun(std::vector<Point>& points) const
{
    // The first shown value sets both extremes, so testing one of them is enough.
    if (!m_lowest)
        return;
    const bool lowestFirst = m_lowest->iteration <= m_highest->iteration;
    points.push_back(lowestFirst ? *m_lowest : *m_highest);
    if (m_lowest->iteration != m_highest->iteration)
        points.push_back(lowestFirst ? *m_highest : *m_lowest);
}

std::vector<CostHistory::Point> CostHistory::Series::Points() const
{
    std::vector<Point> points = m_closed;
    AppendRun(points);
    return points;
}
