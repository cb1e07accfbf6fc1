"""The swarm's rules and measures in the module: runs against zarvex-swarm's traces bit for bit,
the rules' refusals in the tools' words, and a diverging swarm run to its end."""

import subprocess

import numpy as np
import pytest

import zarvex

DEFAULTS = dict(inertia=0.0, cognitive=2.0, social=2.0, max_speed=None)
DIVERGING = dict(inertia=1.0, cognitive=4.0, social=4.0)

# Each with the iterations it runs: the diverging one long enough for its particles to leave
# the floats, so that their infinities and NaNs are compared too.
RULES = [(DEFAULTS, 30), (dict(inertia=0.7, cognitive=1.5, social=1.5), 60),
         (dict(inertia=0.4, max_speed=0.05), 60), (dict(cognitive=0.0, social=3.5, max_speed=1e6), 30),
         (dict(cognitive=4.0, social=0.25, max_speed=0.3), 30), (DIVERGING, 300)]
# (particles, targets, space, seed)
SHAPES = [(200, 30, 2.0, 1), (31, 6, 2.0, 4294967295), (9, 1, 0.5, 0), (57, 4, 7.25, 5)]


def rule_options(rules):
    options = []
    for name, value in rules.items():
        if value is not None:
            options += ['--' + name.replace('_', '-'), repr(float(value))]
    return options


def tool_lines(tools, output, iterations, shape, rules):
    particles, targets, space, seed = shape
    args = [tools['zarvex-swarm'], '--format', output, '--iterations', str(iterations),
            '--particles', str(particles), '--targets', str(targets), '--space', repr(space),
            '--seed', str(seed)] + rule_options(rules)
    if output == 'summary':
        args.append('--measures')
    return subprocess.run(args, capture_output=True, text=True, check=True).stdout.splitlines()


def assert_bits(ours, theirs):
    """The same float32s bit for bit; a NaN as a NaN (the traces write every NaN as nan)."""
    ours, theirs = np.asarray(ours), np.asarray(theirs, np.float32)
    assert ours.dtype == np.float32 and ours.shape == theirs.shape
    nan = np.isnan(theirs)
    assert (np.isnan(ours) == nan).all()
    assert ours[~nan].tobytes() == theirs[~nan].tobytes()


@pytest.mark.parametrize('shape', SHAPES)
@pytest.mark.parametrize('rules,iterations', RULES)
def test_run_equals_the_tools_traces_bit_for_bit(tools, rules, iterations, shape):
    swarm = zarvex.Swarm(*shape, **rules)
    history = swarm.run(iterations, positions=True)

    # summary --measures: iteration guide guideCost meanCost bestCost diversity speed
    summary = np.array([line.split() for line in tool_lines(tools, 'summary', iterations, shape, rules)])
    assert history.iteration.tolist() == summary[:, 0].astype(int).tolist()
    assert history.guide.tolist() == summary[:, 1].astype(int).tolist()
    for column, name in enumerate(['guide_cost', 'mean_cost', 'best_cost', 'diversity', 'speed'], 2):
        assert_bits(getattr(history, name), summary[:, column].astype(np.float32))

    # csv: iteration,particle,x,y,z,fitness,bestFitness,guide, a row a particle after each step
    rows = np.array([line.split(',') for line in tool_lines(tools, 'csv', iterations, shape, rules)[1:]])
    steps, particles = iterations, shape[0]
    assert rows.shape == (steps * particles, 8)
    assert_bits(history.positions, rows[:, 2:5].astype(np.float32).reshape(steps, particles, 3))
    assert_bits(history.costs, rows[:, 5].astype(np.float32).reshape(steps, particles))
    assert_bits(swarm.best_costs, rows[-particles:, 6].astype(np.float32))

    # A step at a time gives the same numbers, measures and all.
    twin = zarvex.Swarm(*shape, **rules)
    for k in range(3):
        step = twin.step()
        assert step[:2] == (history.iteration[k], history.guide[k])
        for name in ('guide_cost', 'mean_cost', 'best_cost', 'diversity', 'speed'):
            assert_bits(np.float32(getattr(step, name)), getattr(history, name)[k])


def test_the_defaults_given_are_the_swarm_without_rules():
    plain, given = zarvex.Swarm(40, 5, seed=3), zarvex.Swarm(40, 5, seed=3, **DEFAULTS)
    first, second = plain.run(50, positions=True), given.run(50, positions=True)
    for name in ('positions', 'costs', 'best_cost', 'mean_cost', 'diversity', 'speed'):
        assert getattr(first, name).tobytes() == getattr(second, name).tobytes(), name
    assert repr(plain) == repr(given)
    assert (zarvex._zarvex.DEFAULT_INERTIA, zarvex._zarvex.DEFAULT_COGNITIVE,
            zarvex._zarvex.DEFAULT_SOCIAL, zarvex._zarvex.DEFAULT_MAX_SPEED) == (0.0, 2.0, 2.0, None)


def test_measures_are_those_of_the_positions():
    # diversity: the mean distance from the centroid; speed: the mean length of the last move.
    history = zarvex.Swarm(30, 4, seed=8, inertia=0.5).run(20, positions=True)
    after = history.positions.astype(np.float64)
    before = history.previous_positions.astype(np.float64)
    centre = after.mean(axis=1, keepdims=True)
    np.testing.assert_allclose(history.diversity, np.linalg.norm(after - centre, axis=2).mean(axis=1),
                               rtol=1e-6)
    np.testing.assert_allclose(history.speed, np.linalg.norm(after - before, axis=2).mean(axis=1),
                               rtol=1e-6)
    assert history.diversity.dtype == history.speed.dtype == np.float32


def test_the_rules_are_read_only_properties():
    swarm = zarvex.Swarm(5, 2, inertia=0.25, cognitive=1, social=3.5, max_speed=2)
    assert (swarm.inertia, swarm.cognitive, swarm.social, swarm.max_speed) == (0.25, 1.0, 3.5, 2.0)
    assert all(type(value) is float for value in (swarm.inertia, swarm.cognitive, swarm.max_speed))
    assert zarvex.Swarm(5, 2).max_speed is None
    for name in DEFAULTS:
        with pytest.raises(AttributeError):
            setattr(swarm, name, 1.0)


NAN, INF = float('nan'), float('inf')
REFUSED = [
    (dict(inertia=NAN), ValueError, 'inertia must be a finite number, not nan'),
    (dict(inertia=INF), ValueError, 'inertia must be a finite number, not inf'),
    (dict(inertia=1.5), ValueError, 'inertia must be from 0 to 1, not 1.5'),
    (dict(inertia=-0.1), ValueError, 'inertia must be from 0 to 1, not -0.1'),
    (dict(cognitive=-INF), ValueError, 'cognitive must be a finite number, not -inf'),
    (dict(cognitive=4.000001), ValueError, 'cognitive must be from 0 to 4, not 4.000001'),
    (dict(social=np.float32(NAN)), ValueError, 'social must be a finite number, not nan'),
    (dict(social=-1), ValueError, 'social must be from 0 to 4, not -1'),
    (dict(social=10**400), ValueError, 'social must be a finite number, not inf'),
    (dict(max_speed=0), ValueError, 'max_speed must be greater than 0, not 0'),
    (dict(max_speed=-2.5), ValueError, 'max_speed must be greater than 0, not -2.5'),
    (dict(max_speed=1e6 + 1), ValueError, 'max_speed must be at most 1000000, not 1000001'),
    (dict(max_speed=INF), ValueError, 'max_speed must be a finite number, not inf'),
    (dict(max_speed=NAN), ValueError, 'max_speed must be a finite number, not nan'),
    (dict(inertia='0.5'), TypeError, 'inertia must be a number, not str'),
    (dict(cognitive=True), TypeError, 'cognitive must be a number, not bool'),
    (dict(social=None), TypeError, 'social must be a number, not NoneType'),
    (dict(social=1j), TypeError, 'social must be a number, not complex'),
    (dict(max_speed='fast'), TypeError, 'max_speed must be a number or None, not str'),
    (dict(max_speed=False), TypeError, 'max_speed must be a number or None, not bool'),
    (dict(max_speed=[1.0]), TypeError, 'max_speed must be a number or None, not list'),
    # The rules are judged in their order, after the shape.
    (dict(inertia=2, social=NAN), ValueError, 'inertia must be from 0 to 1, not 2'),
    (dict(particles=0, inertia=2), ValueError, 'particles must be at least 1, not 0'),
]


@pytest.mark.parametrize('arguments,error,words', REFUSED)
def test_bad_rules_are_refused_in_one_line(arguments, error, words):
    with pytest.raises(error) as raised:
        zarvex.Swarm(**arguments)
    assert str(raised.value) == words


REPRS = [
    (dict(), ''),
    (DEFAULTS, ''),
    (dict(inertia=0.7), ', inertia 0.7'),
    (dict(cognitive=1.5, social=3, max_speed=0.05), ', cognitive 1.5, social 3.0, max_speed 0.05'),
    (DIVERGING, ', inertia 1.0, cognitive 4.0, social 4.0'),
]


@pytest.mark.parametrize('rules,said', REPRS)
def test_repr_names_each_rule_not_at_its_default(rules, said):
    swarm = zarvex.Swarm(7, 3, 1.5, seed=9, **rules)
    assert repr(swarm) == ('<zarvex.Swarm of 7 particles and 3 targets in a cube of edge 1.5, '
                           'seed 9%s, iteration 0>' % said)
    swarm.reset()
    swarm.step()
    assert repr(swarm).endswith('seed 9 after 1 reset%s, iteration 1>' % said)


def test_a_diverging_swarm_runs_100000_iterations_to_its_end():
    swarm = zarvex.Swarm(200, 30, seed=1, **DIVERGING)
    history = swarm.run(100_000)
    assert len(history) == 100_000 and swarm.iteration == 100_000
    # Its particles have left the floats: each costs inf where it stood, and never became a
    # best, so the best cost stays that of a place it found while still finite.
    lost = ~np.isfinite(swarm.previous_positions).all(axis=1)
    assert lost.all()
    assert np.isinf(swarm.previous_costs).all()
    assert np.isfinite(history.best_cost).all() and np.isfinite(swarm.best_costs).all()
    # No cost is NaN: where no cost is finite, every cost is inf, and so is their mean.
    for name in ('guide_cost', 'mean_cost', 'best_cost'):
        assert not np.isnan(getattr(history, name)).any(), name
    assert history.mean_cost[-1] == np.inf and history.guide_cost[-1] == np.inf
    assert np.isnan(history.diversity[-1]) and np.isnan(history.speed[-1])
