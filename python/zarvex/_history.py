"""What a run did, step by step."""


class History:
    """Arrays of one row a step: iteration, guide, guide_cost, mean_cost, best_cost, and,
    for a run with positions=True, positions (steps x N x 3) and costs (steps x N)."""

    def __init__(self, arrays):
        self.iteration = arrays['iteration']
        self.guide = arrays['guide']
        self.guide_cost = arrays['guide_cost']
        self.mean_cost = arrays['mean_cost']
        self.best_cost = arrays['best_cost']
        self.positions = arrays.get('positions')
        self.costs = arrays.get('costs')

    def __len__(self):
        return len(self.iteration)

    def __repr__(self):
        extra = ' with positions' if self.positions is not None else ''
        return '<zarvex.History of %d steps%s>' % (len(self), extra)

    def plot(self, ax=None):
        """Draws the guide's cost and the best cost so far against the iteration, as
        zarvex-swarm --plot does, on `ax` or on new axes; returns the axes."""
        try:
            import matplotlib.pyplot as plt
        except ImportError:
            raise ImportError('History.plot needs matplotlib (Debian: python3-matplotlib)') from None
        if ax is None:
            ax = plt.figure().add_subplot()
        ax.plot(self.iteration, self.guide_cost, label='guide cost')
        ax.plot(self.iteration, self.best_cost, label='best cost so far')
        ax.set_xlabel('iteration')
        ax.set_ylabel('cost')
        ax.set_yscale('log')
        ax.set_title('Cost history of the swarm')
        ax.legend()
        return ax
