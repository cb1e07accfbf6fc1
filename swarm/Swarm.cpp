#include "swarm/Swarm.h"

#include <cmath>

#include "swarm/Random.h"

// Every conversion to float below is written out where the model stores or names one;
// everything else stays in double. The build compiles this file with contraction off so
// that no multiply-add is fused behind our back.

CSwarm::CSwarm(std::int32_t particleCount, std::int32_t dimensions, std::int32_t targetCount,
               float spaceSize)
    : m_particleCount(particleCount),
      m_dimensions(dimensions),
      m_targetCount(targetCount),
      m_spaceSize(spaceSize)
{
}

void CSwarm::Reset()
{
    const auto dims = static_cast<std::size_t>(m_dimensions);
    const double space = m_spaceSize;

    m_particles.resize(static_cast<std::size_t>(m_particleCount));
    for (Particle& p : m_particles) {
        p.fitness = kFloatMax;
        p.bestFitness = kFloatMax;
        // Resizing keeps what bestPosition held: a second Reset leaves the old personal
        // bests' coordinates in place, and only bestFitness forgets them.
        p.position.resize(dims);
        p.bestPosition.resize(dims);
        for (std::size_t i = 0; i < dims; ++i)
            p.position[i] = static_cast<float>(UnitRandom() * space);
        p.previousPosition = p.position;
    }

    m_targets.resize(static_cast<std::size_t>(m_targetCount));
    for (FloatVector& target : m_targets) {
        target.clear();
        for (std::size_t i = 0; i < dims; ++i)
            target.push_back(static_cast<float>(UnitRandom() * space));
        target.push_back(static_cast<float>(UnitRandom()));  // the weight is not scaled
    }

    m_iteration = 0;
}

void CSwarm::Step()
{
    if (m_particles.empty() || m_targets.empty())
        return;

    ++m_iteration;
    for (Particle& p : m_particles)
        EvaluateParticle(p);
    m_globalBest = m_particles[ChooseGuide()].position;
    for (Particle& p : m_particles)
        MoveParticle(p);
}

std::size_t CSwarm::ChooseGuide() const
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < m_particles.size(); ++i) {
        if (!(m_particles[best].fitness < m_particles[i].fitness))
            best = i;
    }
    return best;
}

float CSwarm::DistanceToTarget(const Particle& particle, const FloatVector& target) const
{
    double sum = 0.0;
    for (std::int32_t i = 0; i < m_dimensions; ++i) {
        const float d = static_cast<float>(static_cast<double>(particle.position[i]) -
                                           static_cast<double>(target[i]));
        const float square = static_cast<float>(static_cast<double>(d) * d);
        sum += square;
    }
    return static_cast<float>(std::sqrt(sum));
}

void CSwarm::EvaluateParticle(Particle& particle) const
{
    float nearest = kFloatMax;
    double weight = 0.0;
    for (const FloatVector& target : m_targets) {
        const float distance = DistanceToTarget(particle, target);
        if (distance < nearest) {  // an equally near later target does not win
            nearest = distance;
            weight = target.back();
        }
    }

    const double cost = (static_cast<double>(nearest) + 1.0) / (weight * weight);
    particle.fitness = static_cast<float>(cost);
    // The unrounded cost decides: it may beat bestFitness even where its float does not.
    if (cost < static_cast<double>(particle.bestFitness)) {
        particle.bestFitness = static_cast<float>(cost);
        particle.bestPosition = particle.position;
    }
}

void CSwarm::MoveParticle(Particle& particle) const
{
    particle.previousPosition = particle.position;
    FloatVector& x = particle.position;
    const FloatVector& best = particle.bestPosition;
    const FloatVector& guide = m_globalBest;
    for (std::int32_t i = 0; i < m_dimensions; ++i) {
        // The first draw always belongs to the guide's term, the second to the personal best's.
        const float social = static_cast<float>(2.0 * UnitRandom());
        const double u = UnitRandom();
        const double xi = x[i];
        const double cognitive = 2.0 * (u * (static_cast<double>(best[i]) - xi));
        const double toGuide = (static_cast<double>(guide[i]) - xi) * social;
        x[i] = static_cast<float>((cognitive + toGuide) + xi);
    }
}
