// Prints what a swarm of the given shape, seed and rules does, step by step, every float as its
// bits, for a comparison with a model written apart from this one. Usage:
//   swarm_rules_trace PARTICLES DIMENSIONS TARGETS SPACE SEED ITERATIONS W C1 C2 [V]
// Each step gives a line "step ITERATION GUIDE DIVERSITY SPEED", then one line per particle:
// its coordinates, fitness and best fitness. A NaN is written "nan", whatever its bits.

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "swarm/Swarm.h"

namespace {

void Print(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (std::isnan(value))
        std::fputs(" nan", stdout);
    else
        std::printf(" %08" PRIx32, bits);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 10 && argc != 11) {
        std::fputs("usage: swarm_rules_trace PARTICLES DIMENSIONS TARGETS SPACE SEED ITERATIONS "
                   "W C1 C2 [V]\n", stderr);
        return 2;
    }
    SwarmRules rules;
    rules.inertia = std::strtod(argv[7], nullptr);
    rules.cognitive = std::strtod(argv[8], nullptr);
    rules.social = std::strtod(argv[9], nullptr);
    if (argc == 11)
        rules.maxSpeed = std::strtod(argv[10], nullptr);
    CSwarm swarm(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]),
                 std::strtof(argv[4], nullptr),
                 static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 10)), rules);
    swarm.Reset();
    const long iterations = std::atol(argv[6]);
    for (long n = 0; n < iterations; ++n) {
        swarm.Step();
        const SwarmMeasures measures = swarm.Measures();
        std::printf("step %" PRId32 " %zu", swarm.m_iteration, swarm.ChooseGuide());
        Print(measures.diversity);
        Print(measures.speed);
        std::putchar('\n');
        for (const Particle& p : swarm.m_particles) {
            for (const float x : p.position)
                Print(x);
            Print(p.fitness);
            Print(p.bestFitness);
            std::putchar('\n');
        }
    }
    return 0;
}
