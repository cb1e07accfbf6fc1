#include "tools/zarvex-swarm/SwarmTraceJson.h"

#include <charconv>
#include <cmath>
#include <limits>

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

// What the library writes as null.
constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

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

void AppendJsonRunLine(const CSwarm& swarm, std::int32_t iterations, bool withMeasures,
                       std::string& lines)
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
    const SwarmRules& rules = swarm.Rules();
    if (withMeasures || rules != SwarmRules()) {
        run["seed"] = swarm.Seed();
        // The rules as given, doubles each: the library writes the shortest text that gives
        // the double back.
        if (rules.inertia != SwarmRules::kDefaultInertia)
            run["inertia"] = rules.inertia;
        if (rules.cognitive != SwarmRules::kDefaultCognitive)
            run["cognitive"] = rules.cognitive;
        if (rules.social != SwarmRules::kDefaultSocial)
            run["social"] = rules.social;
        if (rules.maxSpeed)
            run["maxSpeed"] = *rules.maxSpeed;
    }
    run["targetList"] = std::move(targets);
    AppendLine(run, lines);
}

struct JsonStepWriter::Line {
    bool withParticles;
    bool withMeasures;
    TraceJson json;
    // Where each number goes, in the order Append gives them: the Step's five, then five for
    // each particle. The object does not change shape while they are in use.
    std::vector<TraceJson*> numbers;
    std::size_t particles = 0;

    void Build(std::size_t count)
    {
        json = TraceJson::object();
        numbers.clear();
        for (const char* key : {"iteration", "guide", "guideCost", "meanCost", "bestCost"})
            json[key] = nullptr;
        if (withMeasures) {
            json["diversity"] = nullptr;
            json["speed"] = nullptr;
        }
        if (withParticles) {
            TraceJson particle = TraceJson::object();
            for (const char* key : {"x", "y", "z", "fitness", "bestFitness"})
                particle[key] = nullptr;
            json["particles"] = TraceJson::array_t(count, particle);
        }
        for (const char* key : {"iteration", "guide", "guideCost", "meanCost", "bestCost"})
            numbers.push_back(&json[key]);
        if (withMeasures) {
            numbers.push_back(&json["diversity"]);
            numbers.push_back(&json["speed"]);
        }
        if (withParticles) {
            for (TraceJson& particle : json["particles"]) {
                for (auto& [key, value] : particle.items())
                    numbers.push_back(&value);
            }
        }
        particles = count;
    }
};

JsonStepWriter::JsonStepWriter(bool withParticles, bool withMeasures)
    : m_line(std::make_unique<Line>(Line{withParticles, withMeasures, TraceJson(), {}}))
{
}

JsonStepWriter::~JsonStepWriter() = default;

void JsonStepWriter::Append(const CSwarm& swarm, const StepCosts& costs,
                            const SwarmMeasures* measures, std::string& lines)
{
    Line& line = *m_line;
    if (line.json.is_null() || (line.withParticles && line.particles != swarm.m_particles.size()))
        line.Build(swarm.m_particles.size());

    TraceJson** number = line.numbers.data();
    **number++ = costs.iteration;
    **number++ = costs.guide;
    **number++ = JsonNumber(costs.guideCost);
    **number++ = JsonNumber(costs.meanCost);
    **number++ = JsonNumber(costs.bestCost);
    if (line.withMeasures) {
        const SwarmMeasures measured = measures ? *measures : swarm.Measures();
        **number++ = JsonNumber(measured.diversity);
        **number++ = JsonNumber(measured.speed);
    }
    if (line.withParticles) {
        for (const Particle& p : swarm.m_particles) {
            // The trace shows three coordinates, the ones the view draws.
            for (std::size_t d = 0; d < 3; ++d)
                **number++ = d < p.position.size() ? JsonNumber(p.position[d]) : kNoNumber;
            **number++ = JsonNumber(p.fitness);
            **number++ = JsonNumber(p.bestFitness);
        }
    }
    AppendLine(line.json, lines);
}
