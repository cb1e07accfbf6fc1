#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CSwarm;
struct StepCosts;
struct SwarmMeasures;

// The trace as JSON Lines, written through nlohmann-json.

// A float as the JSON lines write it: a number that gives back the exact 32-bit float, read
// either as a float or as a double rounded to a float, mostly with the fewest digits that do;
// null for infinity and NaN, which JSON does not have.
std::string FormatJsonFloat(float value);

// The first line: the swarm's size, the run's length and the targets; when the swarm moves by
// rules of its own or `withMeasures` is set, also its seed and each rule that is not the
// default, so that the trace says how to make it again.
void AppendJsonRunLine(const CSwarm& swarm, std::int32_t iterations, bool withMeasures,
                       std::string& lines);

// The lines of the Steps. One writer serves a whole run: it builds the object of a line once
// and then only gives it each Step's numbers, since building an object for every particle in
// every Step costs more than writing it.
class JsonStepWriter {
public:
    JsonStepWriter(bool withParticles, bool withMeasures);
    ~JsonStepWriter();
    JsonStepWriter(const JsonStepWriter&) = delete;
    JsonStepWriter& operator=(const JsonStepWriter&) = delete;

    // One line for the Step the swarm has just taken, with every particle when asked, and with
    // its measures when the writer was made withMeasures: `measures` where the caller has
    // them already, or measured here.
    void Append(const CSwarm& swarm, const StepCosts& costs, const SwarmMeasures* measures,
                std::string& lines);

private:
    struct Line;
    std::unique_ptr<Line> m_line;
};
