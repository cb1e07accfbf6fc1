#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CSwarm;
struct StepCosts;

// A float as the JSON lines write it: a number that gives back the exact 32-bit float, read
// either as a float or as a double rounded to a float, mostly with the fewest digits that do;
// null for infinity and NaN, which JSON does not have.
std::string FormatJsonFloat(float value);

// The trace as JSON Lines, written through nlohmann-json, with numbers as FormatJsonFloat
// writes them.
class JsonTraceWriter {
public:
    explicit JsonTraceWriter(bool withParticles);
    ~JsonTraceWriter();
    JsonTraceWriter(const JsonTraceWriter&) = delete;
    JsonTraceWriter& operator=(const JsonTraceWriter&) = delete;

    // The first line: the swarm's size, the run's length and the targets.
    void AppendRunLine(const CSwarm& swarm, std::int32_t iterations, std::string& lines) const;
    // One line for the Step the swarm has just taken.
    void AppendStepLine(const CSwarm& swarm, const StepCosts& costs, std::string& lines);

private:
    struct StepLine;
    bool m_withParticles;
    std::unique_ptr<StepLine> m_step;
};
