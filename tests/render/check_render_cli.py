#!/usr/bin/env python3
"""End-to-end runs of the zarvex-render binary: the bad arguments and the failures, each with its
exit status and its one-line message, and nothing half-made left behind; the progress line on a
terminal only. Usage: check_render_cli.py ZARVEX_RENDER ZARVEX_SWARM"""

import fcntl
import os
import pty
import re
import resource
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from environment import without_display  # noqa: E402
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


def wait_for(condition, timeout=60):
    """Waits until condition() holds; False if it did not within a generous timeout."""
    deadline = time.time() + timeout
    while not condition():
        if time.time() > deadline:
            return False
        time.sleep(0.02)
    return True


def gone(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return True
    # A zombie is gone too: it only waits for its parent to read its status.
    try:
        with open('/proc/%d/stat' % pid) as f:
            return f.read().rsplit(')', 1)[1].split()[0] == 'Z'
    except OSError:
        return True


def default_signals():
    """In the child before the tool starts: the interrupts at their defaults, whatever this
    check inherited (a shell's background job ignores SIGINT, and the tool keeps what it is
    given ignored)."""
    for sig in [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]:
        signal.signal(sig, signal.SIG_DFL)


def in_session(sid):
    """The live processes of session `sid`."""
    members = []
    for name in os.listdir('/proc'):
        if not name.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % name) as f:
                fields = f.read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        if fields[0] != 'Z' and int(fields[3]) == sid:
            members.append(int(name))
    return members


def on_terminal(command, env, columns=None):
    """Runs the command with its standard error on a terminal of `columns` columns; returns
    its exit status and what it showed there."""
    leader, follower = pty.openpty()
    if columns:
        fcntl.ioctl(follower, termios.TIOCSWINSZ, struct.pack('HHHH', 24, columns, 0, 0))
    process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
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
    process.wait(timeout=120)
    return process.returncode, shown.decode(errors='replace')


def main(argv):
    tool, swarm_tool = os.path.abspath(argv[0]), os.path.abspath(argv[1])
    problems = Problems()
    check = problems.check
    env = without_display()

    def run(args, extra_env=None, **kwargs):
        return subprocess.run([tool] + args, capture_output=True, text=True, check=False,
                              env=without_display(**(extra_env or {})), **kwargs)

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
            # An empty value is no value, and an option is not the value of the one before.
            ([still, '--iterations=', '3'], '--iterations needs a value'),
            (['--frames', '--quiet'], '--frames needs a value'),
            ([still, '--size', '--quiet'], '--size needs a value'),
            # Each message names the real cause and the real limit.
            ([path('film.mp4'), '--iterations', '-99999999999999999999'], 'must be at least 1'),
            ([path('film.mp4'), '--fps', '-inf'], 'must be greater than 0'),
            ([path('film.mp4'), '--fps', 'nan'], '--fps needs a number'),
            ([path('film.mp4'), '--fps', '1e-400'], '--fps 1e-400 is too small (at least 0.002'),
            ([path('film.mp4'), '--fps', '1e-6'], 'too small (at least 0.002'),
            ([path('film.mp4'), '--every', '10000000'], 'below the least a film takes'),
            ([still, '--size', '-99999999999x1'], 'at least 1'),
            ([still, '--', path('a.png'), path('b.png')], 'unexpected argument'),
            ([still, '--trails', '101'], '--trails 101 is too large (at most 100)'),
            ([still, '--trails', '-1'], '--trails must be at least 0'),
            ([still, '--trails', 'nan'], '--trails needs a whole number'),
            ([still, '--trails', '2.5'], '--trails needs a whole number'),
        ]
        for args, mentions in bad:
            one_line_error(run(args), args, 2, mentions)
        check(os.listdir(scratch) == [], 'bad arguments left %s' % os.listdir(scratch))

        # The swarm's size is checked as zarvex-swarm checks it, in the same words.
        # So are its rules.
        for args in [['--particles', '0'], ['--targets=x'], ['--space', '0'], ['--space', '1e20'],
                     ['--particles', '2147483647', '--targets', '2147483647'],
                     ['--inertia', 'nan'], ['--cognitive', 'inf'], ['--social=-inf'],
                     ['--inertia', '1.5'], ['--social', '-0.1'], ['--max-speed', '0'],
                     ['--max-speed', '1e7'], ['--cognitive', 'x']]:
            ours = run([still] + args)
            theirs = subprocess.run([swarm_tool] + args, capture_output=True, text=True, check=False)
            one_line_error(ours, args, 2, '')
            check(ours.stderr.replace('zarvex-render', 'zarvex-swarm') == theirs.stderr,
                  '%s: %r differs from zarvex-swarm\'s %r' % (args, ours.stderr, theirs.stderr))

        # A size beyond any int is too large for GL's real limit, not for an int's.
        result = run([still, '--size', '2147483648x1'])
        one_line_error(result, ['--size beyond an int'], 2, 'is too large')
        check('2147483647' not in result.stderr, 'a size beyond an int: %r' % result.stderr)

        # "--" ends the options: a name that looks like one is an OUTPUT after it.
        result = run(SMALL + ['--quiet', '--', '--still.png'], cwd=scratch)
        check(result.returncode == 0 and result.stderr == '' and os.path.exists(path('--still.png')),
              'an OUTPUT after --: %d %r' % (result.returncode, result.stderr))
        if os.path.exists(path('--still.png')):
            os.unlink(path('--still.png'))

        # The rules change the swarm a still shows, the same on every run; given as their
        # defaults they change nothing.
        def still_of(name, args):
            result = run([path(name), '--quiet', '--at', '4:120'] + SMALL + args)
            check(result.returncode == 0 and result.stderr == '',
                  '%s: %d %r' % (args, result.returncode, result.stderr))
            with open(path(name), 'rb') as f:
                picture = f.read()
            os.unlink(path(name))
            return picture
        plain = still_of('plain.png', [])
        ruled = still_of('ruled.png', ['--inertia', '0.6', '--social', '1', '--max-speed', '0.1'])
        check(still_of('default.png', ['--inertia', '0', '--cognitive', '2', '--social=2']) == plain,
              'the default rules given change the still')
        check(ruled != plain, 'the rules do not change the still')
        check(still_of('again.png', ['--max-speed=0.1', '--social', '1', '--inertia', '0.6']) == ruled,
              'the same rules give another still')
        # A swarm whose particles have flown off to infinity is drawn without them.
        diverged = still_of('diverged.png', ['--at', '40', '--inertia', '1', '--cognitive', '4',
                                             '--social', '4'])
        check(diverged != plain, 'the diverging swarm looks like the default one')
        # So are the ends of its trails that are no longer finite.
        trailed = still_of('diverged-trails.png', ['--at', '40:100', '--inertia', '1', '--cognitive',
                                                   '4', '--social', '4', '--trails', '100'])
        check(trailed != diverged, 'the diverging swarm\'s trails are not drawn')
        # The program's view runs such a swarm for 100,000 iterations to its end, trails and all.
        still_of('diverged-late.png', ['--at', '100000:200', '--inertia', '1', '--cognitive', '4',
                                       '--social', '4', '--trails', '10'])

        result = run(['--help'])
        check(result.returncode == 0 and result.stderr == '', '--help: status %d' % result.returncode)
        for word in ['--frames', '--at', '--iterations', '--every', '--fps', '--size', '--rotate', '--trails',
                     '--inertia', '--cognitive', '--social', '--max-speed', '--particles', '--targets', '--space', '--quiet', '--version', '.mp4', '.webm',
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

        real_ffmpeg = shutil.which('ffmpeg', path=env.get('PATH'))

        def fake_ffmpeg(name, script):
            """A folder holding an ffmpeg made of `script`, and the environment that finds it
            first; $out is the file it was asked to write."""
            folder = path('bin-' + name)
            os.mkdir(folder)
            with open(os.path.join(folder, 'ffmpeg'), 'w') as f:
                f.write('#!/bin/sh\nfor a; do out=${a#file:}; done\n' + script)
            os.chmod(os.path.join(folder, 'ffmpeg'), 0o755)
            return {'PATH': folder + ':' + env.get('PATH', '')}

        # ffmpeg's status is not trusted: ffmpeg 5.1 exits with 0 after a failed write of the
        # trailer, and an ffmpeg that writes nothing or no whole film must not pass either.
        lying = [
            ('trailer', 'cat >/dev/null\nprintf "\\000\\000\\000\\040ftypisom" >"$out"\n'
                        'echo "Error writing trailer of file:$out: No space left on device" >&2\n'
                        'echo "Error closing file file:$out: No space left on device" >&2\n',
             'no space left on device'),
            ('nothing', 'cat >/dev/null\n', 'wrote no film'),
            ('garbage', 'cat >/dev/null\necho "no film at all" >"$out"\n', 'not whole'),
        ]
        for name, script, mentions in lying:
            fake = fake_ffmpeg(name, script)
            for film in ['film.mp4', 'film.webm', 'film.gif']:
                existing(film)
                result = run([path(film)] + SMALL + ['--iterations', '1', '--every', '20'], fake)
                one_line_error(result, ['ffmpeg exits 0', name, film], 1, mentions)
                intact(film, 'ffmpeg exits 0, %s, %s' % (name, film))

        # A real full disk, where a private mount is allowed: ffmpeg itself exits 0 there.
        disk = path('disk')
        os.mkdir(disk)
        with open(os.path.join(disk, 'a.mp4'), 'wb') as f:
            f.write(OLD)
        mounted = subprocess.run(
            ['unshare', '-rm', 'sh', '-c', 'mount -t tmpfs -o size=16k none "$1" && shift && '
             'echo mounted && exec "$@"', 'sh', disk, tool, os.path.join(disk, 'a.mp4'),
             '--size', '320x240', '--iterations', '1', '--every', '4'],
            capture_output=True, text=True, check=False, env=env)
        if mounted.stdout.startswith('mounted'):
            mounted.stdout = ''
            one_line_error(mounted, ['a full disk'], 1, 'no space left on device')
        else:
            print('no private mount here (%s): the real full disk is not tried'
                  % mounted.stderr.strip()[:100])

        # A wrapper whose child never reads: the pipe fills, the tool must still hear a signal,
        # end the whole group and leave nothing behind.
        fake = fake_ffmpeg('hung', 'echo $$ >"%s"\nhead -c 1 >/dev/null\nexec 3<&0\n'
                                   'sleep 100000 <&3 &\n'
                                   'echo $! >>"%s"\ntouch "%s"\nwait\n'
                           % (path('pids'), path('pids'), path('fed')))
        existing('film.mp4')
        process = subprocess.Popen([tool, path('film.mp4'), '--size', '1024x768', '--quiet'],
                                   env=dict(env, **fake), stderr=subprocess.PIPE,
                                   preexec_fn=default_signals)
        check(wait_for(lambda: os.path.exists(path('fed'))), 'hung ffmpeg: it was never fed')
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            check(False, 'hung ffmpeg: the tool did not end on SIGTERM')
        process.stderr.close()
        check(process.returncode == -signal.SIGTERM,
              'hung ffmpeg: ended with %d, not by SIGTERM' % process.returncode)
        with open(path('pids')) as f:
            pids = [int(p) for p in f.read().split()]
        check(len(pids) == 2, 'hung ffmpeg: pids %s' % pids)
        check(wait_for(lambda: all(gone(p) for p in pids), 30),
              'hung ffmpeg: left %s running' % [p for p in pids if not gone(p)])
        for p in pids:
            try:
                os.kill(p, signal.SIGKILL)
            except ProcessLookupError:
                pass
        os.unlink(path('pids'))
        intact('film.mp4', 'hung ffmpeg')

        # ffmpeg flooding its standard error: the tool keeps only the end of it. What the tool
        # holds is measured once it draws (a frame has come) and again after the flood.
        flood = 200 << 20
        frame_bytes = 64 * 48 * 3
        fake = fake_ffmpeg('flood', 'head -c %d >/dev/null\ntouch "%s"\n'
                                    'while [ ! -e "%s" ]; do sleep 0.05; done\n'
                                    'yes "ffmpeg says a lot" | head -n %d >&2\ntouch "%s"\n'
                                    'cat >/dev/null\nwhile [ ! -e "%s" ]; do sleep 0.05; done\n'
                                    'echo "Conversion failed: last words" >&2\nexit 1\n'
                           % (frame_bytes, path('drawing'), path('measured'), flood // 18,
                              path('flooded'), path('go')))

        def held(pid):
            """The tool's resident memory and the size of the files it holds open."""
            total = 0
            with open('/proc/%d/status' % pid) as f:
                for line in f:
                    if line.startswith('VmRSS:'):
                        total += int(line.split()[1]) * 1024
            fds = '/proc/%d/fd' % pid
            for fd in os.listdir(fds):
                try:
                    if not os.path.basename(os.readlink(os.path.join(fds, fd))).startswith('.film'):
                        total += os.stat(os.path.join(fds, fd)).st_size
                except OSError:
                    pass
            return total

        existing('film.mp4')
        # Under the sanitizers freed memory waits in a quarantine of 256 MB before reuse: that
        # is not the tool holding on to it.
        asan = env.get('ASAN_OPTIONS', '')
        fake['ASAN_OPTIONS'] = (asan + ':' if asan else '') + 'quarantine_size_mb=0'
        process = subprocess.Popen([tool, path('film.mp4')] + SMALL + ['--iterations', '1', '--every', '20'],
                                   env=dict(env, **fake), stderr=subprocess.PIPE, text=True)
        check(wait_for(lambda: os.path.exists(path('drawing'))), 'flood: no frame came')
        before = held(process.pid)
        open(path('measured'), 'w').close()
        check(wait_for(lambda: os.path.exists(path('flooded')), 300), 'flood: never flooded')
        grown = held(process.pid) - before
        check(grown < flood // 2, 'flood: the tool took %d MiB more for %d MiB of ffmpeg\'s words'
              % (grown >> 20, flood >> 20))
        open(path('go'), 'w').close()
        stderr = process.communicate(timeout=60)[1]
        one_line_error(subprocess.CompletedProcess([], process.returncode, '', stderr), ['flood'], 1,
                       'ffmpeg failed: Conversion failed: last words')
        intact('film.mp4', 'flood')

        # A signal ignored when the tool started (nohup, a background job) stays ignored.
        fake = fake_ffmpeg('late', 'touch "%s"\nwhile [ ! -e "%s" ]; do sleep 0.05; done\n'
                                   'exec "%s" "$@"\n' % (path('started'), path('go2'), real_ffmpeg))
        for sig in [signal.SIGHUP, signal.SIGINT]:
            existing('film.mp4')
            process = subprocess.Popen([tool, path('film.mp4')] + SMALL + ['--iterations', '1', '--every', '20'],
                                       env=dict(env, **fake), stderr=subprocess.PIPE, text=True,
                                       preexec_fn=lambda s=sig: signal.signal(s, signal.SIG_IGN))
            check(wait_for(lambda: os.path.exists(path('started'))), 'ignored %s: no ffmpeg' % sig.name)
            process.send_signal(sig)
            open(path('go2'), 'w').close()
            stderr = process.communicate(timeout=60)[1]
            check(process.returncode == 0 and stderr == '',
                  'ignored %s: status %d, %r' % (sig.name, process.returncode, stderr))
            with open(path('film.mp4'), 'rb') as f:
                check(f.read() != OLD, 'ignored %s: no film made' % sig.name)
            os.unlink(path('started'))
            os.unlink(path('go2'))

        # Interrupted before anything is put in place (the signal waits, blocked, until the tool
        # lets it through): nothing is, whatever the output, and the tool ends by the signal.
        def interrupted_at_start():
            default_signals()
            signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGINT])
            os.kill(os.getpid(), signal.SIGINT)
        for name, args in [('still.png', [path('still.png'), '--size', '320x240']),
                           ('film.mp4', [path('film.mp4')] + SMALL)]:
            existing(name)
            result = run(args, preexec_fn=interrupted_at_start)
            check(result.returncode == -signal.SIGINT, 'interrupted %s: status %d, %r'
                  % (name, result.returncode, result.stderr))
            intact(name, 'interrupted ' + name)

        # An ffmpeg that is there but cannot start is not "not found".
        fake = fake_ffmpeg('no-interpreter', '')
        with open(os.path.join(path('bin-no-interpreter'), 'ffmpeg'), 'w') as f:
            f.write('#!/no/such/interpreter\n')
        existing('film.mp4')
        one_line_error(run([path('film.mp4')] + SMALL, fake), ['ffmpeg without its interpreter'], 1,
                       'interpreter')
        intact('film.mp4', 'ffmpeg without its interpreter')

        # Standard error closed: a library's note must not end up in the still, which is the
        # first file opened then. Open, the notes of a success are not shown at all.
        chatty = {'FONTCONFIG_FILE': path('no-fonts.conf')}
        result = run([still] + SMALL, chatty, preexec_fn=lambda: os.close(2))
        with open(still, 'rb') as f:
            check(result.returncode == 0 and f.read(8) == b'\x89PNG\r\n\x1a\n',
                  'with standard error closed the still is no PNG (status %d)' % result.returncode)
        os.unlink(still)
        result = run([still] + SMALL, chatty)
        check(result.returncode == 0 and result.stderr == '',
              'a success with a library\'s note: %d %r' % (result.returncode, result.stderr))
        if os.path.exists(still):
            os.unlink(still)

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
        one_line_error(result, ['full disk, film'], 1, 'ffmpeg could not write the film: file too large')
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
                                           start_new_session=True, preexec_fn=default_signals)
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
                # No ffmpeg of ours runs on, in the tool's group or in one of its own.
                check(wait_for(lambda: not in_session(process.pid), 30),
                      '%s, %s: something of the tool still runs' % (name, film))

        # Progress: a line that redraws itself on a terminal, and nothing where stderr is not one.
        film_args = [path('progress.gif'), '--size', '64x48', '--iterations', '1', '--every', '10']
        quiet = run(film_args)
        check(quiet.returncode == 0 and quiet.stderr == '',
              'progress without a terminal: %d %r' % (quiet.returncode, quiet.stderr))
        for extra, wanted in [([], True), (['--quiet'], False)]:
            status, text = on_terminal([tool] + film_args + extra, env)
            check(status == 0, 'progress on a terminal: status %d' % status)
            if wanted:
                check('\r' in text and '21/21 frames' in text and '100%' in text,
                      'no progress line on a terminal: %r' % text)
                check(text.rstrip(' ').endswith('\r'), 'the progress line is not cleared: %r' % text)
            else:
                check(text == '', '--quiet on a terminal: %r' % text)

        # A still of a late moment counts the iterations run up to it, as a film its frames.
        status, text = on_terminal([tool, path('late.png'), '--at', '300'] + SMALL, env)
        check(status == 0 and '/300 iterations' in text and text.rstrip(' ').endswith('\r'),
              'a still of iteration 300 on a terminal: %d %r' % (status, text))

        # On a narrow terminal each redraw stays on its one line: no part of it reaches the
        # last column, where the terminal would wrap.
        for columns in [40, 80]:
            status, text = on_terminal([tool] + film_args, env, columns)
            longest = max(len(part) for part in text.split('\r'))
            check(status == 0 and longest < columns,
                  'on %d columns a line of %d: %r' % (columns, longest, text))

        # The first line, drawn before any rate is known, is always the same: whole on a
        # terminal a column wider than it, a column short of the edge on one exactly as wide
        # or narrower.
        first = 'zarvex-render: 0/3 iterations    0%'
        for columns in [len(first) + 1, len(first), len(first) - 1]:
            status, text = on_terminal([tool, path('early.png'), '--at', '3'] + SMALL, env, columns)
            parts = text.split('\r')
            check(status == 0 and len(parts) > 2 and parts[1] == first[:columns - 1]
                  and max(len(part) for part in parts) < columns,
                  'on %d columns the first line is %r: %r' % (columns, parts[1:2], text))

        # The numbers keep their dot in a locale that writes a comma, where one can be made.
        if os.path.exists('/usr/share/i18n/locales/de_DE'):
            locales = path('locales')
            os.mkdir(locales)
            subprocess.run(['localedef', '-i', 'de_DE', '-f', 'ISO-8859-1',
                            os.path.join(locales, 'de_DE')], capture_output=True, check=False)
            german = dict(env, LOCPATH=locales, LC_ALL='de_DE')
            status, text = on_terminal([tool] + film_args, german)
            rates = [part.split(' fps')[0].split()[-1] for part in text.split('\r') if ' fps' in part]
            check(status == 0 and rates and all('.' in r and ',' not in r for r in rates),
                  'progress in de_DE: %r' % text)
        else:
            print('no de_DE locale source: the progress line is not tried in a comma locale')

    return problems.report()


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
