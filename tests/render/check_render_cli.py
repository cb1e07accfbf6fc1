#!/usr/bin/env python3
"""End-to-end runs of the zarvex-render binary: the bad arguments and the failures, each with its
exit status and its one-line message, and nothing half-made left behind; the progress line on a
terminal only. Usage: check_render_cli.py ZARVEX_RENDER ZARVEX_SWARM"""

import os
import pty
import re
import resource
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from problems import Problems  # noqa: E402

SMALL = ['--size', '64x48']
OLD = b'the output that was there before'


FRAME_BYTES = 320 * 240 * 3  # one frame of the films interrupted below, as the tool sends it


def descendants(pid):
    """The processes below `pid`, whatever process group they are in."""
    children = {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % entry) as f:
                stat = f.read()
        except OSError:
            continue
        # The name is in parentheses and may hold spaces; the parent's id follows the state.
        name = stat[stat.index('(') + 1:stat.rindex(')')]
        parent = int(stat[stat.rindex(')') + 2:].split()[1])
        children.setdefault(parent, []).append((int(entry), name))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child[0])
    return found


def ffmpeg_fed(pid):
    """Whether an ffmpeg started by the process `pid` has read two frames or more."""
    for child, name in descendants(pid):
        if name != 'ffmpeg':
            continue
        try:
            with open('/proc/%d/io' % child) as f:
                read = dict(line.split(': ') for line in f.read().splitlines())
        except OSError:
            continue
        if int(read.get('rchar', 0)) >= 2 * FRAME_BYTES:
            return True
    return False


def main(argv):
    tool, swarm_tool = argv[0], argv[1]
    problems = Problems()
    check = problems.check
    env = dict(os.environ)
    env.pop('DISPLAY', None)

    def run(args, extra_env=None, **kwargs):
        e = dict(env)
        e.update(extra_env or {})
        return subprocess.run([tool] + args, capture_output=True, text=True, check=False, env=e,
                              **kwargs)

    def one_line_error(result, args, status, mentions):
        what = ' '.join(args)
        check(result.returncode == status,
              '%s: exit status %d, not %d (%r)' % (what, result.returncode, status, result.stderr))
        lines = result.stderr.split('\n')
        check(len(lines) == 2 and lines[1] == '' and lines[0].startswith('zarvex-render: '),
              '%s: error is not one line: %r' % (what, result.stderr))
        check(mentions in result.stderr, '%s: error does not say %r: %r' % (what, mentions, result.stderr))
        check(result.stdout == '', '%s: wrote to standard output' % what)

    with tempfile.TemporaryDirectory() as scratch:
        def path(name):
            return os.path.join(scratch, name)

        def leftovers():
            return sorted(n for n in os.listdir(scratch) if n.startswith('.'))

        def existing(name):
            with open(path(name), 'wb') as f:
                f.write(OLD)
            return path(name)

        def intact(name, what):
            with open(path(name), 'rb') as f:
                check(f.read() == OLD, '%s: the existing %s was changed' % (what, name))
            check(leftovers() == [], '%s: left %s behind' % (what, leftovers()))

        # Bad arguments: status 2 before any work, nothing written.
        still = path('still.png')
        bad = [
            (['--bogus', still], 'unknown option \'--bogus\''),
            ([path('still.jpg')], 'OUTPUT must end in .png, .mp4, .webm or .gif'),
            ([], 'no OUTPUT'),
            ([still, path('other.png')], 'unexpected argument'),
            ([still, '--frames', path('frames')], 'not both'),
            ([still, '--size', '0x600'], 'at least 1'),
            ([still, '--size', '800x0'], 'at least 1'),
            ([still, '--size', '-800x600'], 'at least 1'),
            ([still, '--size', '800'], 'WIDTHxHEIGHT'),
            ([still, '--size=99999x600'], 'is too large (at most'),  # beyond EGL's pbuffers
            ([still, '--at', 'x'], '--at'),
            ([still, '--at', '1:'], '--at needs ITER or ITER:TICK'),
            ([still, '--at', '1:201'], 'TICK must be from 0 to 200'),
            ([still, '--at', '-1'], 'at least 0'),
            ([path('film.mp4'), '--at', '3'], 'moment of a still'),
            ([path('film.mp4'), '--every', '0'], '--every must be at least 1'),
            ([path('film.mp4'), '--iterations', '0'], '--iterations must be at least 1'),
            ([path('film.mp4'), '--fps', '0'], '--fps must be greater than 0'),
            ([path('film.mp4'), '--fps', 'fast'], '--fps needs a number'),
            ([path('film.mp4'), '--size', '801x600'], 'even width and height; try 800x600'),
            ([path('film.gif'), '--iterations', '2000000000'], 'MiB in ffmpeg'),
            ([still, '--size'], '--size needs a value'),
        ]
        for args, mentions in bad:
            one_line_error(run(args), args, 2, mentions)
        check(os.listdir(scratch) == [], 'bad arguments left %s' % os.listdir(scratch))

        # The swarm's size is checked as zarvex-swarm checks it, in the same words.
        for args in [['--particles', '0'], ['--targets=x'], ['--space', '0'], ['--space', '1e20'],
                     ['--particles', '2147483647', '--targets', '2147483647']]:
            ours = run([still] + args)
            theirs = subprocess.run([swarm_tool] + args, capture_output=True, text=True, check=False)
            one_line_error(ours, args, 2, '')
            check(ours.stderr.replace('zarvex-render', 'zarvex-swarm') == theirs.stderr,
                  '%s: %r differs from zarvex-swarm\'s %r' % (args, ours.stderr, theirs.stderr))

        result = run(['--help'])
        check(result.returncode == 0 and result.stderr == '', '--help: status %d' % result.returncode)
        for word in ['--frames', '--at', '--iterations', '--every', '--fps', '--size', '--rotate',
                     '--particles', '--targets', '--space', '--quiet', '--version', '.mp4', '.webm',
                     '.gif']:
            check(word in result.stdout, '--help does not mention %s' % word)

        # One version for both tools, alone on its line; it asks for no OUTPUT.
        ours = run(['--version'])
        theirs = subprocess.run([swarm_tool, '--version'], capture_output=True, text=True, check=False)
        check(ours.returncode == 0 and ours.stderr == '' and
              re.fullmatch(r'zarvex-render [0-9]+(\.[0-9]+)*\n', ours.stdout) is not None,
              '--version: status %d, %r' % (ours.returncode, ours.stdout))
        check(ours.stdout.replace('zarvex-render', 'zarvex-swarm') == theirs.stdout,
              '--version: %r differs from zarvex-swarm\'s %r' % (ours.stdout, theirs.stdout))

        # A still needs no --iterations; the other spelling and a swarm of its own size work.
        result = run([path('late.png'), '--at=40', '--size=64x48', '--particles=7', '--targets=2',
                      '--space=3'])
        check(result.returncode == 0 and result.stderr == '' and os.path.getsize(path('late.png')) > 0,
              'a still of iteration 40: status %d, %r' % (result.returncode, result.stderr))

        # Failures on the way: status 1, and an existing output stays as it was.
        one_line_error(run([path('missing/still.png')] + SMALL), ['missing folder'], 1,
                       'cannot write in the folder')
        one_line_error(run([path('missing/film.mp4')] + SMALL), ['missing folder'], 1,
                       'cannot write in the folder')
        os.mkdir(path('folder.png'))
        one_line_error(run([path('folder.png')] + SMALL), ['folder as OUTPUT'], 1, 'it is a folder')
        os.rmdir(path('folder.png'))
        one_line_error(run(['--frames', path('missing/frames')] + SMALL), ['--frames, no parent'], 1,
                       'cannot make the folder')
        existing('file')
        one_line_error(run(['--frames', path('file')] + SMALL), ['--frames on a file'], 1,
                       'a file has that name')
        os.unlink(path('file'))

        existing('film.mp4')
        result = run([path('film.mp4')] + SMALL, {'PATH': path('nowhere')})
        one_line_error(result, ['no ffmpeg'], 1, "Debian's ffmpeg package")
        intact('film.mp4', 'no ffmpeg')

        one_line_error(run([path('still.png')] + SMALL,
                           {'__EGL_VENDOR_LIBRARY_FILENAMES': path('no-vendor.json')}),
                       ['no EGL'], 1, 'no GL: ')
        check(not os.path.exists(path('still.png')) and leftovers() == [], 'no GL: left a file')

        # ffmpeg failing: its last error line is the reason.
        fake = path('bin')
        os.mkdir(fake)
        with open(os.path.join(fake, 'ffmpeg'), 'w') as f:
            f.write('#!/bin/sh\nhead -c 1000 >/dev/null\necho "a warning first" >&2\n'
                    'echo "Conversion failed: out of tea" >&2\nexit 1\n')
        os.chmod(os.path.join(fake, 'ffmpeg'), 0o755)
        result = run([path('film.mp4')] + SMALL, {'PATH': fake + ':' + env.get('PATH', '')})
        one_line_error(result, ['ffmpeg fails'], 1, 'ffmpeg failed: Conversion failed: out of tea')
        intact('film.mp4', 'ffmpeg fails')

        # A full disk, as a file-size limit that the tool and ffmpeg inherit.
        def small_disk():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (2000, 2000))
        existing('still.png')
        result = run([path('still.png'), '--size', '320x240'], preexec_fn=small_disk)
        one_line_error(result, ['full disk, still'], 1, 'could not write')
        intact('still.png', 'full disk, still')
        result = run([path('film.mp4'), '--size', '320x240', '--iterations', '1', '--every', '5', '--rotate'],
                     preexec_fn=small_disk)
        one_line_error(result, ['full disk, film'], 1, 'ffmpeg failed: ')
        intact('film.mp4', 'full disk, film')
        result = run(['--frames', path('frames'), '--size', '320x240', '--iterations', '1'],
                     preexec_fn=small_disk)
        one_line_error(result, ['full disk, frames'], 1, 'could not write')
        check(not os.path.exists(path('frames')), 'full disk, frames: the frames made are left')

        # Interrupted half-way (Ctrl+C reaches ffmpeg too; a kill only the tool): the process
        # ends by the signal, ffmpeg goes, and no file is left but the old one.
        for name, whole_group, sig in [('ctrl-c', True, signal.SIGINT),
                                       ('kill', False, signal.SIGTERM)]:
            for film in ['film.mp4', 'film.gif']:
                existing(film)
                process = subprocess.Popen([tool, path(film), '--size', '320x240', '--quiet'],
                                           env=env, stderr=subprocess.PIPE,
                                           start_new_session=True)
                # Well into the drawing: ffmpeg runs and has frames from the tool, so that the
                # checks below see both ended, not a tool stopped before it began.
                deadline = time.time() + 60
                while (not leftovers() or not ffmpeg_fed(process.pid)) and time.time() < deadline \
                        and process.poll() is None:
                    time.sleep(0.05)
                check(process.poll() is None and ffmpeg_fed(process.pid),
                      '%s, %s: ffmpeg never got a frame to encode' % (name, film))
                if whole_group:
                    os.killpg(process.pid, sig)
                else:
                    os.kill(process.pid, sig)
                process.wait(timeout=60)
                process.stderr.close()
                check(process.returncode == -sig, '%s, %s: ended with %d, not by signal %d'
                      % (name, film, process.returncode, sig))
                intact(film, '%s, %s' % (name, film))
                # No ffmpeg of ours runs on.
                try:
                    os.killpg(process.pid, 0)
                    alive = True
                except ProcessLookupError:
                    alive = False
                check(not alive, '%s, %s: something of the tool still runs' % (name, film))

        # Progress: a line that redraws itself on a terminal, and nothing where stderr is not one.
        film_args = [path('progress.gif'), '--size', '64x48', '--iterations', '1', '--every', '10']
        quiet = run(film_args)
        check(quiet.returncode == 0 and quiet.stderr == '',
              'progress without a terminal: %d %r' % (quiet.returncode, quiet.stderr))
        for extra, wanted in [([], True), (['--quiet'], False)]:
            leader, follower = pty.openpty()
            process = subprocess.Popen([tool] + film_args + extra, env=env, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=follower)
            os.close(follower)
            shown = b''
            while True:
                try:
                    chunk = os.read(leader, 4096)
                except OSError:
                    break
                if not chunk:
                    break
                shown += chunk
            os.close(leader)
            process.wait(timeout=60)
            check(process.returncode == 0, 'progress on a terminal: status %d' % process.returncode)
            text = shown.decode(errors='replace')
            if wanted:
                check('\r' in text and '21/21 frames' in text and '100%' in text,
                      'no progress line on a terminal: %r' % text)
                check(text.rstrip(' ').endswith('\r'), 'the progress line is not cleared: %r' % text)
            else:
                check(text == '', '--quiet on a terminal: %r' % text)

    return problems.report()


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
