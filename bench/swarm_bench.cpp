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
