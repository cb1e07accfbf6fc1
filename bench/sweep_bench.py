#!/usr/bin/env python3
"""A study in this process, one run after another, against the same study by zarvex.sweep on
a local Dask cluster of one worker process per core: 200 runs of 2,000 iterations of the
default swarm (seeds 0 to 199). Prints the times, the speed-up, what the cluster's start and
close cost, and the share of the study's time that is not the runs themselves (the
scheduler's, the transfers', the workers' idling), and checks that both give the same numbers.

pyswarms, the usual Python library for this, is not packaged by Debian, so it is not here to
time. In its place, and named as what it is, the last line times a plain numpy global-best
PSO of the kind pyswarms' GlobalBestPSO is (its example coefficients c1=0.5, c2=0.3, w=0.9) on
the same cost, the same targets and as many particles and iterations: what the same study
costs written the usual way in numpy, in this process one run after another.

Usage (from a release build):
  PYTHONPATH=build/release/python /usr/bin/python3 bench/sweep_bench.py [RUNS] [ITERATIONS]
"""

import os
import sys
import time


def main(runs, iterations):
    import numpy as np
    from distributed import Client

    import zarvex
    from zarvex._sweep_cluster import local_cluster
    from zarvex._sweep_engine import core_count

    print('%d runs of %d iterations of the default swarm; %d cores; load average %s'
          % (runs, iterations, core_count(), ' '.join('%.2f' % x for x in os.getloadavg())))

    start = time.perf_counter()
    alone = [zarvex.Swarm(seed=seed).run(iterations).best_cost[-1] for seed in range(runs)]
    one_by_one = time.perf_counter() - start
    print('%-52s %8.2f s' % ('in this process, one run after another', one_by_one))

    start = time.perf_counter()
    study = zarvex.sweep(iterations, seeds=range(runs), progress=False, keep='final')
    whole = time.perf_counter() - start
    print('%-52s %8.2f s  %5.2fx' % ('zarvex.sweep, its cluster started and closed', whole,
                                     one_by_one / whole))
    if study.runs.final_best_cost.to_numpy().tobytes() != np.array(alone, np.float32).tobytes():
        print('the numbers differ!')
        return 1

    workers = core_count()
    start = time.perf_counter()
    cluster = local_cluster(workers)
    client = Client(cluster, set_as_default=False)
    client.wait_for_workers(workers)
    started = time.perf_counter() - start
    try:
        start = time.perf_counter()
        study = zarvex.sweep(iterations, seeds=range(runs), client=client, progress=False,
                             keep='final')
        on_cluster = time.perf_counter() - start
    finally:
        start = time.perf_counter()
        client.close()
        cluster.close()
        closed = time.perf_counter() - start
    working = study.runs.seconds.sum()
    print('%-52s %8.2f s  %5.2fx' % ('zarvex.sweep on a cluster already running', on_cluster,
                                     one_by_one / on_cluster))
    print('%-52s %8.2f s' % ('  starting the cluster of %d workers' % workers, started))
    print('%-52s %8.2f s' % ('  closing it', closed))
    print('%-52s %8.2f s' % ('  the runs themselves, summed over the workers', working))
    print('%-52s %8.1f %%' % ("  not the runs (scheduler, transfers, waiting)",
                              100 * (1 - working / (workers * on_cluster))))
    # Much slower: a tenth of the runs, each beside the same run of the swarm's own, so that a
    # machine whose load changes on the way changes both alike; scaled to all of them.
    sample = max(1, runs // 10)
    ours = theirs = 0.0
    for seed in range(sample):
        start = time.perf_counter()
        swarm = zarvex.Swarm(seed=seed)
        swarm.run(iterations)
        ours += time.perf_counter() - start
        start = time.perf_counter()
        numpy_global_best_pso(swarm.targets, swarm.weights, swarm.particle_count, iterations,
                              swarm.space, np.random.default_rng(seed))
        theirs += time.perf_counter() - start
    print('%-52s %8.2f s  %5.2fx' % ('stand-in: numpy global-best PSO (%d runs, scaled)' % sample,
                                     one_by_one * theirs / ours, ours / theirs))
    return 0


def numpy_global_best_pso(targets, weights, particles, iterations, space, rng,
                          c1=0.5, c2=0.3, w=0.9):
    """A textbook global-best PSO in numpy on Zarvex's cost: (distance to the nearest target
    + 1) / its weight squared. Returns the best cost found."""
    import numpy as np

    def cost(x):
        distances = np.sqrt(((x[:, None, :] - targets[None, :, :]) ** 2).sum(axis=2))
        nearest = distances.argmin(axis=1)
        with np.errstate(divide='ignore'):
            return (distances[np.arange(len(x)), nearest] + 1) / weights[nearest] ** 2

    x = rng.uniform(0, space, (particles, 3)).astype(np.float32)
    v = np.zeros_like(x)
    best, best_cost = x.copy(), cost(x)
    for _ in range(iterations):
        guide = best[best_cost.argmin()]
        r1, r2 = rng.random((2, particles, 3), dtype=np.float32)
        v = w * v + c1 * r1 * (best - x) + c2 * r2 * (guide - x)
        x = x + v
        c = cost(x)
        better = c < best_cost
        best[better], best_cost[better] = x[better], c[better]
    return best_cost.min()


if __name__ == '__main__':
    sys.exit(main(int(sys.argv[1]) if len(sys.argv) > 1 else 200,
                  int(sys.argv[2]) if len(sys.argv) > 2 else 2000))
