"""Frames and films with trails against zarvex-render --trails, pixel for pixel, and the replay
that gives a frame of the module's swarm its trail."""

import os
import signal
import subprocess
import threading

import numpy as np
import pytest

import zarvex
from test_render import tool_still

SIZE = (160, 120)
DIVERGING = dict(inertia=1.0, cognitive=4.0, social=4.0)


def options(rules):
    flags = ['--particles', '40', '--targets', '5']
    for name, value in rules.items():
        flags += ['--' + name.replace('_', '-'), repr(value)]
    return flags


def tool_frame(tools, folder, iteration, tick, trails, rules=(), seed=3, turning=False):
    return tool_still(tools['zarvex-render'], folder, '%d:%d' % (iteration, tick), SIZE, seed,
                      turning, options(dict(rules)) + ['--trails', str(trails)])


# (rules, the frames asked for in turn as (iteration, tick, trails, whether a trail shows)):
# later frames of one swarm go on from the replay of the earlier ones, or start it over for a
# longer trail.
SEQUENCES = [
    (dict(), [(5, 100, 3, True), (12, 30, 10, True), (12, 30, 2, True), (40, 0, 100, True)]),
    (dict(inertia=0.6, max_speed=0.05), [(2, 150, 10, True), (3, 200, 1, True), (30, 60, 25, True)]),
    # Flying apart, the trails soon leave the picture; later, points that left the floats
    # break the lines and their particles are not drawn.
    (DIVERGING, [(8, 80, 20, True), (200, 120, 8, False)]),
]


@pytest.mark.parametrize('rules,frames', SEQUENCES)
def test_frames_with_trails_equal_the_tools_stills(tools, tmp_path, rules, frames):
    swarm = zarvex.Swarm(40, 5, 2.0, 3, **rules)
    for iteration, tick, trails, shows in frames:
        swarm.run(iteration - swarm.iteration)
        ours = swarm.frame(size=SIZE, tick=tick, trails=trails)
        assert np.array_equal(ours, tool_frame(tools, str(tmp_path), iteration, tick, trails, rules)), \
            (iteration, tick, trails)
        assert shows != np.array_equal(ours, swarm.frame(size=SIZE, tick=tick)), (iteration, shows)
    if rules is DIVERGING:
        assert not np.isfinite(swarm.positions).all()


def test_a_turning_frame_with_trails_and_trails_0_as_before(tools, tmp_path):
    swarm = zarvex.Swarm(40, 5, 2.0, 3)
    # Before the first move there is no trail to draw.
    assert np.array_equal(swarm.frame(size=SIZE, tick=50, trails=30), swarm.frame(size=SIZE, tick=50))
    swarm.run(8)
    assert np.array_equal(swarm.frame(size=SIZE, tick=90, turning=True, trails=6),
                          tool_frame(tools, str(tmp_path), 8, 90, 6, turning=True))
    assert swarm.frame(size=SIZE, tick=90, trails=0).tobytes() == swarm.frame(size=SIZE, tick=90).tobytes()


def test_the_replay_follows_resets_and_callbacks():
    # After resets the swarm is nowhere a fresh swarm or the tool could be; the replay must
    # reach it bit for bit, or the frame raises rather than draw another swarm's trail.
    swarm = zarvex.Swarm(30, 4, seed=11, inertia=0.5)
    swarm.run(7)
    swarm.reset()
    swarm.reset()
    swarm.run(9)
    with_trail = swarm.frame(size=SIZE, tick=40, trails=5)
    assert not np.array_equal(with_trail, swarm.frame(size=SIZE, tick=40))
    # A frame drawn by a run's callback, at each step, replays only the steps since the last.
    drawn = []
    swarm.run(4, callback=lambda s, step: drawn.append(s.frame(size=SIZE, tick=40, trails=5)))
    twin = zarvex.Swarm(30, 4, seed=11, inertia=0.5)
    twin.run(7)
    twin.reset()
    twin.reset()
    twin.run(13)
    assert np.array_equal(drawn[-1], twin.frame(size=SIZE, tick=40, trails=5))


def test_ctrl_c_stops_a_long_replay_and_the_next_frame_draws():
    swarm = zarvex.Swarm(5, 2, seed=4)
    swarm.run(3_000_000)
    timer = threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        swarm.frame(size=(32, 24), trails=4)
    timer.join()
    swarm.run(1)
    small = zarvex.Swarm(5, 2, seed=4)
    small.run(3_000_001)
    assert swarm.frame(size=(32, 24), trails=4).tobytes() == small.frame(size=(32, 24), trails=4).tobytes()


def test_film_with_trails_is_the_tools(tools, tmp_path):
    flags = ['--particles', '20', '--targets', '4', '--size', '64x48', '--iterations', '3',
             '--inertia', '0.5', '--trails', '12']
    subprocess.run([tools['zarvex-render'], '--quiet'] + flags + [str(tmp_path / 'tool.gif')], check=True)
    film = zarvex.film(tmp_path / 'trails.gif', iterations=3, size=(64, 48), particles=20,
                       targets=4, inertia=0.5, trails=12, progress=False)
    assert film.frames == 603
    assert (tmp_path / 'trails.gif').read_bytes() == (tmp_path / 'tool.gif').read_bytes()
    zarvex.film(tmp_path / 'none.gif', iterations=3, size=(64, 48), particles=20, targets=4,
                inertia=0.5, trails=0, progress=False)
    assert (tmp_path / 'none.gif').read_bytes() != (tmp_path / 'tool.gif').read_bytes()


REFUSED = [(-1, ValueError, 'trails must be at least 0, not -1'),
           (101, ValueError, r'trails 101 is too large \(at most 100\)'),
           (2**64, ValueError, 'trails 18446744073709551616 is too large'),
           ('3', TypeError, 'trails must be a whole number, not str'),
           (True, TypeError, 'trails must be a whole number, not bool'),
           (2.5, TypeError, 'trails must be a whole number, not float')]


@pytest.mark.parametrize('trails,error,words', REFUSED)
def test_bad_trails_are_refused_by_frame_and_film(tmp_path, trails, error, words):
    swarm = zarvex.Swarm(5, 2)
    swarm.step()
    with pytest.raises(error, match=words):
        swarm.frame(size=(32, 24), trails=trails)
    with pytest.raises(error, match=words):
        zarvex.film(tmp_path / 'film.gif', iterations=1, size=(32, 24), trails=trails, progress=False)
    assert os.listdir(tmp_path) == []
