// The swarm alone, for node: the trace check runs it beside zarvex-swarm and compares every
// number. One swarm at a time, made, reset and stepped as the tools do.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>

#include "swarm/Swarm.h"

namespace {

std::unique_ptr<CSwarm>& TheSwarm()
{
    static std::unique_ptr<CSwarm> swarm;
    return swarm;
}

const Particle& ParticleAt(int i) { return TheSwarm()->m_particles.at(static_cast<std::size_t>(i)); }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void swarm_create(int particles, int targets, float space, std::uint32_t seed)
{
    TheSwarm() = std::make_unique<CSwarm>(particles, CSwarm::kDefaultDimensions, targets, space,
                                          seed);
    TheSwarm()->Reset();
}

EMSCRIPTEN_KEEPALIVE void swarm_step() { TheSwarm()->Step(); }
EMSCRIPTEN_KEEPALIVE int swarm_iteration() { return TheSwarm()->m_iteration; }
EMSCRIPTEN_KEEPALIVE int swarm_guide() { return static_cast<int>(TheSwarm()->ChooseGuide()); }

EMSCRIPTEN_KEEPALIVE float swarm_target(int t, int k)
{
    return TheSwarm()->m_targets.at(static_cast<std::size_t>(t)).at(static_cast<std::size_t>(k));
}
EMSCRIPTEN_KEEPALIVE float swarm_position(int i, int k)
{
    return ParticleAt(i).position.at(static_cast<std::size_t>(k));
}
EMSCRIPTEN_KEEPALIVE float swarm_fitness(int i) { return ParticleAt(i).fitness; }
EMSCRIPTEN_KEEPALIVE float swarm_best_fitness(int i) { return ParticleAt(i).bestFitness; }

}  // extern "C"
