#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "swarm/Particle.h"
#include "swarm/SwarmMeasures.h"
#include "swarm/SwarmRules.h"
#include "swarm/SwarmState.h"

// A particle swarm that searches a cube for a place close to a heavily weighted target.
// It computes in double and stores 32-bit floats; where a value becomes a float is fixed,
// so that every build and every machine produces the same numbers. The state's members
// (m_particles, m_targets, m_globalBest, m_iteration, m_random) are the swarm's own.
class CSwarm : public SwarmState {
public:
    static constexpr std::int32_t kDefaultParticleCount = 200;
    static constexpr std::int32_t kDefaultDimensions = 3;
    static constexpr std::int32_t kDefaultTargetCount = 30;
    static constexpr float kDefaultSpaceSize = 2.0f;
    static constexpr std::uint32_t kDefaultSeed = 1;

    // Draws nothing and makes no particles or targets: that is Reset's job. The swarm's
    // generator starts from `seed`; seed 1 is the program's own sequence. The rules are taken
    // as they are: whoever takes them from a user checks them with SwarmRulesProblem first.
    CSwarm(std::int32_t particleCount = kDefaultParticleCount,
           std::int32_t dimensions = kDefaultDimensions,
           std::int32_t targetCount = kDefaultTargetCount,
           float spaceSize = kDefaultSpaceSize,
           std::uint32_t seed = kDefaultSeed,
           const SwarmRules& rules = SwarmRules());

    // The seed the swarm's generator started from.
    std::uint32_t Seed() const { return m_seed; }
    // How the swarm's particles move.
    const SwarmRules& Rules() const { return m_rules; }

    // Diversity and speed after the last Step (or Reset), computed on each call.
    SwarmMeasures Measures() const { return MeasureSwarm(*this); }

    // A new random start, continuing the swarm's own sequence.
    void Reset();

    // One iteration: score every particle, choose the guide, move every particle.
    // A swarm without particles or targets (one that was never reset) has nothing to score
    // and no guide to follow; Step then leaves it untouched and draws nothing.
    void Step();

    // What Reset and Step have made of the swarm so far, to keep or to show.
    const SwarmState& State() const { return *this; }
    // Puts back a state taken from this swarm or from one of the same shape (or from one that
    // was never reset); the swarm then goes on as the one it came from, if that one had the
    // same rules (the rules are the swarm's, not the state's). Throws std::invalid_argument,
    // the swarm untouched, for a state of another shape.
    void Restore(const SwarmState& state);
    // Whether `state` belongs to a swarm of this one's shape: particle and target counts and
    // coordinates, or the empty state of a swarm never reset.
    bool Fits(const SwarmState& state) const;

    const std::int32_t m_particleCount;
    const std::int32_t m_dimensions;
    const std::int32_t m_targetCount;
    const float m_spaceSize;

    // Index of the particle whose stored fitness is lowest, the last of equals winning.
    // Moving leaves fitness alone, so after a Step this names the guide that Step chose.
    // Needs at least one particle.
    std::size_t ChooseGuide() const;

private:
    // The parts of Step, each computing as Step does: Step scores a particle against all
    // targets at once as EvaluateParticle does, DistanceToTarget is the distance it takes to
    // one target, and MoveParticle is Step's own move. Outside Step they may read past the
    // end: they read m_dimensions coordinates of all they are given, and MoveParticle the
    // guide in m_globalBest, which is empty until the first Step. The tests that pin down
    // their rounding reach them through SwarmStepAccess, which the tests define.
    friend struct SwarmStepAccess;
    float DistanceToTarget(const Particle& particle, const FloatVector& target) const;
    void EvaluateParticle(Particle& particle) const;
    void MoveParticle(Particle& particle);
    // The move with the terms the rules leave out taken out when compiling, so that a swarm
    // with the default rules moves as fast as one that never had any.
    template <bool Inertia, bool Limited>
    void MoveParticleAs(Particle& particle);

    std::uint32_t m_seed;
    SwarmRules m_rules;
};
