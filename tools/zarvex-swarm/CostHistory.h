#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct StepCosts;

// The costs a chart of a run draws: the guide's cost and the best cost per iteration, without
// what is no cost (infinity, and the largest float, which marks a personal best not measured
// yet). A long run is kept as at most kMostRuns runs of consecutive Steps, each by its lowest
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

    // `iterations` is the length of the run, Steps 1 to `iterations`.
    explicit CostHistory(std::int32_t iterations);

    void Add(const StepCosts& step);

    std::int32_t Iterations() const { return m_iterations; }
    std::vector<Point> GuideCosts() const { return m_guide.Points(); }
    std::vector<Point> BestCosts() const { return m_best.Points(); }

private:
    class Series {
    public:
        void Add(std::int32_t iteration, float cost, bool newRun);
        std::vector<Point> Points() const;

    private:
        void AppendRun(std::vector<Point>& points) const;
        std::vector<Point> m_closed;
        std::optional<Point> m_lowest, m_highest;  // of the open run
    };

    std::int32_t m_iterations;
    std::int32_t m_runLength;
    std::int64_t m_run = -1;
    Series m_guide, m_best;
};
