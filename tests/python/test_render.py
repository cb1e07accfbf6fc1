"""Frames and films of the module against zarvex-render's, and what they refuse."""

import base64
import json
import os
import subprocess
import sys

import numpy as np
import pytest
from PIL import Image

import zarvex

HERE = os.path.dirname(os.path.abspath(__file__))


def tool_still(tool, folder, at, size, seed=1, rotate=False, shape=()):
    path = os.path.join(folder, 'still.png')
    args = [tool, '--quiet', '--at', at, '--size', '%dx%d' % size, '--seed', str(seed)]
    args += list(shape) + (['--rotate'] if rotate else []) + [path]
    subprocess.run(args, check=True)
    return np.asarray(Image.open(path).convert('RGB'))


# (iterations stepped, tick, size, seed, turning)
FRAMES = [(0, 0, (160, 120), 1, False), (2, 100, (200, 150), 1, True),
          (1, 37, (96, 64), 77, True), (3, 200, (120, 90), 4294967295, False)]


@pytest.mark.parametrize('iterations,tick,size,seed,turning', FRAMES)
def test_frame_equals_the_tools_still(tools, tmp_path, iterations, tick, size, seed, turning):
    swarm = zarvex.Swarm(60, 8, 3.0, seed)
    swarm.run(iterations)
    ours = swarm.frame(size=size, tick=tick, turning=turning)
    theirs = tool_still(tools['zarvex-render'], str(tmp_path), '%d:%d' % (iterations, tick), size,
                        seed, turning, ['--particles', '60', '--targets', '8', '--space', '3'])
    assert ours.shape == (size[1], size[0], 3) and ours.dtype == np.uint8
    assert np.array_equal(ours, theirs)
    # The next frame comes from the same source, after a step.
    swarm.step()
    theirs = tool_still(tools['zarvex-render'], str(tmp_path), '%d:%d' % (iterations + 1, tick),
                        size, seed, turning, ['--particles', '60', '--targets', '8', '--space', '3'])
    assert np.array_equal(swarm.frame(size=size, tick=tick, turning=turning), theirs)


# (rules, iterations stepped, tick): the last a swarm whose particles have left the floats, which
# the view leaves out.
RULED_FRAMES = [(dict(inertia=0.6, max_speed=0.02), 3, 120),
                (dict(cognitive=0.5, social=3.5), 2, 60),
                (dict(inertia=1.0, cognitive=4.0, social=4.0), 250, 150)]


@pytest.mark.parametrize('rules,iterations,tick', RULED_FRAMES)
def test_frame_of_a_swarm_with_rules_equals_the_tools_still(tools, tmp_path, rules, iterations, tick):
    swarm = zarvex.Swarm(40, 5, 2.0, 3, **rules)
    swarm.run(iterations)
    options = ['--particles', '40', '--targets', '5']
    for name, value in rules.items():
        options += ['--' + name.replace('_', '-'), repr(value)]
    theirs = tool_still(tools['zarvex-render'], str(tmp_path), '%d:%d' % (iterations, tick),
                        (120, 90), 3, False, options)
    assert np.array_equal(swarm.frame(size=(120, 90), tick=tick), theirs)
    if iterations < 100:
        # Moving the swarm by the rules shows: the swarm without them is elsewhere. (After
        # 250 iterations both look alike at this size: one gathered on a target, the other
        # gone but for its guide there.)
        plain = zarvex.Swarm(40, 5, 2.0, 3)
        plain.run(iterations)
        assert not np.array_equal(plain.frame(size=(120, 90), tick=tick), theirs)


def test_film_of_a_swarm_with_rules_is_the_tools(tools, tmp_path):
    rules = ['--inertia', '0.5', '--max-speed', '0.01']
    shape = ['--particles', '20', '--targets', '4', '--size', '64x48', '--iterations', '2']
    subprocess.run([tools['zarvex-render'], '--quiet'] + shape + rules + [str(tmp_path / 'tool.gif')],
                   check=True)
    made = zarvex.film(tmp_path / 'ruled.gif', iterations=2, size=(64, 48), particles=20,
                       targets=4, inertia=0.5, max_speed=0.01, progress=False)
    assert made.frames == 402
    assert (tmp_path / 'ruled.gif').read_bytes() == (tmp_path / 'tool.gif').read_bytes()
    zarvex.film(tmp_path / 'plain.gif', iterations=2, size=(64, 48), particles=20, targets=4,
                progress=False)
    assert (tmp_path / 'plain.gif').read_bytes() != (tmp_path / 'tool.gif').read_bytes()


def test_repr_png_is_the_frame(tmp_path):
    swarm = zarvex.Swarm()
    path = tmp_path / 'repr.png'
    path.write_bytes(swarm._repr_png_())
    assert np.array_equal(np.asarray(Image.open(path).convert('RGB')), swarm.frame())


def frame_count(path):
    out = subprocess.run(['ffprobe', '-v', 'error', '-count_frames', '-select_streams', 'v:0',
                          '-show_entries', 'stream=nb_read_frames,width,height', '-of', 'json',
                          str(path)], capture_output=True, text=True, check=True).stdout
    stream = json.loads(out)['streams'][0]
    return int(stream['nb_read_frames']), (stream['width'], stream['height'])


@pytest.mark.parametrize('name,tag', [('tour.mp4', '<video'), ('tour.gif', '<img')])
def test_film_has_201_frames_an_iteration_and_plays_inline(tmp_path, capfd, name, tag):
    path = tmp_path / name
    film = zarvex.film(path, iterations=1, size=(96, 64), particles=20, targets=4, progress=False)
    assert capfd.readouterr().err == ''  # no bar
    assert frame_count(path) == (201, (96, 64))
    assert film.frames == 201
    html = film._repr_html_()
    assert html.startswith(tag)
    assert base64.b64decode(html.split('base64,')[1].split('"')[0]) == path.read_bytes()
    assert os.listdir(tmp_path) == [name]


@pytest.mark.parametrize('arguments,error,words', [
    (dict(path='film.avi'), ValueError, "must end in .mp4, .webm or .gif, not '.*film.avi'"),
    (dict(path='film.mp4', fps=0), ValueError, 'fps must be greater than 0, not 0'),
    (dict(path='film.mp4', fps=-2), ValueError, 'fps must be greater than 0'),
    (dict(path='film.gif', size=(99999, 10)), ValueError, r'size 99999x10 is too large \(at most'),
    (dict(path='film.mp4', particles=0), ValueError, 'particles must be at least 1, not 0'),
    (dict(path='film.mp4', space=-1.0), ValueError, 'space must be greater than 0'),
    (dict(path='film.mp4', iterations='3'), TypeError, 'iterations must be a whole number'),
    (dict(path=3), TypeError, 'path must be a file name'),
    (dict(path='film.mp4', size=800), TypeError, 'size must be a'),
    (dict(path='film.mp4', size=(2**31, 64)), ValueError, 'size 2147483648x64 is too large'),
    (dict(path='film.mp4', seed=2**64), ValueError, 'seed 18446744073709551616 is too large'),
    (dict(path='film.mp4', iterations=10**9), ValueError,
     'a film of 1000000000 iterations has 201000000000 frames, more than the 1000000'),
    (dict(path='film.mp4', progress=None), TypeError, 'progress must be True or False'),
    (dict(path='film.mp4', embed='yes'), TypeError, 'embed must be True, False or None'),
    (dict(path='film.mp4', inertia=float('nan')), ValueError, 'inertia must be a finite number, not nan'),
    (dict(path='film.mp4', social=4.5), ValueError, 'social must be from 0 to 4, not 4.5'),
    (dict(path='film.mp4', max_speed=0), ValueError, 'max_speed must be greater than 0, not 0'),
    (dict(path='film.mp4', cognitive='2'), TypeError, 'cognitive must be a number, not str'),
    (dict(path='film.mp4', max_speed=True), TypeError, 'max_speed must be a number or None'),
])
def test_film_refuses_bad_input_and_leaves_nothing(tmp_path, arguments, error, words):
    import signal
    arguments = dict(arguments)
    if isinstance(arguments['path'], str):
        arguments['path'] = str(tmp_path / arguments['path'])

    def too_long(*_):
        raise TimeoutError('the film was accepted and is being made')

    # A film accepted by mistake would run for ever: the alarm stops it as Ctrl+C would.
    before = signal.signal(signal.SIGALRM, too_long)
    signal.alarm(30)
    try:
        with pytest.raises(error, match=words):
            zarvex.film(**arguments)
    finally:
        signal.alarm(0)
        signal.signal(signal.SIGALRM, before)
    assert os.listdir(tmp_path) == []


@pytest.mark.parametrize('call', ['frame', 'size'])
def test_frame_refuses_bad_size_and_tick(call):
    swarm = zarvex.Swarm(5, 2)
    if call == 'frame':
        with pytest.raises(ValueError, match=r'tick must be from 0 to 200 \(an iteration lasts 201 ticks\)'):
            swarm.frame(tick=201)
    else:
        with pytest.raises(ValueError, match='size 0x600: width and height must be at least 1'):
            swarm.frame(size=(0, 600))


# Each in an interpreter of its own, with what it lacks taken from its environment.
LACKING = [
    ('import zarvex; zarvex.Swarm(5, 2).frame()',
     {'__EGL_VENDOR_LIBRARY_FILENAMES': os.path.join(HERE, 'no-vendor.json')}, 'RuntimeError: no '),
    ('import zarvex; zarvex.film(%r, iterations=1, size=(32, 32))', {'PATH': '/nonexistent'},
     'RuntimeError: .*ffmpeg'),
]


@pytest.mark.parametrize('code,environment,words', LACKING)
def test_missing_gl_or_ffmpeg_is_one_clear_error(tmp_path, code, environment, words):
    env = dict(os.environ, **environment)
    if '%r' in code:
        code = code % str(tmp_path / 'film.mp4')
    run = subprocess.run([sys.executable, '-c', code], capture_output=True, text=True, env=env)
    assert run.returncode == 1
    last = run.stderr.strip().splitlines()[-1]
    assert __import__('re').match(words, last), run.stderr
    assert os.listdir(tmp_path) == []


def test_a_large_film_is_linked_not_embedded(tmp_path, monkeypatch, capfd):
    monkeypatch.chdir(tmp_path)
    film = zarvex.film('small.gif', iterations=1, size=(32, 24), particles=5, targets=2)
    assert '201/201' in capfd.readouterr().err  # the bar, unless progress=False
    assert 'base64,' in film._repr_html_()
    monkeypatch.setattr(zarvex.Film, 'EMBED_LIMIT', os.path.getsize('small.gif') - 1)
    assert film._repr_html_() == '<img src="small.gif">'
    # embed chooses for itself; a file outside the working folder is linked by its full path.
    assert 'base64,' in zarvex.Film('small.gif', 201, embed=True)._repr_html_()
    os.mkdir('elsewhere')
    monkeypatch.chdir('elsewhere')
    linked = zarvex.Film(str(tmp_path / 'small.gif'), 201, embed=False)._repr_html_()
    assert linked == '<img src="%s">' % (tmp_path / 'small.gif')


# (signal, a Python handler of the process's own, the exit status): a kill ends the process
# as the signal would once the film has cleaned up; a handler of the caller's own is obeyed.
KILLS = [('SIGTERM', '', -15), ('SIGHUP', '', -1),
         ('SIGTERM', 'signal.signal(signal.SIGTERM, lambda *_: sys.exit(3)); ', 3)]


@pytest.mark.parametrize('name,handler,status', KILLS)
def test_a_kill_during_a_film_cleans_up_first(tmp_path, name, handler, status):
    import signal
    import time
    code = ('import signal, sys, zarvex; %szarvex.film(%r, iterations=50, size=(160, 120))'
            % (handler, str(tmp_path / 'long.mp4')))
    child = subprocess.Popen([sys.executable, '-c', code], stderr=subprocess.DEVNULL)
    try:
        # Once the film's temporary file is there, the film is under way.
        deadline = time.monotonic() + 60
        while not os.listdir(tmp_path) and time.monotonic() < deadline and child.poll() is None:
            time.sleep(0.05)
        assert os.listdir(tmp_path), 'the film never started'
        child.send_signal(getattr(signal, name))
        assert child.wait(timeout=60) == status
    finally:
        child.kill()
        child.wait()
    assert os.listdir(tmp_path) == []


def test_ctrl_c_abandons_a_film_and_leaves_nothing(tmp_path):
    import signal
    import threading
    timer = threading.Timer(1.0, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        zarvex.film(tmp_path / 'long.mp4', iterations=50, size=(160, 120))
    timer.join()
    assert os.listdir(tmp_path) == []
