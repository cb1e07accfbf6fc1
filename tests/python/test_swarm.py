"""The module's swarm against zarvex-swarm's JSON lines, bit for bit, and its own promises."""

import gc
import json
import os
import signal
import subprocess
import sys
import threading

import numpy as np
import pytest

import zarvex


def trace(tool, iterations, particles, targets, space, seed=None):
    args = [tool, '--format', 'jsonl', '--with-particles', '--iterations', str(iterations),
            '--particles', str(particles), '--targets', str(targets), '--space', repr(space)]
    if seed is not None:
        args += ['--seed', str(seed)]
    lines = subprocess.run(args, capture_output=True, text=True, check=True).stdout.splitlines()
    return json.loads(lines[0]), [json.loads(line) for line in lines[1:]]


def f32(values, missing):
    return np.array([missing if v is None else v for v in values], dtype=np.float32)


# (particles, targets, space, seed); seed None is the tools' default.
SHAPES = [(200, 30, 2.0, None), (57, 4, 7.25, 1), (31, 6, 2.0, 4294967295), (9, 1, 0.5, 0),
          (8396, 5, 2.0, None)]  # the last has a target of weight 0: infinite costs


@pytest.mark.parametrize('particles,targets,space,seed', SHAPES)
def test_run_equals_the_json_lines_bit_for_bit(tools, particles, targets, space, seed):
    iterations = 3 if particles > 1000 else 12
    head, steps = trace(tools['zarvex-swarm'], iterations, particles, targets, space, seed)
    swarm = zarvex.Swarm(particles, targets, space, 1 if seed is None else seed)

    expected_targets = np.array([[t['x'], t['y'], t['z']] for t in head['targetList']], np.float32)
    assert swarm.targets.tobytes() == expected_targets.tobytes()
    assert swarm.weights.tobytes() == f32([t['weight'] for t in head['targetList']], 0).tobytes()

    start = swarm.positions.copy()
    history = swarm.run(iterations, positions=True)
    assert history.iteration.tolist() == [s['iteration'] for s in steps]
    assert history.guide.tolist() == [s['guide'] for s in steps]
    for ours, theirs, missing in (('guide_cost', 'guideCost', np.inf),
                                  ('mean_cost', 'meanCost', np.nan),
                                  ('best_cost', 'bestCost', np.inf)):
        np.testing.assert_array_equal(getattr(history, ours), f32([s[theirs] for s in steps], missing))
    positions = np.array([[[p['x'], p['y'], p['z']] for p in s['particles']] for s in steps], np.float32)
    assert history.positions.tobytes() == positions.tobytes()
    costs = np.array([f32([p['fitness'] for p in s['particles']], np.inf) for s in steps])
    np.testing.assert_array_equal(history.costs, costs)
    # The views follow the swarm: they show the last step.
    assert swarm.positions.tobytes() == positions[-1].tobytes()
    assert swarm.iteration == iterations and swarm.guide == steps[-1]['guide']
    best = f32([p['bestFitness'] for p in steps[-1]['particles']], np.inf)
    np.testing.assert_array_equal(swarm.best_costs, best)
    # A personal best is where the particle stood when it was scored at that cost: before the
    # move of a step whose cost it is.
    before = np.concatenate([start[None], history.positions[:-1]])
    for i in np.flatnonzero(best < np.finfo(np.float32).max):
        there = {before[k, i].tobytes() for k in np.flatnonzero(history.costs[:, i] == best[i])}
        assert swarm.best_positions[i].tobytes() in there


def test_step_returns_the_summary_and_seed_one_is_the_default(tools):
    summary = subprocess.run([tools['zarvex-swarm'], '--format', 'summary', '--iterations', '3'],
                             capture_output=True, text=True, check=True).stdout.splitlines()
    swarm = zarvex.Swarm()
    assert swarm.seed == 1
    for line in summary:
        step = swarm.step()
        fields = line.split()
        assert (step.iteration, step.guide) == (int(fields[0]), int(fields[1]))
        assert [np.float32(v) for v in step[2:]] == [np.float32(v) for v in fields[2:]]


def test_two_swarms_interleaved_equal_two_separate_runs():
    alone = [zarvex.Swarm(40, 5, 2.0, seed) for seed in (1, 2)]
    for swarm in alone:
        swarm.run(30)
    together = [zarvex.Swarm(40, 5, 2.0, seed) for seed in (1, 2)]
    for _ in range(30):
        for swarm in together:
            swarm.step()
    for a, b in zip(alone, together):
        assert a.positions.tobytes() == b.positions.tobytes()
    assert alone[0].positions.tobytes() != alone[1].positions.tobytes()


def test_views_are_read_only_and_outlive_the_swarm():
    swarm = zarvex.Swarm(5, 2)
    views = [swarm.targets, swarm.weights, swarm.positions, swarm.previous_positions,
             swarm.best_positions, swarm.costs, swarm.best_costs]
    for view in views:
        with pytest.raises(ValueError):
            view[0] = 1
    assert views[2].shape == (5, 3) and views[2].dtype == np.float32
    kept = views[2].copy()
    del swarm, views[:2]
    gc.collect()
    assert views[0].tobytes() == kept.tobytes()


def test_callback_sees_each_step_and_false_stops_the_run():
    seen = []

    def callback(swarm, step):
        seen.append((swarm.iteration, step.iteration))
        return step.iteration < 4

    swarm = zarvex.Swarm(20, 3)
    history = swarm.run(10, callback=callback)
    assert seen == [(1, 1), (2, 2), (3, 3), (4, 4)]
    assert len(history) == 4 and swarm.iteration == 4


def test_ctrl_c_stops_a_run_at_a_whole_step():
    swarm = zarvex.Swarm(50, 5)
    timer = threading.Timer(0.5, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        swarm.run(100_000_000)
    timer.join()
    assert 0 < swarm.iteration < 100_000_000
    replay = zarvex.Swarm(50, 5)
    replay.run(swarm.iteration)
    assert replay.positions.tobytes() == swarm.positions.tobytes()


def resident_bytes():
    with open('/proc/self/statm') as statm:
        return int(statm.read().split()[1]) * os.sysconf('SC_PAGE_SIZE')


def test_memory_stays_flat_over_100000_steps():
    swarm = zarvex.Swarm(20, 4)
    swarm.run(10_000)
    before = resident_bytes()
    for _ in range(10):
        swarm.run(10_000)
    assert swarm.iteration == 110_000
    assert resident_bytes() - before < 2 << 20


@pytest.mark.parametrize('call,error,words', [
    (lambda: zarvex.Swarm(particles=0), ValueError, 'particles must be at least 1, not 0'),
    (lambda: zarvex.Swarm(targets=-3), ValueError, 'targets must be at least 1'),
    (lambda: zarvex.Swarm(space=-1), ValueError, 'space must be greater than 0, not -1'),
    (lambda: zarvex.Swarm(space=1e30), ValueError, 'space'),
    (lambda: zarvex.Swarm(seed=2**32), ValueError, 'seed 4294967296 is too large'),
    (lambda: zarvex.Swarm(particles='200'), TypeError, 'particles must be a whole number'),
    (lambda: zarvex.Swarm(particles=2.5), TypeError, 'particles must be a whole number'),
    (lambda: zarvex.Swarm(space='2'), TypeError, 'space must be a number'),
    (lambda: zarvex.Swarm(particles=2**31 - 1), MemoryError, 'MiB of memory available'),
    (lambda: zarvex.Swarm(5, 2).run(-1), ValueError, 'iterations must be at least 0'),
    (lambda: zarvex.Swarm(5, 2).run(3, positions=1), TypeError, 'positions must be True or False'),
    (lambda: zarvex.Swarm(5, 2).run(3, callback=4), TypeError, 'callback must be callable'),
    (lambda: zarvex.Swarm(100_000, 1).run(2**31 - 1, positions=True), MemoryError,
     'needs about'),
])
def test_bad_input_raises_with_the_tools_words(call, error, words):
    with pytest.raises(error, match=words):
        call()


def test_repr_says_what_it_is():
    swarm = zarvex.Swarm(7, 3, 1.5, seed=9)
    swarm.step()
    assert repr(swarm) == ('<zarvex.Swarm of 7 particles and 3 targets in a cube of edge 1.5, '
                           'seed 9, iteration 1>')


def test_plot_draws_both_costs_or_says_it_needs_matplotlib():
    import matplotlib
    matplotlib.use('Agg')
    history = zarvex.Swarm(20, 3).run(10)
    ax = history.plot()
    assert [line.get_label() for line in ax.lines] == ['guide cost', 'best cost so far']
    np.testing.assert_array_equal(ax.lines[1].get_ydata(), history.best_cost)
    code = ("import sys; sys.modules['matplotlib'] = None; import zarvex; "
            "zarvex.Swarm(5, 2).run(2).plot()")
    run = subprocess.run([sys.executable, '-c', code], capture_output=True, text=True)
    assert 'ImportError: History.plot needs matplotlib' in run.stderr
