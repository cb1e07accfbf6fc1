"""Frames of swarms in cubes of any edge the module takes: each cube framed as the program's
own cube of edge 2 is, the same swarm scaled showing as the same picture."""

import numpy as np
import pytest

import zarvex

SIZE = (200, 150)
SMALLEST, LARGEST = 1e-45, 1.06502314e19  # the smallest positive float; the module's largest


def violet_box(frame):
    """Rows and columns that the wire cube's violet reaches: no green, blue ahead of red."""
    r, g, b = (frame[:, :, i].astype(int) for i in range(3))
    rows, columns = np.nonzero((g < 8) & (b >= 40) & (r >= b // 4) & (r <= b))
    assert rows.size, 'no cube in the picture'
    return rows.min(), rows.max(), columns.min(), columns.max()


@pytest.fixture(scope='module')
def own():
    return zarvex.Swarm().frame(size=SIZE)


def test_own_cube_is_whole_inside_the_picture(own):
    top, bottom, left, right = violet_box(own)
    assert 0 < top < bottom < SIZE[1] - 1 and 0 < left < right < SIZE[0] - 1


@pytest.mark.parametrize('space', [0.01, 10.0, 50.0, 1000.0, LARGEST])
def test_a_scaled_swarm_looks_as_the_programs_own(own, space):
    # Seed 1 in any cube is the program's first swarm scaled by the edge over 2.
    frame = zarvex.Swarm(space=space).frame(size=SIZE)
    assert violet_box(frame) == violet_box(own)
    differing = (np.abs(frame.astype(int) - own.astype(int)).max(axis=2) > 2).sum()
    assert differing <= SIZE[0] * SIZE[1] // 500


def test_the_smallest_cube_shows_its_swarm_at_the_corners(own):
    # Its only coordinates are 0 and the edge: everything sits on a corner, inside the frame.
    frame = zarvex.Swarm(space=SMALLEST).frame(size=SIZE)
    top, bottom, left, right = violet_box(own)
    texts = frame.min(axis=2) >= 250
    rows, columns = np.nonzero((frame.max(axis=2) >= 8) & ~texts)
    assert rows.size > 0
    assert rows.min() >= top - 3 and rows.max() <= bottom + 3
    assert columns.min() >= left - 3 and columns.max() <= right + 3
