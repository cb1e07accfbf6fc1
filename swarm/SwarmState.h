#pragma once

#include <cstdint>
#include <vector>

#include "swarm/Particle.h"
#include "swarm/Random.h"

// Everything of a swarm that Reset and Step change, as one value: a copy of it, restored into a
// swarm of the same shape, goes on exactly as the swarm it came from, draw for draw. Whoever
// shows or keeps a swarm copies this whole, so that a part added here reaches all of them.
//
// The members keep the names of the original design's swarm, which is made of this state and
// the rules that move it.
struct SwarmState {
    std::vector<Particle> m_particles;
    std::vector<FloatVector> m_targets;  // coordinates, then the weight as the last element
    FloatVector m_globalBest;            // position of the particle the last Step chose
    std::int32_t m_iteration = 0;        // Steps since the last Reset
    RandomGenerator m_random;            // only Reset and Step draw from it
};
