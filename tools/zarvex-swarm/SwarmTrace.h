#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/zarvex-swarm/SwarmToolOptions.h"

class CSwarm;
class CostHistory;

// A float as C's "%.9g" prints it, which gives back the exact 32-bit value; infinity is "inf".
// Every NaN is "nan": printf would show the sign bit of a NaN, which carries no meaning.
std::string FormatTraceFloat(float value);

inline constexpr const char* kTraceCsvHeader = "iteration,particle,x,y,z,fitness,bestFitness,guide";

// How well the swarm did in one Step, as the summary, the JSON lines and the chart show it.
struct StepCosts {
    std::int32_t iteration = 0;
    std::size_t guide = 0;
    float guideCost = 0.0f;  // the guide's fitness in this Step
    float meanCost = 0.0f;   // mean of this Step's finite fitness values; NaN when none is finite
    float bestCost = 0.0f;   // lowest bestFitness of all particles: the best cost so far
};

// The costs of the Step the swarm has just taken; it needs at least one particle.
StepCosts MeasureStepCosts(const CSwarm& swarm);

// Steps a swarm that has been reset `settings.iterations` times and writes what each Step did.
// When `history` is given, the costs of every Step are added to it.
// Returns false as soon as the stream fails.
bool WriteSwarmTrace(CSwarm& swarm, const TraceSettings& settings, std::ostream& out,
                     CostHistory* history = nullptr);
