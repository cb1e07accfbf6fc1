#pragma once

#include <cstddef>
#include <cstdint>

class CSwarm;

// How well the swarm did in one Step, as the summary, the JSON lines and the chart show it.
struct StepCosts {
    std::int32_t iteration = 0;
    std::size_t guide = 0;
    float guideCost = 0.0f;  // the guide's fitness in this Step
    float meanCost = 0.0f;   // mean of this Step's finite fitness values; +inf when none is finite
    float bestCost = 0.0f;   // lowest bestFitness of all particles: the best cost so far
};

// The costs of the Step the swarm has just taken; it needs at least one particle.
StepCosts MeasureStepCosts(const CSwarm& swarm);
