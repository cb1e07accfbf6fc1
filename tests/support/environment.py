"""The environment the command-line programs are checked in."""

import os


def without_display(**variables):
    """This process's environment with VARIABLES set and no DISPLAY: the command-line programs
    must need no window system, and one that went looking for a display would fail here."""
    env = dict(os.environ, **variables)
    env.pop('DISPLAY', None)
    return env
