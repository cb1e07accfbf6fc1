// The swarm alone, for node: the trace check runs it beside zarvex-swarm and compares every
// number. One swarm at a time, made by the rules given, checked as the tools check them,
// reset and stepped as the tools do.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "swarm/Swarm.h"
#include "swarm/SwarmRules.h"

namespace {

std::unique_ptr<CSwarm>& TheSwarm()
{
    static std::unique_ptr<CSwarm> swarm;
    return swarm;
}

const Particle& ParticleAt(int i) { return TheSwarm()->m_particles.at(static_cast<std::size_t>(i)); }

}  // namespace

extern "C" {

// 1 when the swarm is made; 0, with the reason on stderr, for rules the tools would refuse.
// `limited` says whether there is a speed limit, `maxSpeed`.
EMSCRIPTEN_KEEPALIVE int swarm_create(int particles, int targets, float space, std::uint32_t seed,
                                      double inertia, double cognitive, double social,
                                      int limited, double maxSpeed)
{
    SwarmRulesInput input;
    input.inertia = inertia;
    input.cognitive = cognitive;
    input.social = social;
    if (limited)
        input.maxSpeed = RealInput(maxSpeed);
    if (auto problem = SwarmRulesProblem(input)) {
        std::fprintf(stderr, "swarm_create: %s\n", problem->c_str());
        return 0;
    }
    TheSwarm() = std::make_unique<CSwarm>(particles, CSwarm::kDefaultDimensions, targets, space,
                                          seed, RulesOf(input));
    TheSwarm()->Reset();
    return 1;
}

EMSCRIPTEN_KEEPALIVE void swarm_step() { TheSwarm()->Step(); }
EMSCRIPTEN_KEEPALIVE int swarm_iteration() { return TheSwarm()->m_iteration; }
EMSCRIPTEN_KEEPALIVE float swarm_diversity() { return TheSwarm()->Measures().diversity; }
EMSCRIPTEN_KEEPALIVE float swarm_speed() { return TheSwarm()->Measures().speed; }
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
