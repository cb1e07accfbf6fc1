#include <benchmark/benchmark.h>

#include "swarm/Swarm.h"

// One Step of a reset swarm with the given number of particles and the default targets.
// The cost of a Step should grow in proportion to the particle count.
static void BM_SwarmStep(benchmark::State& state)
{
    CSwarm swarm(static_cast<std::int32_t>(state.range(0)));
    swarm.Reset();
    for (auto _ : state) {
        swarm.Step();
        benchmark::DoNotOptimize(swarm.m_particles.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SwarmStep)->Arg(CSwarm::kDefaultParticleCount)->Arg(200000)->Unit(benchmark::kMicrosecond);

// The same Step with every rule set: the inertia term and the speed limit are the move's
// extra work. The values keep the swarm converging, so the numbers stay finite and ordinary.
static void BM_SwarmStepWithRules(benchmark::State& state)
{
    SwarmRules rules;
    rules.inertia = 0.7;
    rules.cognitive = 1.5;
    rules.social = 1.5;
    rules.maxSpeed = 0.5;
    CSwarm swarm(static_cast<std::int32_t>(state.range(0)), CSwarm::kDefaultDimensions,
                 CSwarm::kDefaultTargetCount, CSwarm::kDefaultSpaceSize, 1, rules);
    swarm.Reset();
    for (auto _ : state) {
        swarm.Step();
        benchmark::DoNotOptimize(swarm.m_particles.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SwarmStepWithRules)->Arg(CSwarm::kDefaultParticleCount)->Arg(200000)->Unit(benchmark::kMicrosecond);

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
