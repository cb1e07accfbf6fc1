#!/usr/bin/env python3
"""Films that ffmpeg reports as made, with status 0, and that are not whole: zarvex-render must
read each back, fail with one line that says why, keep the file that was there and leave nothing
behind. An ffmpeg of our own stands in for the real one: it runs the real one, then spoils the
film as a full disk, a lost write or a cut-short run would. Usage: check_film_faults.py ZARVEX_RENDER

Run with --as-ffmpeg MODE ARGS... it is that ffmpeg: MODE says how it spoils the film."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from environment import without_display  # noqa: E402
from problems import Problems  # noqa: E402

OLD = b'the film that was there before'
# 6 frames of 64x48: ticks 0, 40, ..., 200 of one iteration.
FILM = ['--size', '64x48', '--iterations', '1', '--every', '40', '--quiet']

CASES = [
    # film, how the stand-in spoils it, what the one-line error must say
    ('mp4', 'drop-last', 'it holds 5 of the 6 frames'),
    ('webm', 'drop-last', 'it holds 5 of the 6 frames'),
    ('gif', 'drop-last', 'it holds 5 of the 6 frames'),
    ('mp4', 'no-index', 'the film is not whole'),
    ('gif', 'cut-after-header', 'is not whole'),
    ('gif', 'cut-at-semicolon', 'is not whole'),
    ('gif', 'no-trailer', 'is not whole'),
    ('mp4', 'says-no-space', 'ffmpeg could not write the film: no space left on device'),
    ('gif', 'says-io-error', 'ffmpeg could not write the film: input/output error'),
]


def gif_header_size(data):
    """The signature, the screen descriptor and the global palette, if there is one."""
    flags = data[10]
    return 13 + (3 << ((flags & 7) + 1) if flags & 0x80 else 0)


def mp4_box_offset(data, wanted):
    """Where the top-level box `wanted` starts, or None."""
    at = 0
    while at + 8 <= len(data):
        size, kind = struct.unpack('>I4s', data[at:at + 8])
        if kind == wanted:
            return at
        if size == 1:
            size = struct.unpack('>Q', data[at + 8:at + 16])[0]
        if size < 8:
            return None
        at += size
    return None


def as_ffmpeg(mode, args):
    """Runs the real ffmpeg on the frames given, then spoils the film; exits 0 whatever it did."""
    real = os.environ['ZARVEX_REAL_FFMPEG']
    frames = sys.stdin.buffer.read()
    width, height = map(int, args[args.index('-video_size') + 1].split('x'))
    if mode == 'drop-last':
        frames = frames[:len(frames) - width * height * 3]
    if mode == 'no-index':
        # The index at the end, where a write cut short loses it.
        args = [a for a in args if a != '+faststart']
        args = [a for a, b in zip(args, args[1:] + ['']) if not (a == '-movflags' and b.startswith('-'))]
    subprocess.run([real] + args[1:], input=frames, check=True)
    path = args[-1][len('file:'):]
    with open(path, 'rb') as f:
        film = f.read()
    if mode == 'no-index':
        film = film[:mp4_box_offset(film, b'moov')]
    elif mode == 'cut-after-header':
        film = film[:gif_header_size(film)]
    elif mode == 'cut-at-semicolon':
        # Cut where the byte kept last is the trailer's value: the end alone looks whole.
        film = film[:film.index(b';', gif_header_size(film), len(film) - 1) + 1]
    elif mode == 'no-trailer':
        film = film[:-1]
    elif mode == 'says-no-space':
        print('%s: No space left on device' % args[-1], file=sys.stderr)
    elif mode == 'says-io-error':
        print('%s: Input/output error' % args[-1], file=sys.stderr)
    with open(path, 'wb') as f:
        f.write(film)
    return 0


def main(argv):
    tool = argv[0]
    problems = Problems()
    check = problems.check
    real = shutil.which('ffmpeg')
    if not check(real is not None, 'no ffmpeg to stand in for'):
        return problems.report()

    with tempfile.TemporaryDirectory() as scratch:
        fake_bin = os.path.join(scratch, 'bin')
        os.mkdir(fake_bin)
        fake = os.path.join(fake_bin, 'ffmpeg')
        with open(fake, 'w') as f:
            f.write('#!/bin/sh\nexec "%s" "%s" --as-ffmpeg "$ZARVEX_FAKE_MODE" "$@"\n'
                    % (sys.executable, os.path.abspath(__file__)))
        os.chmod(fake, 0o755)
        films = os.path.join(scratch, 'films')
        os.mkdir(films)
        env = without_display(ZARVEX_REAL_FFMPEG=real, PATH=fake_bin + os.pathsep + os.environ['PATH'])

        # The stand-in, spoiling nothing, makes a film that passes: the faults below are its.
        film = os.path.join(films, 'whole.gif')
        result = subprocess.run([tool, film] + FILM, env=dict(env, ZARVEX_FAKE_MODE='none'),
                                capture_output=True, text=True, check=False)
        check(result.returncode == 0 and result.stderr == '',
              'the stand-in ffmpeg, spoiling nothing: status %d, %r' % (result.returncode, result.stderr))

        for kind, mode, mentions in CASES:
            what = '%s, %s' % (kind, mode)
            film = os.path.join(films, 'film.' + kind)
            with open(film, 'wb') as f:
                f.write(OLD)
            result = subprocess.run([tool, film] + FILM, env=dict(env, ZARVEX_FAKE_MODE=mode),
                                    capture_output=True, text=True, check=False, timeout=120)
            lines = result.stderr.split('\n')
            check(result.returncode == 1, '%s: status %d, not 1 (%r)' % (what, result.returncode, result.stderr))
            check(len(lines) == 2 and lines[0].startswith('zarvex-render: ') and mentions in lines[0],
                  '%s: the error is not one line saying %r: %r' % (what, mentions, result.stderr))
            with open(film, 'rb') as f:
                check(f.read() == OLD, '%s: the film that was there was replaced' % what)
            left = sorted(n for n in os.listdir(films) if n.startswith('.'))
            check(left == [], '%s: left %s' % (what, left))

    return problems.report()


if __name__ == '__main__':
    if len(sys.argv) > 2 and sys.argv[1] == '--as-ffmpeg':
        sys.exit(as_ffmpeg(sys.argv[2], sys.argv[3:]))
    sys.exit(main(sys.argv[1:]))
