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
                                  ('mean_cost', 'meanCost', np.inf),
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
    summary = subprocess.run([tools['zarvex-swarm'], '--format', 'summary', '--measures',
                              '--iterations', '3'],
                             capture_output=True, text=True, check=True).stdout.splitlines()
    swarm = zarvex.Swarm()
    assert swarm.seed == 1
    for line in summary:
        step = swarm.step()
        fields = line.split()
        assert len(step) == len(fields) == 7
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


ARRAYS = ['targets', 'weights', 'positions', 'previous_positions', 'best_positions',
          'previous_costs', 'costs', 'best_costs']


def test_arrays_keep_the_swarm_as_it_was_when_read():
    # Each read copies the swarm's state into an array of its own: the steps, runs and resets
    # after it, and the swarm's end, leave it as it was; a new read shows the swarm as it is.
    swarm, twin = zarvex.Swarm(12, 3, seed=3), zarvex.Swarm(12, 3, seed=3)
    held = []
    for move in (zarvex.Swarm.step, lambda s: s.run(4), zarvex.Swarm.reset, zarvex.Swarm.step):
        arrays = {name: getattr(swarm, name) for name in ARRAYS}
        held.append((arrays, {name: getattr(twin, name).copy() for name in ARRAYS}))
        move(swarm)
        move(twin)
        assert swarm.positions.tobytes() != arrays['positions'].tobytes()
        for name in ARRAYS:
            assert getattr(swarm, name).tobytes() == getattr(twin, name).tobytes()
    del swarm
    gc.collect()
    scribble = [np.full(12 * 3, 7, np.float32) for _ in range(1000)]
    for arrays, kept in held:
        for name in ARRAYS:
            assert not arrays[name].flags.writeable
            assert arrays[name].tobytes() == kept[name].tobytes(), name
    assert len(scribble) == 1000


def test_callback_sees_each_step_and_false_stops_the_run():
    seen = []

    def callback(swarm, step):
        seen.append((swarm.iteration, step.iteration))
        return step.iteration < 4

    swarm = zarvex.Swarm(20, 3)
    history = swarm.run(10, callback=callback)
    assert seen == [(1, 1), (2, 2), (3, 3), (4, 4)]
    assert len(history) == 4 and swarm.iteration == 4


# What a callback answers at step 3, and how many steps of 6 the run then takes.
ANSWERS = [(False, 3), (0, 3), (np.False_, 3), ('', 3), ([], 3), (None, 6), (True, 6),
           (np.True_, 6), (1, 6)]


@pytest.mark.parametrize('answer,steps', ANSWERS)
def test_any_false_answer_but_none_stops_the_run(answer, steps):
    swarm = zarvex.Swarm(10, 2)
    history = swarm.run(6, callback=lambda s, step: answer if step.iteration == 3 else None)
    assert len(history) == steps and swarm.iteration == steps


def test_a_callback_whose_answer_has_no_truth_raises_its_error():
    class Vague:
        def __bool__(self):
            raise ValueError('no truth here')

    swarm = zarvex.Swarm(10, 2)
    with pytest.raises(ValueError, match='no truth here'):
        swarm.run(5, callback=lambda s, step: Vague())
    assert swarm.iteration == 1


def test_a_long_run_with_a_callback_takes_memory_as_it_goes():
    # A billion steps' history does not fit; a run that stops early never needs it.
    swarm = zarvex.Swarm(20, 3)
    history = swarm.run(10**9, positions=True, callback=lambda s, step: step.iteration < 5)
    assert len(history) == 5 and history.positions.shape == (5, 20, 3)
    assert history.iteration.tolist() == [1, 2, 3, 4, 5]


def test_costs_sit_beside_the_positions_they_score():
    swarm = zarvex.Swarm(30, 4, 3.0, seed=5)
    start = swarm.positions.copy()
    history = swarm.run(6, positions=True)
    # Row k: where step k scored each particle, the cost it found there, where it moved it.
    assert history.previous_positions.tobytes() == np.concatenate(
        [start[None], history.positions[:-1]]).tobytes()
    assert history.costs is history.previous_costs
    targets, weights = swarm.targets.astype(float), swarm.weights.astype(float)

    def cost(places):
        distance = np.linalg.norm(places[..., None, :] - targets, axis=-1)
        nearest = distance.argmin(axis=-1)
        return (distance.min(axis=-1) + 1) / weights[nearest] ** 2

    np.testing.assert_allclose(history.previous_costs, cost(history.previous_positions), rtol=1e-5)
    assert not np.allclose(history.previous_costs, cost(history.positions), rtol=1e-3)
    # The swarm says the same of its last step.
    np.testing.assert_array_equal(swarm.previous_costs, history.previous_costs[-1])
    np.testing.assert_array_equal(swarm.costs, swarm.previous_costs)
    assert swarm.previous_positions.tobytes() == history.previous_positions[-1].tobytes()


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
    # Integers beyond 64 bits get the words 2**31 gets.
    (lambda: zarvex.Swarm(particles=2**63), ValueError, 'particles 9223372036854775808 is too large'),
    (lambda: zarvex.Swarm(targets=-2**70), ValueError, 'targets must be at least 1'),
    (lambda: zarvex.Swarm(seed=2**64), ValueError, 'seed 18446744073709551616 is too large'),
    (lambda: zarvex.Swarm(space=10**400), ValueError, 'space must be a finite number'),
    (lambda: zarvex.Swarm(5, 2).run(2**63), ValueError, 'iterations 9223372036854775808 is too large'),
    (lambda: zarvex.Swarm(5, 2).frame(size=(2**31, 600)), ValueError, 'size 2147483648x600 is too large'),
    (lambda: zarvex.Swarm(5, 2).frame(size=(800, 2**64)), ValueError, 'is too large'),
    (lambda: zarvex.Swarm(5, 2).frame(tick=2**64), ValueError, 'tick must be from 0 to 200'),
    # A swarm made by __new__ alone has nothing to show.
    (lambda: zarvex._zarvex._Swarm.__new__(zarvex.Swarm).run(3), RuntimeError, 'never made'),
    (lambda: zarvex._zarvex._Swarm.__new__(zarvex.Swarm).positions, RuntimeError, 'never made'),
    (lambda: repr(zarvex._zarvex._Swarm.__new__(zarvex.Swarm)), RuntimeError, 'never made'),
    (lambda: zarvex._zarvex._Swarm.__new__(zarvex.Swarm).frame(), RuntimeError, 'never made'),
    (lambda: zarvex._zarvex._Swarm.reset(3), TypeError, 'a zarvex.Swarm is needed'),
])
def test_bad_input_raises_with_the_tools_words(call, error, words):
    with pytest.raises(error, match=words):
        call()


def test_repr_says_what_it_is():
    swarm = zarvex.Swarm(7, 3, 1.5, seed=9)
    swarm.step()
    assert repr(swarm) == ('<zarvex.Swarm of 7 particles and 3 targets in a cube of edge 1.5, '
                           'seed 9, iteration 1>')
    # A reset continues the seed's sequence: its targets are not those of a new seed-9 swarm.
    swarm.reset()
    assert repr(swarm) == ('<zarvex.Swarm of 7 particles and 3 targets in a cube of edge 1.5, '
                           'seed 9 after 1 reset, iteration 0>')
    assert swarm.targets.tobytes() != zarvex.Swarm(7, 3, 1.5, seed=9).targets.tobytes()
    assert 'continues the seed' in zarvex.Swarm.reset.__doc__
    swarm.reset()
    assert 'seed 9 after 2 resets' in repr(swarm) and swarm.resets == 2


def test_plot_draws_both_costs_or_says_it_needs_matplotlib():
    import matplotlib
    matplotlib.use('Agg')
    history = zarvex.Swarm(20, 3).run(10)
    ax = history.plot()
    guide, best = ax.lines
    assert guide.get_label().startswith('guide cost') and best.get_label() == 'best cost so far'
    np.testing.assert_array_equal(best.get_ydata(), history.best_cost)
    # The two lie on each other: the one on top is dashed, so the one below shows, and the
    # legend says why they coincide.
    np.testing.assert_array_equal(guide.get_ydata(), best.get_ydata())
    assert guide.get_zorder() > best.get_zorder() and guide.get_linestyle() == '--'
    assert best.get_linewidth() > guide.get_linewidth()
    assert 'guide holds the best cost' in guide.get_label()
    code = ("import sys; sys.modules['matplotlib'] = None; import zarvex; "
            "zarvex.Swarm(5, 2).run(2).plot()")
    run = subprocess.run([sys.executable, '-c', code], capture_output=True, text=True)
    assert 'ImportError: History.plot needs matplotlib' in run.stderr


@pytest.mark.parametrize('seed,steps', [(1, 60), (3, 200)])
def test_plot_labels_are_plain_and_whole_in_a_plain_savefig(tmp_path, seed, steps):
    import matplotlib
    matplotlib.use('Agg')
    history = zarvex.Swarm(200, 30, seed=seed).run(steps)
    ax = history.plot()
    figure = ax.figure
    figure.savefig(tmp_path / 'costs.png')
    low, high = history.best_cost.min(), history.best_cost.max()
    labels = [t.get_text() for t in ax.get_yticklabels(minor=True) + ax.get_yticklabels()
              if t.get_text() and low <= t.get_position()[1] <= high]
    if high < 10 * low:
        assert labels and not any('10^' in text or 'times' in text for text in labels), labels
    box = figure.bbox
    below = ax.diversity_axes
    for text in (ax.yaxis.label, below.xaxis.label, below.yaxis.label, ax.title):
        extent = text.get_window_extent()
        assert text.get_text() and box.x0 <= extent.x0 and extent.x1 <= box.x1 and \
            box.y0 <= extent.y0 and extent.y1 <= box.y1, text


# Where the costs are drawn: new axes, a subplot of the caller's, axes the caller placed.
@pytest.mark.parametrize('given', [None, 'subplot', 'placed'])
def test_plot_draws_diversity_beneath_the_costs(given):
    import matplotlib
    matplotlib.use('Agg')
    import matplotlib.pyplot as plt
    history = zarvex.Swarm(40, 5, seed=2).run(50)
    if given == 'subplot':
        ax = plt.figure().add_subplot(1, 2, 2)
    elif given == 'placed':
        ax = plt.figure().add_axes([0.1, 0.1, 0.8, 0.8])
    else:
        ax = None
    costs = history.plot(ax)
    assert ax is None or costs is ax
    below = costs.diversity_axes
    assert below.figure is costs.figure and len(costs.figure.axes) == 2
    np.testing.assert_array_equal(below.lines[0].get_ydata(), history.diversity)
    np.testing.assert_array_equal(below.lines[0].get_xdata(), history.iteration)
    assert below.get_ylabel() == 'diversity' and below.get_xlabel() == 'iteration'
    # The costs' axes show what they always did, above the diversity, over the same iterations.
    assert [line.get_label() for line in costs.lines] == [
        'guide cost (the guide holds the best cost)', 'best cost so far']
    assert costs.get_yscale() == 'log' and costs.get_title() == 'Cost history of the swarm'
    costs.figure.canvas.draw()
    top, bottom = costs.get_position(), below.get_position()
    assert bottom.y1 <= top.y0 and abs(bottom.x0 - top.x0) < 0.05 and bottom.width > 0.5 * top.width
    assert below.get_shared_x_axes().joined(costs, below)
    costs.set_xlim(5, 20)
    assert below.get_xlim() == (5, 20)
    plt.close(costs.figure)


def test_plot_says_the_guide_holds_the_best_cost_only_where_it_does():
    import matplotlib
    matplotlib.use('Agg')
    # With inertia the guide moves off its best: the lines part and the legend claims nothing.
    history = zarvex.Swarm(inertia=0.7, cognitive=1.5, social=1.5).run(300)
    assert (history.guide_cost != history.best_cost).any()
    ax = history.plot()
    assert [line.get_label() for line in ax.lines] == ['guide cost', 'best cost so far']
    np.testing.assert_array_equal(ax.lines[0].get_ydata(), history.guide_cost)


def test_the_module_says_its_version_types_and_words():
    version = open(os.path.join(os.path.dirname(__file__), '..', '..', 'CMakeLists.txt')).read()
    version = version.split('project(Zarvex VERSION ', 1)[1].split()[0]
    assert zarvex.__version__ == version
    assert {name for name in dir(zarvex) if not name.startswith('_')} == set(zarvex.__all__)
    history = zarvex.Swarm(5, 2).run(3, positions=True)
    assert history.iteration.dtype == history.guide.dtype == np.int64
    for owner in (zarvex.Swarm, zarvex.History, zarvex.Film, zarvex.Step):
        for name, member in vars(owner).items():
            if isinstance(member, property) or type(member).__name__ in ('_tuplegetter',):
                assert member.__doc__ and len(member.__doc__) > 10, (owner, name)
    for name in dir(zarvex._zarvex._Swarm):
        member = getattr(zarvex._zarvex._Swarm, name)
        if isinstance(member, property):
            assert member.__doc__, name


def test_the_stubs_name_what_the_module_has():
    import ast
    import inspect
    folder = os.path.dirname(zarvex.__file__)
    assert os.path.exists(os.path.join(folder, 'py.typed'))
    stubs = ast.parse(open(os.path.join(folder, '__init__.pyi')).read())
    stubbed = {node.name: node for node in stubs.body
               if isinstance(node, (ast.ClassDef, ast.FunctionDef))}
    assert set(zarvex.__all__) <= set(stubbed)

    def parameters(node):
        return [a.arg for a in node.args.args if a.arg != 'self']

    def public(owner):
        return {name for name in dir(owner) if not name.startswith('_')}

    assert parameters(stubbed['film']) == list(inspect.signature(zarvex.film).parameters)
    for name in ('Swarm', 'History', 'Film'):
        members = {node.name: node for node in stubbed[name].body
                   if isinstance(node, ast.FunctionDef)}
        owner = getattr(zarvex, name)
        assert public(owner) - {'EMBED_LIMIT'} <= set(members), name
        for member, node in members.items():
            real = getattr(owner, member)
            if inspect.isfunction(real):
                assert parameters(node) == [p for p in inspect.signature(real).parameters
                                            if p != 'self'], (name, member)
