#pragma once

#include <bit>
#include <cstdint>

#include "swarm/Random.h"
#include "swarm/Swarm.h"

// The generator's sequence computed here, apart from swarm/Random.cpp, so that the tests
// can say how many draws an operation took and make the next draw any value they need.

inline std::uint32_t StateAfterDraws(std::uint32_t state, std::uint64_t draws)
{
    for (std::uint64_t n = 0; n < draws; ++n)
        state = state * 214013u + 2531011u;
    return state;
}

// A state from which the next draw is `draw` (0 to 32767).
inline std::uint32_t StateBeforeDraw(int draw)
{
    // Invert the multiplier modulo 2^32 by Newton's iteration (it is odd, so it has an inverse).
    std::uint32_t inverse = 214013u;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 214013u * inverse;
    const std::uint32_t next = static_cast<std::uint32_t>(draw) << 16;
    return (next - 2531011u) * inverse;
}

inline std::uint32_t Bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

inline std::uint64_t Bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

// The one way to Step's parts from outside the swarm, for the tests that pin down their
// rounding. Each test sets up what Step would have: coordinates of the swarm's dimensions
// and, before a move, the guide.
struct SwarmStepAccess {
    static float DistanceToTarget(const CSwarm& swarm, const Particle& particle,
                                  const FloatVector& target)
    {
        return swarm.DistanceToTarget(particle, target);
    }
    static void EvaluateParticle(const CSwarm& swarm, Particle& particle)
    {
        swarm.EvaluateParticle(particle);
    }
    static void MoveParticle(CSwarm& swarm, Particle& particle)
    {
        swarm.MoveParticle(particle);
    }
};
