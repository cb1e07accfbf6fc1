"""zarvex.sweep: a study of many swarms, every combination of the settings given with every
seed, on this machine's cores or a Dask cluster, each number that of Swarm(...).run()."""

import numpy as np

from ._sweep_engine import is_client, run_study
from ._sweep_grid import Grid
from ._sweep_result import Sweep
from ._sweep_runs import estimate_seconds, plan_groups


class _Study:
    """The runs of a study and what has come back of them, filled in whatever order the
    groups finish."""

    def __init__(self, grid, iterations, keep_all, seconds_per_run):
        self.grid, self.iterations, self.keep_all = grid, iterations, keep_all
        self._seconds_per_run = seconds_per_run
        count = grid.run_count
        self.final_best_cost = np.empty(count, np.float32)
        self.final_guide_cost = np.empty(count, np.float32)
        self.iteration_within_1pct = np.empty(count, np.int64)
        self.seconds = np.empty(count, np.float64)
        self.best_cost = np.empty((count, iterations), np.float32) if keep_all else None
        self.arrived = np.zeros(count, bool)

    def groups(self, workers):
        return plan_groups(self.grid.settings, self.grid.seeds, self.iterations, self.keep_all,
                           self._seconds_per_run, workers)

    def accept(self, result):
        rows = result.index
        if self.arrived[rows].any():
            raise RuntimeError('the runs %s came back twice' % rows[self.arrived[rows]].tolist())
        self.final_best_cost[rows] = result.final_best_cost
        self.final_guide_cost[rows] = result.final_guide_cost
        self.iteration_within_1pct[rows] = result.iteration_within_1pct
        self.seconds[rows] = result.seconds
        if self.keep_all:
            self.best_cost[rows] = result.best_cost
        self.arrived[rows] = True

    def runs(self):
        if not self.arrived.all():
            raise RuntimeError('%d runs of the study never came back' % (~self.arrived).sum())
        grid = self.grid
        seeds = len(grid.seeds)
        columns = {}
        for name in grid.columns:
            if name in grid.defaults:
                columns[name] = [grid.defaults[name]] * grid.run_count
            else:
                columns[name] = [setting[name] for setting in grid.settings for _ in range(seeds)]
        columns['seed'] = np.tile(np.array(grid.seeds, np.int64), len(grid.settings))
        columns['final_best_cost'] = self.final_best_cost
        columns['final_guide_cost'] = self.final_guide_cost
        columns['iteration_within_1pct'] = self.iteration_within_1pct
        columns['seconds'] = self.seconds
        # pandas is only a recommendation of the module's: needed by a study, not by an import.
        import pandas as pd
        return pd.DataFrame(columns)


def sweep(iterations, *, seeds=range(10), client=None, progress=True, keep='all', **grid):
    """Runs a study: every combination of the zarvex.Swarm keywords in `grid` (each one value
    or a list of values), each with every seed, `iterations` steps a run; returns a Sweep.

    With client=None the runs are done on a Dask LocalCluster of one worker process per core,
    started for the study and closed after; `client` may be a dask.distributed.Client or a
    scheduler's address ("tcp://host:8786"). Without Dask's distributed the runs are done in
    this process. progress=True shows a bar of the runs done. keep='final' keeps each run's
    final values only, not its best cost at every iteration. Every number is the one
    Swarm(**setting, seed=seed).run(iterations) gives.
    """
    from . import Swarm, _whole
    iterations = _whole('iterations', iterations)
    if iterations < 1:
        raise ValueError('iterations must be at least 1, not %d' % iterations)
    if keep not in ('all', 'final'):
        raise ValueError("keep must be 'all' or 'final', not %r" % (keep,))
    if not isinstance(progress, bool):
        raise TypeError('progress must be True or False, not %s' % type(progress).__name__)
    if client is not None and not isinstance(client, str) and not is_client(client):
        raise TypeError('client must be a dask.distributed.Client or a scheduler address such '
                        'as "tcp://host:8786", not %s' % type(client).__name__)
    keep_all = keep == 'all'
    study_grid = Grid(Swarm, grid, seeds)
    study_grid.check(Swarm, iterations, keep_all)
    first = study_grid.settings[0]
    # The swarm checks the number of iterations in its own words, and whether a run's history
    # fits, on one step of a run of that length.
    Swarm(**first, seed=study_grid.seeds[0]).run(iterations, callback=lambda swarm, step: False)
    seconds = [estimate_seconds(Swarm, setting, study_grid.seeds[0], iterations)
               for setting in study_grid.settings]
    study = _Study(study_grid, iterations, keep_all, seconds)
    run_study(study, client, progress)
    return Sweep(study.runs(), study.best_cost, study_grid.varied or study_grid.columns)
