/*
 * Averages over the particles in two passes: the first sums coordinates and move lengths, the
 * second sums distances from the centroid, which must be complete by then.
 */
#include "swarm/SwarmMeasures.h"

#include <cmath>
#include <cstddef>
#include <vector>

SwarmMeasures MeasureSwarm(const SwarmState& state)
{
    const std::vector<Particle>& particles = state.m_particles;
    const double count = static_cast<double>(particles.size());
    // The first particle's size stands for all: no position or previousPosition may be shorter,
    // since the loops index both this far.
    const std::size_t dims = particles.empty() ? 0 : particles.front().position.size();

    std::vector<double> centroid(dims, 0.0);
    double moved = 0.0;
    for (const Particle& p : particles) {
        double squares = 0.0;
        for (std::size_t i = 0; i < dims; ++i) {
            centroid[i] += static_cast<double>(p.position[i]);
            const double d = static_cast<double>(p.position[i]) -
                             static_cast<double>(p.previousPosition[i]);
            squares += d * d;
        }
        moved += std::sqrt(squares);
    }
    for (double& c : centroid)
        c /= count;

    double spread = 0.0;
    for (const Particle& p : particles) {
        double squares = 0.0;
        for (std::size_t i = 0; i < dims; ++i) {
            const double d = static_cast<double>(p.position[i]) - centroid[i];
            squares += d * d;
        }
        spread += std::sqrt(squares);
    }
    // Two particles at 0 and 2 on one axis have centroid 1 and spread 2, so diversity 1. With
    // none, both quotients are 0.0 / 0.0, hence NaN.
    return {static_cast<float>(spread / count), static_cast<float>(moved / count)};
}
