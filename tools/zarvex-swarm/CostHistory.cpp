#include "tools/zarvex-swarm/CostHistory.h"

#include <cmath>

#include "swarm/Particle.h"
#include "tools/zarvex-swarm/SwarmTrace.h"

CostHistory::CostHistory(std::int32_t iterations)
    : m_iterations(iterations),
      m_runLength(static_cast<std::int32_t>(
          (static_cast<std::int64_t>(iterations) + kMostRuns - 1) / kMostRuns))
{
    if (m_runLength < 1)
        m_runLength = 1;
}

void CostHistory::Add(const StepCosts& step)
{
    const std::int64_t run = (static_cast<std::int64_t>(step.iteration) - 1) / m_runLength;
    const bool newRun = run != m_run;
    m_run = run;
    m_guide.Add(step.iteration, step.guideCost, newRun);
    m_best.Add(step.iteration, step.bestCost, newRun);
}

void CostHistory::Series::Add(std::int32_t iteration, float cost, bool newRun)
{
    if (newRun) {
        AppendRun(m_closed);
        m_lowest.reset();
        m_highest.reset();
    }
    if (!std::isfinite(cost) || cost == kFloatMax)
        return;
    if (!m_lowest || cost < m_lowest->cost)
        m_lowest = Point{iteration, cost};
    if (!m_highest || cost > m_highest->cost)
        m_highest = Point{iteration, cost};
}

void CostHistory::Series::AppendRun(std::vector<Point>& points) const
{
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
