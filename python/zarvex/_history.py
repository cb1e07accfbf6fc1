"""What a run did, step by step."""

import numpy as np


def _column(key, doc):
    """A read-only property for one of the run's arrays; None when the run did not keep it."""
    return property(lambda self: self._arrays.get(key), doc=doc)


class History:
    """What a run did, one row a step.

    Each step scores every particle where it stands, chooses the guide, then moves every
    particle. So step k's costs belong to where the particles stood before its move:
    previous_positions[k] and previous_costs[k] go together, and positions[k] is where step
    k left them, scored by step k + 1. Row k of the summary arrays (iteration, guide,
    guide_cost, mean_cost, best_cost, diversity, speed) is step k's, as zarvex-swarm
    --measures prints it.
    """

    def __init__(self, arrays):
        self._arrays = arrays
        trail = arrays.get('positions')
        self._positions = None if trail is None else trail[1:]
        self._previous_positions = None if trail is None else trail[:-1]

    iteration = _column('iteration', """The swarm's iteration after each step (int64): 1 for the
        first step of a swarm.""")
    guide = _column('guide', """The particle each step chose to follow (int64): the one with
        the lowest best cost.""")
    guide_cost = _column('guide_cost', """The guide's cost in each step (float32). The guide is
        the particle with the lowest best cost, so without inertia this equals best_cost at
        every step; with inertia the guide may have moved off its best, and cost more.""")
    mean_cost = _column('mean_cost', """The mean of each step's finite costs (float32); inf when
        none is finite, as every cost then is.""")
    best_cost = _column('best_cost', """The lowest cost any particle has had up to and including
        each step (float32).""")
    diversity = _column('diversity', """The mean distance of a particle from the particles'
        centroid after each step's move (float32): how spread out the swarm is.""")
    speed = _column('speed', """The mean length of the particles' moves in each step (float32):
        how fast the swarm still goes.""")

    @property
    def positions(self):
        """Where each step's move left the particles, steps x N x 3 float32; None unless the run
        had positions=True. Not what previous_costs scores: see previous_positions."""
        return self._positions

    @property
    def previous_positions(self):
        """Where the particles stood when each step scored them, before its move: steps x N x 3
        float32, sitting beside previous_costs; None unless the run had positions=True. Row 0
        is where the run started, row k is positions[k - 1]."""
        return self._previous_positions

    previous_costs = _column('costs', """Each step's cost of every particle at
        previous_positions, steps x N float32; None unless the run had positions=True.""")
    costs = _column('costs', """The same array as previous_costs, under the name it first had:
        costs[k] belongs to previous_positions[k], not to positions[k].""")

    def __len__(self):
        return len(self.iteration)

    def __repr__(self):
        extra = ' with positions' if self.positions is not None else ''
        return '<zarvex.History of %d steps%s>' % (len(self), extra)

    def plot(self, ax=None):
        """Draws the guide's cost and the best cost so far against the iteration, as
        zarvex-swarm --plot does, on `ax` or on new axes, and the swarm's diversity on axes of
        its own beneath them, sharing their iterations; returns the costs' axes (the
        diversity's is `ax.diversity_axes`).

        The guide is the particle with the lowest best cost, so without inertia its cost is the
        best cost so far: the two lines lie on each other, drawn one dashed over the other, and
        the legend says why. With inertia the guide may move off its best and the lines part.
        """
        try:
            import matplotlib.pyplot as plt
            from matplotlib import ticker
        except ImportError:
            raise ImportError('History.plot needs matplotlib (Debian: python3-matplotlib)') from None
        if ax is None:
            # Laid out as drawn, so that a plain savefig keeps the axis labels whole.
            figure = plt.figure(layout='constrained')
            ax, below = figure.subplots(2, 1, sharex=True, height_ratios=[2, 1])
        else:
            below = _axes_beneath(ax)
        holds = np.array_equal(self.guide_cost, self.best_cost)
        ax.plot(self.iteration, self.guide_cost,
                label='guide cost (the guide holds the best cost)' if holds else 'guide cost',
                color='tab:orange', linestyle='--', linewidth=1.5, zorder=3)
        ax.plot(self.iteration, self.best_cost, label='best cost so far', color='tab:blue',
                linewidth=4, alpha=0.5, zorder=2)
        ax.set_ylabel('cost')
        ax.set_yscale('log')
        finite = self.best_cost[(self.best_cost > 0) & (self.best_cost < float('inf'))]
        if len(finite) and finite.max() < 10 * finite.min():
            # Less than a decade has no power of ten to label: plain numbers read better than
            # 1.225x10^0.
            plain = ticker.FuncFormatter(lambda value, _: '%g' % value)
            ax.yaxis.set_major_formatter(plain)
            ax.yaxis.set_minor_formatter(plain)
        ax.set_title('Cost history of the swarm')
        ax.legend()
        # The iterations are labelled once, beneath the lowest axes.
        ax.tick_params(axis='x', labelbottom=False)
        below.plot(self.iteration, self.diversity, color='tab:green', linewidth=1.5,
                   label='diversity')
        below.set_xlabel('iteration')
        below.set_ylabel('diversity')
        # A diverging swarm's diversity grows beyond any linear scale, and turns infinite.
        shown = self.diversity[(self.diversity > 0) & (self.diversity < float('inf'))]
        if len(shown) and shown.max() >= 1000 * shown.min():
            below.set_yscale('log')
        ax.diversity_axes = below
        return ax


def _axes_beneath(ax):
    """New axes below `ax` sharing its iterations: its place in a grid of subplots is split in
    two, or, for axes placed by hand, the lower third of its rectangle is given up."""
    # Axes placed by hand have no cell in a grid (nor, before matplotlib 3.7, the method that
    # gives it); matplotlib's calls for a subplot's cell are get_subplotspec and subgridspec.
    cell = getattr(ax, 'get_subplotspec', lambda: None)()
    if cell is not None:
        upper, lower = cell.subgridspec(2, 1, height_ratios=[2, 1])
        ax.set_subplotspec(upper)
        return ax.figure.add_subplot(lower, sharex=ax)
    box = ax.get_position()
    height = box.height / 3
    ax.set_position([box.x0, box.y0 + height, box.width, box.height - height])
    return ax.figure.add_axes([box.x0, box.y0, box.width, height * 0.8], sharex=ax)
