#include "swarm/StepCosts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "swarm/Swarm.h"

StepCosts MeasureStepCosts(const CSwarm& swarm)
{
    StepCosts costs;
    costs.iteration = swarm.m_iteration;
    // Moving leaves every fitness as it was measured, so the lowest one still names the
    // particle this Step followed.
    costs.guide = swarm.ChooseGuide();
    costs.guideCost = swarm.m_particles[costs.guide].fitness;
    double sum = 0.0;
    std::size_t finite = 0;
    float best = std::numeric_limits<float>::infinity();
    for (const Particle& p : swarm.m_particles) {
        if (std::isfinite(p.fitness)) {
            sum += p.fitness;
            ++finite;
        }
        // Personal bests only ever fall between Resets, so the lowest of them now is the
        // lowest of the run so far.
        best = std::min(best, p.bestFitness);
    }
    // A cost that is not finite is +inf (a particle off every scale, or nearest to a target of
    // weight 0), so where none is finite every cost is +inf, and so is their mean.
    costs.meanCost = finite > 0 ? static_cast<float>(sum / static_cast<double>(finite))
                                : std::numeric_limits<float>::infinity();
    costs.bestCost = best;
    return costs;
}
