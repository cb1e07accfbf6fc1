"""The runs of a study, as a worker does them: each a plain Swarm(...).run(), so that every
number is the swarm's own whoever computes it, and groups of them timed and sized to make
tasks of about a second."""

import time

import numpy as np

# About this much work a task: a task costs the scheduler a millisecond or more, and the runs
# of a lost worker are done again task by task.
TASK_SECONDS = 1.0
# A task's best costs travel back in one message: no larger than this.
TASK_BYTES = 64 << 20


class GroupResult:
    """What a group of runs gives back: per run its index in the study, final best and guide
    costs, the iteration at which its best cost came within 1% of the final one, its time in
    seconds, and (when kept) its best cost at every iteration."""

    def __init__(self, size, iterations, keep_all):
        self.index = np.empty(size, np.int64)
        self.final_best_cost = np.empty(size, np.float32)
        self.final_guide_cost = np.empty(size, np.float32)
        self.iteration_within_1pct = np.empty(size, np.int64)
        self.seconds = np.empty(size, np.float64)
        self.best_cost = np.empty((size, iterations), np.float32) if keep_all else None


def within_1pct(history):
    """The first iteration at which the best cost so far came within 1% of its final value."""
    best = history.best_cost
    final = float(best[-1])
    # An infinite final cost is reached at once: the best cost so far never falls from it.
    close = best.astype(np.float64) <= final + 0.01 * abs(final)
    return int(history.iteration[int(np.argmax(close))])


def run_group(iterations, keep_all, runs):
    """Does each run of `runs`, (index, setting, seed) triples, one after another."""
    import zarvex
    result = GroupResult(len(runs), iterations, keep_all)
    for row, (index, setting, seed) in enumerate(runs):
        start = time.perf_counter()
        history = zarvex.Swarm(**setting, seed=seed).run(iterations)
        result.seconds[row] = time.perf_counter() - start
        result.index[row] = index
        result.final_best_cost[row] = history.best_cost[-1]
        result.final_guide_cost[row] = history.guide_cost[-1]
        result.iteration_within_1pct[row] = within_1pct(history)
        if keep_all:
            result.best_cost[row] = history.best_cost
    return result


def estimate_seconds(swarm_class, setting, seed, iterations):
    """About how long one run of `setting` takes here, from a few of its steps."""
    probe = min(iterations, 32)
    start = time.perf_counter()
    swarm_class(**setting, seed=seed).run(probe)
    return (time.perf_counter() - start) * iterations / probe


def plan_groups(settings, seeds, iterations, keep_all, seconds_per_run, workers):
    """The study's runs, in order, cut into groups of about TASK_SECONDS each; small enough
    that every worker gets a few groups, so that no worker waits on one long last task."""
    total = sum(seconds_per_run) * len(seeds)
    target = min(TASK_SECONDS, total / (4 * max(workers, 1)))
    largest = max(1, TASK_BYTES // (4 * iterations)) if keep_all else 1 << 20
    groups, group, group_seconds = [], [], 0.0
    index = 0
    for setting, seconds in zip(settings, seconds_per_run):
        for seed in seeds:
            if group and (group_seconds >= target or len(group) >= largest):
                groups.append(group)
                group, group_seconds = [], 0.0
            group.append((index, setting, seed))
            group_seconds += seconds
            index += 1
    if group:
        groups.append(group)
    return groups
