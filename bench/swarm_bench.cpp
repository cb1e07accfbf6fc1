#include <benchmark/benchmark.h>

#include "swarm/Swarm.h"

// Steps `swarm` from a reset, counting one item per particle per Step.
static void StepReset(benchmark::State& state, CSwarm& swarm)
{
    swarm.Reset();
    for (auto _ : state) {
        swarm.Step();
        benchmark::DoNotOptimize(swarm.m_particles.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(swarm.m_particles.size()));
}

// One Step of a reset swarm with the given number of particles and the default targets.
// The cost of a Step should grow in proportion to the particle count.
static void BM_SwarmStep(benchmark::State& state)
{
    CSwarm swarm(static_cast<std::int32_t>(state.range(0)));
    StepReset(state, swarm);
}
BENCHMARK(BM_SwarmStep)->Arg(CSwarm::kDefaultParticleCount)->Arg(200000)->Unit(benchmark::kMicrosecond);

// The same Step with every rule set: the inertia term and the speed limit are the move's
// extra work. Arg 1 (the second) picks the rules: 0, usual ones, under which the swarm moves
// as swarms do; 1, rules whose terms are computed but next to never change a position (an
// inertia of 1e-30 and a limit of 1e300), so that the swarm goes where the default one goes
// and only the cost of the terms differs from BM_SwarmStep's. (A smaller inertia would make
// the term's products subnormal, which costs the processor far more than the term itself.)
static void BM_SwarmStepWithRules(benchmark::State& state)
{
    SwarmRules rules;
    const bool sameMoves = state.range(1) != 0;
    rules.inertia = sameMoves ? 1e-30 : 0.7;
    rules.cognitive = sameMoves ? 2.0 : 1.5;
    rules.social = sameMoves ? 2.0 : 1.5;
    rules.maxSpeed = sameMoves ? 1e300 : 0.5;
    CSwarm swarm(static_cast<std::int32_t>(state.range(0)), CSwarm::kDefaultDimensions,
                 CSwarm::kDefaultTargetCount, CSwarm::kDefaultSpaceSize, 1, rules);
    StepReset(state, swarm);
}
BENCHMARK(BM_SwarmStepWithRules)
    ->ArgsProduct({{CSwarm::kDefaultParticleCount, 200000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Diversity and speed are computed when read; a front end reads them once per Step.
static void BM_SwarmMeasures(benchmark::State& state)
{
    CSwarm swarm(static_cast<std::int32_t>(state.range(0)));
    swarm.Reset();
    swarm.Step();
    for (auto _ : state)
        benchmark::DoNotOptimize(swarm.Measures());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SwarmMeasures)->Arg(CSwarm::kDefaultParticleCount)->Arg(200000)->Unit(benchmark::kMicrosecond);
