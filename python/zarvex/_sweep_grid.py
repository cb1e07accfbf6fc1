"""A study's grid: the swarm's keywords each given one value or a list, every combination of
them, each with every seed, checked by the swarm itself before anything runs."""

import inspect
import itertools
import math
import numbers
import os
import resource

import numpy as np

# What a run keeps beside its best costs: the row of `runs` (settings, seed, two costs, an
# iteration, a time), counted generously.
ROW_BYTES = 256


def swarm_keywords(swarm_class):
    """The keywords the swarm takes, in its own order, with their defaults (None where it has
    none), and whether it takes keywords beyond those (**kwargs)."""
    keywords = {}
    open_ended = False
    for name, parameter in inspect.signature(swarm_class).parameters.items():
        if parameter.kind == parameter.VAR_KEYWORD:
            open_ended = True
        elif parameter.kind in (parameter.POSITIONAL_OR_KEYWORD, parameter.KEYWORD_ONLY):
            keywords[name] = None if parameter.default is parameter.empty else parameter.default
    return keywords, open_ended


def _values(name, given):
    """A keyword's values: a list, tuple, range or 1-D array is a list of them; anything else
    is one value."""
    if isinstance(given, np.ndarray):
        if given.ndim != 1:
            raise ValueError('%s must be one value or a flat list of values, not an array of '
                             'shape %s' % (name, given.shape))
        given = given.tolist()
    if not isinstance(given, (list, tuple, range)):
        return [given]
    values = list(given)
    if not values:
        raise ValueError('%s is an empty list: a study needs at least one value of each keyword'
                         % name)
    _refuse_repeats(name, values)
    return values


def _refuse_repeats(name, values):
    # The same setting twice would count its runs twice in every median.
    seen = set()
    for value in values:
        try:
            key = (type(value), value)
            repeated = key in seen
            seen.add(key)
        except TypeError:
            continue  # unhashable: the swarm refuses it in its own words
        if repeated:
            raise ValueError('%s lists %r twice' % (name, value))


class Grid:
    """Every setting of a study (dicts of the swarm's keywords, in the order they run) and
    its seeds. `varied` names the keywords given, `columns` every keyword the runs record."""

    def __init__(self, swarm_class, grid, seeds):
        keywords, open_ended = swarm_keywords(swarm_class)
        if 'seed' in grid:
            raise TypeError('the seeds of a study are given as seeds=, not seed=')
        unknown = [name for name in grid if name not in keywords]
        if unknown and not open_ended:
            takes = ', '.join(name for name in keywords if name != 'seed')
            raise TypeError('zarvex.Swarm takes no keyword %r (it takes %s)' % (unknown[0], takes))
        self.varied = [name for name in keywords if name in grid] + unknown
        self._lists = [_values(name, grid[name]) for name in self.varied]
        self.columns = self.varied + [name for name in keywords
                                      if name not in grid and name != 'seed']
        self.defaults = {name: keywords[name] for name in self.columns if name not in grid}
        if isinstance(seeds, (str, bytes)) or not hasattr(seeds, '__iter__'):
            raise TypeError('seeds must be a list of whole numbers (a range, say), not %s'
                            % type(seeds).__name__)
        # A range keeps its length without its numbers: a study too large is refused before
        # they are counted out.
        self._seeds = seeds if hasattr(seeds, '__len__') else list(seeds)
        self.settings = None
        self.seeds = None

    @property
    def run_count(self):
        return math.prod(len(values) for values in self._lists) * len(self._seeds)

    def memory_needed(self, iterations, keep_all):
        return self.run_count * (ROW_BYTES + (4 * iterations if keep_all else 0))

    def check(self, swarm_class, iterations, keep_all):
        """Refuses no seeds, a study too large for memory, and what the swarm refuses; then
        holds the settings and the seeds."""
        if len(self._seeds) == 0:
            raise ValueError('seeds is empty: a study needs at least one seed')
        needed = self.memory_needed(iterations, keep_all)
        available = memory_available()
        if needed > available:
            raise MemoryError(
                'a study of %d runs of %d iterations needs about %s of memory for its %s, more '
                'than the %s available%s'
                % (self.run_count, iterations, _mib(needed),
                   'best costs' if keep_all else 'results', _mib(available),
                   "; keep='final' keeps only each run's final values" if keep_all else ''))
        settings = [dict(zip(self.varied, combination))
                    for combination in itertools.product(*self._lists)]
        # Each setting is made once, so that the swarm says in its own words what it refuses.
        for setting in settings:
            swarm_class(**setting)
        seeds = list(self._seeds)
        _refuse_repeats('seeds', seeds)
        # A whole number the swarm takes at both ends of the seeds' span it takes in between;
        # anything else is shown to it, to be refused in its own words.
        whole = [s for s in seeds if isinstance(s, numbers.Integral) and not isinstance(s, bool)]
        others = [s for s in seeds if not (isinstance(s, numbers.Integral) and not isinstance(s, bool))]
        for seed in others[:1] + ([min(whole), max(whole)] if whole else []):
            swarm_class(**settings[0], seed=seed)
        self.settings = settings
        self.seeds = [int(s) for s in seeds]


def _mib(size):
    return '%d MiB' % -(-size // (1 << 20))


def memory_available():
    """What this process may still take: the machine's memory, less what an address-space or
    data limit leaves."""
    page = os.sysconf('SC_PAGE_SIZE')
    budget = os.sysconf('SC_PHYS_PAGES') * page
    try:
        with open('/proc/self/statm') as f:
            fields = f.read().split()
        in_use = {resource.RLIMIT_AS: int(fields[0]) * page,
                  resource.RLIMIT_DATA: int(fields[5]) * page}
    except (OSError, IndexError, ValueError):
        in_use = {resource.RLIMIT_AS: 0, resource.RLIMIT_DATA: 0}
    for limit, used in in_use.items():
        soft, _ = resource.getrlimit(limit)
        if soft != resource.RLIM_INFINITY:
            budget = min(budget, max(soft - used, 0))
    return budget
