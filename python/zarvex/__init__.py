"""Zarvex's particle swarm in Python: the swarm as numpy arrays, its view as frames and films.

    >>> import zarvex
    >>> swarm = zarvex.Swarm(seed=7)
    >>> history = swarm.run(100)
    >>> swarm.frame().shape
    (600, 800, 3)

Every number is the program's own, bit for bit: a swarm of seed 1 is the one the program and
its tools show.

Threads: any thread may make, run, step, reset or draw a swarm, and draw films; frames and films
take turns on one drawing thread of the module's own. One swarm is used by one thread at a time: a second
thread that runs, steps, resets or draws it meanwhile gets a RuntimeError. A process forked
(multiprocessing's 'fork' method) after its parent drew gets a RuntimeError when it draws: GL
does not survive a fork; the 'spawn' and 'forkserver' methods draw freely.
"""

import numbers as _numbers
from collections import namedtuple as _namedtuple

from . import _zarvex
from ._film import Film, film
from ._history import History
from ._sweep import Sweep, sweep
from ._version import __version__

__all__ = ['Swarm', 'Step', 'History', 'Film', 'film', 'sweep', 'Sweep']

Step = _namedtuple('Step', 'iteration guide guide_cost mean_cost best_cost diversity speed')
Step.__doc__ = ("One step's summary, the numbers zarvex-swarm --format summary --measures "
                "prints.")
Step.iteration.__doc__ = "The swarm's iteration after the step."
Step.guide.__doc__ = 'The particle the step chose to follow.'
Step.guide_cost.__doc__ = ("The guide's cost where the step scored it. Without inertia it equals "
                           "best_cost, the guide standing on its best; with inertia the guide "
                           "may have moved off it.")
Step.mean_cost.__doc__ = ("The mean of the step's finite costs; inf when none is finite, as every "
                          "cost then is.")
Step.best_cost.__doc__ = 'The lowest cost any particle has had so far.'
Step.diversity.__doc__ = ("The mean distance of a particle from the particles' centroid after "
                          "the step's move (a float32's value).")
Step.speed.__doc__ = ("The mean length of the particles' moves in the step (a float32's "
                      "value).")


def _whole(name, value):
    if isinstance(value, bool) or not isinstance(value, _numbers.Integral):
        raise TypeError('%s must be a whole number, not %s' % (name, type(value).__name__))
    return int(value)


def _real(name, value):
    if isinstance(value, bool) or not isinstance(value, _numbers.Real):
        raise TypeError('%s must be a number, not %s' % (name, type(value).__name__))
    try:
        return float(value)
    except OverflowError:
        # An integer beyond any float: the checks that follow say it is too large.
        return float('inf') if value > 0 else float('-inf')


def _optional_real(name, value):
    if value is None:
        return None
    if isinstance(value, bool) or not isinstance(value, _numbers.Real):
        raise TypeError('%s must be a number or None, not %s' % (name, type(value).__name__))
    return _real(name, value)


def _flag(name, value):
    if not isinstance(value, bool):
        raise TypeError('%s must be True or False, not %s' % (name, type(value).__name__))
    return value


def _shape(particles, targets, space):
    """A swarm's counts and cube as every maker of a swarm takes them, types checked."""
    return _whole('particles', particles), _whole('targets', targets), _real('space', space)


def _rules(inertia, cognitive, social, max_speed):
    """A swarm's rules as every maker of a swarm takes them, types checked."""
    return (_real('inertia', inertia), _real('cognitive', cognitive), _real('social', social),
            _optional_real('max_speed', max_speed))


def _size(value):
    if not isinstance(value, (tuple, list)) or len(value) != 2:
        raise TypeError('size must be a (width, height) pair, not %r' % (value,))
    return _whole('width', value[0]), _whole('height', value[1])


class Swarm(_zarvex._Swarm):
    """A particle swarm, reset on construction as the tools reset theirs.

    Besides its shape and seed, four rules say how its particles move, as zarvex-swarm's
    options of the same names do: each coordinate's step is cognitive * U * (best - x) +
    social * U' * (guide - x) + inertia * (x - previous x), cut to +-max_speed when a limit
    is given. inertia is from 0 to 1, cognitive and social from 0 to 4, max_speed above 0 (at
    most 10^6) or None for no limit; the defaults (0, 2, 2, None) are the program's own swarm.
    Some rules make the swarm diverge: a particle whose coordinates are no longer finite costs
    inf and never becomes a best.

    The arrays (targets, weights, positions, previous_positions, best_positions,
    previous_costs, best_costs) are read-only copies of the swarm as it is when they are read:
    an array keeps what it showed through later steps and resets; read the property again for
    the swarm as it is now. A step scores the particles where they stand, then moves them: the costs it
    found (previous_costs, also called costs) are those of previous_positions, not of
    positions, which the next step scores.
    """

    def __init__(self, particles=_zarvex.DEFAULT_PARTICLES, targets=_zarvex.DEFAULT_TARGETS,
                 space=_zarvex.DEFAULT_SPACE, seed=_zarvex.DEFAULT_SEED,
                 inertia=_zarvex.DEFAULT_INERTIA, cognitive=_zarvex.DEFAULT_COGNITIVE,
                 social=_zarvex.DEFAULT_SOCIAL, max_speed=_zarvex.DEFAULT_MAX_SPEED):
        super().__init__(*_shape(particles, targets, space), _whole('seed', seed),
                         *_rules(inertia, cognitive, social, max_speed))

    def __repr__(self):
        after = '' if self.resets == 0 else ' after %d reset%s' % (
            self.resets, '' if self.resets == 1 else 's')
        # Each rule not at its default, as it would be given again.
        rules = ''.join(', %s %r' % (name, value) for name, value, default in (
            ('inertia', self.inertia, _zarvex.DEFAULT_INERTIA),
            ('cognitive', self.cognitive, _zarvex.DEFAULT_COGNITIVE),
            ('social', self.social, _zarvex.DEFAULT_SOCIAL),
            ('max_speed', self.max_speed, _zarvex.DEFAULT_MAX_SPEED)) if value != default)
        return ('<zarvex.Swarm of %d particles and %d targets in a cube of edge %g, seed %d%s%s, '
                'iteration %d>' % (self.particle_count, self.target_count, self.space,
                                   self.seed, after, rules, self.iteration))

    def step(self):
        """Scores every particle, chooses the guide, moves every particle; returns a Step."""
        return Step(*self._step())

    def run(self, iterations, positions=False, callback=None):
        """Runs `iterations` steps and returns their History.

        The history holds every step's costs and the swarm's diversity and speed after it.
        With positions=True it also holds, for every step, where the particles
        stood when scored (previous_positions), their costs (previous_costs) and where the
        step moved them (positions). callback(swarm, step), when given, is called after each
        step; a false answer (False, 0, numpy.False_, ...) stops the run there, None goes on.
        The callback may look at and draw the swarm, not step, run or reset it. Ctrl+C stops
        the run between two steps.
        """
        iterations = _whole('iterations', iterations)
        positions = _flag('positions', positions)
        if callback is not None and not callable(callback):
            raise TypeError('callback must be callable, not %s' % type(callback).__name__)
        wrapped = None
        if callback is not None:
            def wrapped(swarm, step):
                return callback(swarm, Step(*step))
        return History(self._run(iterations, positions, wrapped))

    def frame(self, size=_zarvex.DEFAULT_FRAME_SIZE, tick=0, turning=False, trails=0):
        """The program's view of the swarm as it is now, `tick` (0 to 200) ticks into its
        iteration, as an H x W x 3 array of bytes: zarvex-render --at's still, pixel for pixel.

        trails=N (0 to 100) draws each particle's path through the ends of its last N moves,
        fading towards the background, as zarvex-render --trails N does. The swarm keeps no
        past positions, so such a frame replays the swarm's steps since it was made, once:
        the next frame with trails goes on from there. Ctrl+C stops a long replay.
        """
        width, height = _size(size)
        return self._frame(width, height, _whole('tick', tick), _flag('turning', turning),
                           _whole('trails', trails))

    def _repr_png_(self):
        return self._frame_png(*_zarvex.DEFAULT_FRAME_SIZE, 0, False, 0)
