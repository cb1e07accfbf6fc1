#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct StepCosts;
struct SwarmMeasures;

// What a chart of a run draws: the guide's cost and the best cost per iteration, without what
// is no cost (infinity, and the largest float, which marks a personal best not measured yet),
// and, when asked, the swarm's diversity per iteration, without what is not finite. A long run is kept as at most kMostRuns runs of consecutive Steps, each by its lowest
// and its highest cost in the order they came: no chart is wider than that in pixels, so the
// picture loses nothing, and a run of any length fits in little memory.
class CostHistory {
public:
    static constexpr std::int32_t kMostRuns = 8192;

    struct Point {
        std::int32_t iteration;
        float cost;
        bool operator==(const Point&) const = default;
    };

    // `iterations` is the length of the run, Steps 1 to `iterations`; `withDiversity` keeps
    // the diversity of each Step too, which Add is then given.
    explicit CostHistory(std::int32_t iterations, bool withDiversity = false);

    void Add(const StepCosts& step, const SwarmMeasures* measures = nullptr);

    std::int32_t Iterations() const { return m_iterations; }
    bool WithDiversity() const { return m_withDiversity; }
    std::vector<Point> GuideCosts() const { return m_guide.Points(); }
    std::vector<Point> BestCosts() const { return m_best.Points(); }
    // Point::cost holds the diversity here.
    std::vector<Point> Diversities() const { return m_diversity.Points(); }

private:
    class Series {
    public:
        // A value that `shown` rejects closes a run all the same, and is not kept.
        void Add(std::int32_t iteration, float cost, bool newRun, bool shown);
        std::vector<Point> Points() const;

    private:
        void AppendRun(std::vector<Point>& points) const;
        std::vector<Point> m_closed;
        std::optional<Point> m_lowest, m_highest;  // of the open run
    };

    std::int32_t m_iterations;
    bool m_withDiversity;
    std::int32_t m_runLength;
    std::int64_t m_run = -1;
    Series m_guide, m_best, m_diversity;
};
