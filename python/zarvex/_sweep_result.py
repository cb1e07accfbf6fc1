"""What a study found: a row a run, the best cost of every run at every iteration, and the
summaries and picture of them that papers on swarms show."""

import html

import numpy as np


class Sweep:
    """A study's results.

    runs: a pandas DataFrame, a row a run: the swarm's keywords and the seed, the final best
        and guide costs, the first iteration at which the best cost came within 1% of its
        final value (iteration_within_1pct), and the run's time in seconds.
    best_cost: a float32 array, a row a run in runs' order, a column an iteration (None for
        a study made with keep='final').
    settings: the keywords that tell the study's settings apart.
    """

    def __init__(self, runs, best_cost, settings):
        self.runs = runs
        self.best_cost = best_cost
        self.settings = list(settings)

    def __repr__(self):
        kept = ('%d iterations' % self.best_cost.shape[1] if self.best_cost is not None
                else 'final values only')
        return '<zarvex.Sweep of %d runs, %d settings, %s>' % (
            len(self.runs), len(self._groups()), kept)

    def _groups(self):
        """The rows of each setting, in the study's order."""
        keys = self.settings[0] if len(self.settings) == 1 else self.settings
        return self.runs.groupby(keys, sort=False, dropna=False).indices

    def _label(self, key):
        values = key if isinstance(key, tuple) else (key,)
        # No speed limit is None to the swarm, and a missing value (NaN) to pandas.
        return ', '.join('%s=%s' % (name, None if value != value else value)
                         for name, value in zip(self.settings, values))

    def summary(self):
        """Per setting, the count, median, quartiles, minimum and maximum of the final best
        cost, as a DataFrame indexed by the settings."""
        # A setting of None (no speed limit) is a setting like any other, not a missing one.
        costs = self.runs.groupby(self.settings, sort=False, dropna=False)['final_best_cost']
        table = costs.agg(['count', 'median', 'min', 'max'])
        table.insert(1, 'q1', costs.quantile(0.25))
        table.insert(3, 'q3', costs.quantile(0.75))
        return table[['count', 'median', 'q1', 'q3', 'min', 'max']]

    def plot(self, ax=None):
        """Draws, per setting, the median best cost over the iterations with the band between
        its quartiles, on `ax` or on new axes; returns the axes."""
        if self.best_cost is None:
            raise ValueError("this study kept only each run's final values (keep='final'): "
                             'it has no best cost over the iterations to plot')
        try:
            import matplotlib.pyplot as plt
        except ImportError:
            raise ImportError('Sweep.plot needs matplotlib (Debian: python3-matplotlib)') from None
        if ax is None:
            ax = plt.figure().add_subplot()
        iterations = np.arange(1, self.best_cost.shape[1] + 1)
        low, high = np.inf, 0.0
        for key, rows in self._groups().items():
            # Runs with infinite costs (a target of weight 0) make no band there, not an error.
            with np.errstate(invalid='ignore'):
                q1, median, q3 = np.percentile(self.best_cost[rows], [25, 50, 75], axis=0)
            line, = ax.plot(iterations, median, label=self._label(key))
            ax.fill_between(iterations, q1, q3, color=line.get_color(), alpha=0.25, linewidth=0)
            shown = np.concatenate([q1, q3])
            shown = shown[np.isfinite(shown) & (shown > 0)]
            if shown.size:
                low, high = min(low, shown.min()), max(high, shown.max())
        # Either axis is logarithmic where it spans decades: a swarm settles in its first few
        # steps of thousands, and costs may fall by orders of magnitude.
        if high >= 10 * low:
            ax.set_yscale('log')
        if len(iterations) >= 100:
            ax.set_xscale('log')
        ax.set_xlabel('iteration')
        ax.set_ylabel('best cost so far')
        ax.set_title('Median best cost over %d seeds a setting, quartiles shaded'
                     % max(len(rows) for rows in self._groups().values()))
        ax.legend()
        return ax

    def _repr_html_(self):
        return ('<p>%s</p>' % html.escape(repr(self))) + self.summary().to_html()

    def to_csv(self, path):
        """Writes `runs` as CSV, a row a run; float32 costs read back as float32 are the same
        numbers."""
        self.runs.to_csv(path, index=False)

    def save_best_cost(self, path):
        """Writes `best_cost` as a numpy .npy file (numpy.load reads it back)."""
        if self.best_cost is None:
            raise ValueError("this study kept only each run's final values (keep='final'): "
                             'it has no best cost over the iterations to save')
        np.save(path, self.best_cost)
