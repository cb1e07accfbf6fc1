"""Zarvex's particle swarm in Python: the swarm as numpy arrays, its view as frames and films.

    >>> import zarvex
    >>> swarm = zarvex.Swarm(seed=7)
    >>> history = swarm.run(100)
    >>> swarm.frame().shape
    (600, 800, 3)

Every number is the program's own, bit for bit: a swarm of seed 1 is the one the program and
its tools show.
"""

import numbers
from collections import namedtuple

from . import _zarvex
from ._film import Film, film
from ._history import History
from ._sweep import Sweep, sweep

__all__ = ['Swarm', 'Step', 'History', 'Film', 'film', 'sweep', 'Sweep']

Step = namedtuple('Step', 'iteration guide guide_cost mean_cost best_cost')
Step.__doc__ = "One step's summary, the numbers zarvex-swarm --format summary prints."


def _whole(name, value):
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError('%s must be a whole number, not %s' % (name, type(value).__name__))
    return int(value)


def _real(name, value):
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError('%s must be a number, not %s' % (name, type(value).__name__))
    return float(value)


def _flag(name, value):
    if not isinstance(value, bool):
        raise TypeError('%s must be True or False, not %s' % (name, type(value).__name__))
    return value


def _size(value):
    if not isinstance(value, (tuple, list)) or len(value) != 2:
        raise TypeError('size must be a (width, height) pair, not %r' % (value,))
    return _whole('width', value[0]), _whole('height', value[1])


class Swarm(_zarvex._Swarm):
    """A particle swarm, reset on construction as the tools reset theirs.

    The arrays (targets, weights, positions, previous_positions, best_positions, costs,
    best_costs) are read-only views of the swarm's own memory: they follow it as it steps.
    """

    def __init__(self, particles=200, targets=30, space=2.0, seed=1):
        super().__init__(_whole('particles', particles), _whole('targets', targets),
                         _real('space', space), _whole('seed', seed))

    def __repr__(self):
        return ('<zarvex.Swarm of %d particles and %d targets in a cube of edge %g, seed %d, '
                'iteration %d>' % (self.particle_count, self.target_count, self.space,
                                   self.seed, self.iteration))

    def step(self):
        """Scores every particle, chooses the guide, moves every particle; returns a Step."""
        return Step(*self._step())

    def run(self, iterations, positions=False, callback=None):
        """Runs `iterations` steps and returns their History.

        With positions=True the history also holds every step's positions and costs.
        callback(swarm, step), when given, is called after each step; returning False
        stops the run there. Ctrl+C stops the run between two steps.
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

    def frame(self, size=(800, 600), tick=0, turning=False):
        """The program's view of the swarm as it is now, `tick` (0 to 200) ticks into its
        iteration, as an H x W x 3 array of bytes: zarvex-render --at's still, pixel for pixel.
        """
        width, height = _size(size)
        return self._frame(width, height, _whole('tick', tick), _flag('turning', turning))

    def _repr_png_(self):
        return self._frame_png(800, 600, 0, False)
