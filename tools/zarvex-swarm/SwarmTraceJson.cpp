#include "tools/zarvex-swarm/SwarmTraceJson.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "swarm/Swarm.h"
#include "tools/zarvex-swarm/SwarmTrace.h"

namespace {

// Keys stay in the order they are set.
using TraceJson = nlohmann::ordered_json;

// The double that stands for a float in the JSON: the float's shortest decimal, read as a
// double. The library writes that double with the same few digits, and a reader that parses
// numbers as doubles, as most JSON readers do, and rounds them to 32 bits gets the float back.
// For a very few floats (7.038531e-26 is one) the shortest decimal read as a double rounds to
// a neighbour; those are carried exactly, with more digits. The float widened as it is would
// always be right, but with up to 17 digits for what 9 say.
double JsonNumber(float value)
{
    if (!std::isfinite(value))
        return value;  // the library writes null
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    double shortest = 0.0;
    std::from_chars(text, end, shortest);
    return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

constexpr const char* kAxes[] = {"x", "y", "z"};

void AppendLine(const TraceJson& line, std::string& lines)
{
    lines += line.dump();
    lines += '\n';
}

}  // namespace

std::string FormatJsonFloat(float value)
{
    return TraceJson(JsonNumber(value)).dump();
}

void AppendJsonRunLine(const CSwarm& swarm, std::int32_t iterations, std::string& lines)
{
    TraceJson targets = TraceJson::array();
    for (const FloatVector& t : swarm.m_targets) {
        TraceJson target = TraceJson::object();
        // The trace shows three coordinates, the ones the view draws; the weight comes last.
        for (std::size_t d = 0; d < 3 && d + 1 < t.size(); ++d)
            target[kAxes[d]] = JsonNumber(t[d]);
        target["weight"] = t.empty() ? TraceJson() : TraceJson(JsonNumber(t.back()));
        targets.push_back(std::move(target));
    }
    TraceJson run = TraceJson::object();
    run["particles"] = swarm.m_particleCount;
    run["targets"] = swarm.m_targetCount;
    run["space"] = JsonNumber(swarm.m_spaceSize);
    run["iterations"] = iterations;
    run["targetList"] = std::move(targets);
    AppendLine(run, lines);
}

void AppendJsonStepLine(const CSwarm& swarm, const StepCosts& costs, bool withParticles,
                        std::string& lines)
{
    TraceJson step = TraceJson::object();
    step["iteration"] = costs.iteration;
    step["guide"] = costs.guide;
    step["guideCost"] = JsonNumber(costs.guideCost);
    step["meanCost"] = JsonNumber(costs.meanCost);
    step["bestCost"] = JsonNumber(costs.bestCost);
    if (withParticles) {
        TraceJson particles = TraceJson::array();
        for (const Particle& p : swarm.m_particles) {
            TraceJson particle = TraceJson::object();
            for (std::size_t d = 0; d < 3 && d < p.position.size(); ++d)
                particle[kAxes[d]] = JsonNumber(p.position[d]);
            particle["fitness"] = JsonNumber(p.fitness);
            particle["bestFitness"] = JsonNumber(p.bestFitness);
            particles.push_back(std::move(particle));
        }
        step["particles"] = std::move(particles);
    }
    AppendLine(step, lines);
}
