#!/usr/bin/env python3
"""What zarvex-render and zarvex-swarm do to the files they write, every kind alike (a still, a
film, a --plot chart, a --frames sequence): an OUTPUT that is a symbolic link is replaced where
it points, keeping its permissions; one that is no regular file (a FIFO, a device) is refused
with one line and left as it was; the longest name a folder takes works; a film that ffmpeg
left empty is no success; an earlier --frames sequence is replaced as a whole or not at all,
and a folder holding anything else is refused; a film interrupted in a folder that was moved
leaves nothing behind; a full disk or a read-only one is one line naming it and loses nothing
(where a small tmpfs can be mounted). Usage: check_output_files.py ZARVEX_RENDER ZARVEX_SWARM"""

import os
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from environment import without_display  # noqa: E402
from problems import Problems  # noqa: E402

OLD = b'the output that was there before'
SMALL = ['--size', '64x48']


def main(argv):
    render, swarm = argv[0], argv[1]
    problems = Problems()
    check = problems.check
    env = without_display()

    def run(command, extra_env=None, **kwargs):
        try:
            return subprocess.run(command, capture_output=True, check=False,
                                  env=without_display(**(extra_env or {})), timeout=60, **kwargs)
        except subprocess.TimeoutExpired:
            # Writing into a FIFO nobody reads blocks for ever.
            return subprocess.CompletedProcess(command, 'hung', b'', b'hung for 60 s')

    def failed_with_one_line(result, what, mentions=''):
        error = result.stderr.decode(errors='replace')
        lines = error.split('\n')
        return (check(result.returncode == 1, '%s: status %s, not 1 (%r)' % (what, result.returncode, error))
                and check(len(lines) == 2 and lines[1] == '' and lines[0].startswith('zarvex-'),
                          '%s: the error is not one line: %r' % (what, error))
                and check(mentions.lower() in error.lower(),
                          '%s: the error does not say %r: %r' % (what, mentions, error)))

    def succeeded(result, what):
        return check(result.returncode == 0 and result.stderr == b'',
                     '%s: status %s, %r' % (what, result.returncode, result.stderr))

    with tempfile.TemporaryDirectory() as scratch:
        def at(*names):
            return os.path.join(scratch, *names)

        def hidden(folder):
            return sorted(n for n in os.listdir(folder) if n.startswith('.'))

        def read(path):
            with open(path, 'rb') as f:
                return f.read()

        def write(path, data=OLD, mode=0o644):
            with open(path, 'wb') as f:
                f.write(data)
            os.chmod(path, mode)

        # Each tool and kind of file, as a command for an OUTPUT of that extension.
        outputs = [
            ('still', '.png', lambda out: [render, out] + SMALL),
            ('film', '.mp4', lambda out: [render, out] + SMALL + ['--iterations', '1', '--every', '50']),
            ('plot', '.svg', lambda out: [swarm, '--format', 'summary', '--iterations', '3', '--plot', out]),
        ]

        # Not regular files: a FIFO, reached by name and through a link, and (where the test
        # may make one) a device node, as the null device is.
        os.mkdir(at('odd'))
        for kind, extension, command in outputs:
            nodes = [('fifo' + extension, 'it is a FIFO, not a regular file', None)]
            os.mkfifo(at('odd', 'fifo' + extension))
            os.symlink('fifo' + extension, at('odd', 'to-fifo' + extension))
            nodes.append(('to-fifo' + extension, 'a FIFO, not a regular file', 'fifo' + extension))
            if os.geteuid() == 0:
                os.mknod(at('odd', 'null-' + kind), 0o666 | stat.S_IFCHR, os.makedev(1, 3))
                os.symlink('null-' + kind, at('odd', 'null' + extension))
                nodes.append(('null' + extension, 'a character device, not a regular file', 'null-' + kind))
            for name, mentions, target in nodes:
                what = '%s into %s' % (kind, name)
                failed_with_one_line(run(command(at('odd', name))), what, mentions)
                kept = at('odd', target or name)
                check(stat.S_ISFIFO(os.lstat(kept).st_mode) or stat.S_ISCHR(os.lstat(kept).st_mode),
                      '%s: %s is no longer what it was' % (what, kept))
                if target:
                    check(os.path.islink(at('odd', name)), '%s: the link was replaced' % what)
            check(hidden(at('odd')) == [], '%s: left %s' % (kind, hidden(at('odd'))))

        # A link is followed: its target, in another folder, is replaced and keeps its
        # permissions; the link stays. And the longest name a folder takes works.
        os.mkdir(at('links'))
        os.mkdir(at('files'))
        for kind, extension, command in outputs:
            target = at('files', kind + extension)
            write(target, mode=0o600)
            os.symlink(os.path.join('..', 'files', kind + extension), at('links', kind + extension))
            if succeeded(run(command(at('links', kind + extension))), '%s through a link' % kind):
                check(os.path.islink(at('links', kind + extension)), '%s: the link was replaced' % kind)
                check(read(target) != OLD and len(read(target)) > 0,
                      '%s: the link\'s target was not written' % kind)
                check(stat.S_IMODE(os.stat(target).st_mode) == 0o600,
                      '%s: the 0600 file became %o' % (kind, stat.S_IMODE(os.stat(target).st_mode)))
            check(hidden(at('files')) == [] and hidden(at('links')) == [],
                  '%s through a link: left %s' % (kind, hidden(at('files')) + hidden(at('links'))))

            longest = at('files', 'n' * (255 - len(extension)) + extension)
            succeeded(run(command(longest)), '%s named with 255 characters' % kind)
            check(os.path.isfile(longest), '%s: the file of the longest name is missing' % kind)

        # An ffmpeg that takes the frames and writes nothing has made no film.
        fake = at('bin')
        os.mkdir(fake)
        with open(os.path.join(fake, 'ffmpeg'), 'w') as f:
            f.write('#!/bin/sh\nexec cat >/dev/null\n')
        os.chmod(os.path.join(fake, 'ffmpeg'), 0o755)
        fake_path = {'PATH': fake + ':' + env.get('PATH', '')}
        write(at('empty.mp4'))
        failed_with_one_line(run(outputs[1][2](at('empty.mp4')), fake_path), 'an empty film')
        check(read(at('empty.mp4')) == OLD, 'an empty film replaced the old one')
        check(hidden(scratch) == [], 'an empty film left %s' % hidden(scratch))

        # Interrupted in a folder that was moved meanwhile: nothing is left in it.
        os.mkdir(at('before'))
        process = subprocess.Popen(outputs[1][2](at('before', 'film.mp4')) + ['--iterations', '500'],
                                   env=dict(env, **fake_path), stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        deadline = time.time() + 30
        while not hidden(at('before')) and time.time() < deadline and process.poll() is None:
            time.sleep(0.02)
        check(hidden(at('before')) != [], 'a film under way: no temporary file in its folder')
        os.rename(at('before'), at('moved'))
        process.terminate()
        process.wait(timeout=60)
        check(hidden(at('moved')) == [], 'interrupted in a moved folder: left %s' % hidden(at('moved')))
        try:
            os.killpg(process.pid, signal.SIGKILL)  # whatever of the fake ffmpeg is left
        except ProcessLookupError:
            pass

        # --frames: a sequence is replaced as a whole, never mixed with an earlier one.
        frames = at('frames')
        short = ['--iterations', '1', '--every', '100'] + SMALL
        succeeded(run([render, '--frames', frames, '--iterations', '1', '--every', '40'] + SMALL),
                  'a first sequence')
        succeeded(run([render, '--frames', frames] + short), 'a shorter second sequence')
        earlier = {n: read(os.path.join(frames, n)) for n in sorted(os.listdir(frames))}
        check(sorted(earlier) == ['frame-00000%d.png' % k for k in (1, 2, 3)],
              'a shorter sequence left a mixed one: %s' % sorted(earlier))

        def earlier_sequence_kept(what):
            now = {n: read(os.path.join(frames, n)) for n in sorted(os.listdir(frames))}
            check(now == earlier, '%s: the earlier sequence was changed: %s' % (what, sorted(now)))
            check(hidden(scratch) == [], '%s: left %s' % (what, hidden(scratch)))

        # Interrupted once well under way (frames made, where this run writes them).
        process = subprocess.Popen([render, '--frames', frames, '--iterations', '100', '--quiet'] + SMALL,
                                   env=env, stderr=subprocess.DEVNULL)
        deadline = time.time() + 30
        while time.time() < deadline and process.poll() is None and frames_made(scratch, frames) < 20:
            time.sleep(0.02)
        check(process.poll() is None and frames_made(scratch, frames) >= 20,
              '--frames under way: not 20 frames made in 30 s')
        process.terminate()
        process.wait(timeout=60)
        earlier_sequence_kept('--frames interrupted')

        # A folder holding anything but frames is the user's: refused, and left as it was.
        write(os.path.join(frames, 'notes.txt'))
        failed_with_one_line(run([render, '--frames', frames] + short), '--frames into a folder of notes',
                             'will not replace the folder')
        os.unlink(os.path.join(frames, 'notes.txt'))
        earlier_sequence_kept('--frames into a folder of notes')

        # Something put where the sequence goes while its frames are drawn stops the swap, as
        # it would at the start, and stays where the user put it: a file put into the earlier
        # sequence, a folder of one's own made where there was none, the folder swapped for a
        # file.
        def put_notes_in_earlier():
            write(os.path.join(frames, 'notes.txt'))

        def make_own_folder():
            os.mkdir(frames)
            write(os.path.join(frames, 'notes.txt'))

        def swap_for_file():
            os.rename(frames, at('earlier'))
            write(frames)

        long_run = [render, '--frames', frames, '--iterations', '1', '--every', '2', '--quiet'] + SMALL
        for what, before, put, mentions, kept in [
                ('a file put into the earlier sequence', True, put_notes_in_earlier,
                 'will not replace the folder', os.path.join(frames, 'notes.txt')),
                ('a folder made meanwhile', False, make_own_folder, 'could not put the frames in place',
                 os.path.join(frames, 'notes.txt')),
                ('the folder swapped for a file', True, swap_for_file, 'a file has that name', frames)]:
            what = '--frames, ' + what
            if not before:
                os.rename(frames, at('earlier'))
            process = subprocess.Popen(long_run, env=env, stderr=subprocess.PIPE)
            deadline = time.time() + 30
            while time.time() < deadline and process.poll() is None and frames_made(scratch, frames) < 5:
                time.sleep(0.01)
            put()
            # The last frame, 101, not yet made: the swap is still to come.
            drawing = process.poll() is None and frames_made(scratch, frames) < 101
            stderr = process.communicate(timeout=60)[1]
            if check(drawing, '%s: the run had ended, or was not under way, when it was done' % what):
                failed_with_one_line(subprocess.CompletedProcess(long_run, process.returncode, b'', stderr),
                                     what, mentions)
                check(os.path.isfile(kept) and read(kept) == OLD, '%s: %s is not as it was put' % (what, kept))
            check(hidden(scratch) == [], '%s: left %s' % (what, hidden(scratch)))
            # The earlier sequence back in its place for what comes next.
            if os.path.isfile(frames):
                os.unlink(frames)
            elif os.path.isfile(os.path.join(frames, 'notes.txt')):
                os.unlink(os.path.join(frames, 'notes.txt'))
            if os.path.isdir(at('earlier')):
                if os.path.isdir(frames):
                    shutil.rmtree(frames)
                os.rename(at('earlier'), frames)
            earlier_sequence_kept(what)

        help_text = run([render, '--help']).stdout.decode()
        check('an existing DIR' in help_text, '--help does not say what happens to an existing DIR')

        full_disk(render, swarm, at('disk'), run, failed_with_one_line, check, read, write)

    return problems.report()


def frames_made(scratch, frames):
    """How many frames the running --frames has written, in DIR or a hidden folder beside it."""
    folders = [frames] + [os.path.join(scratch, n) for n in os.listdir(scratch) if n.startswith('.')]
    made = 0
    for folder in folders:
        try:
            made = max(made, len([n for n in os.listdir(folder) if n.startswith('frame-')]))
        except OSError:
            pass
    return made


def fill_up(path):
    """Makes the file at `path` grow until its disk has no room left."""
    fill = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_APPEND)
    try:
        while os.write(fill, b'\0' * 4096) > 0:
            pass
    except OSError:
        pass
    os.close(fill)


def full_disk(render, swarm, disk, run, failed_with_one_line, check, read, write):
    """A full disk, as a tmpfs of 64 KiB: each kind fails with one line naming it, and what was
    there stays; then the same read-only. Needs the right to mount; skipped with a word where
    it is not given."""
    os.mkdir(disk)
    mounted = subprocess.run(['mount', '-t', 'tmpfs', '-o', 'size=64k', 'tmpfs', disk],
                             capture_output=True, check=False)
    if mounted.returncode != 0:
        print('full disk: skipped, a tmpfs cannot be mounted here')
        return
    try:
        write(os.path.join(disk, 'still.png'))
        write(os.path.join(disk, 'chart.png'))
        write(os.path.join(disk, 'film.gif'))
        frames = os.path.join(disk, 'frames')
        run([render, '--frames', frames, '--iterations', '1', '--every', '100', '--size', '64x48'])
        earlier = {n: read(os.path.join(frames, n)) for n in sorted(os.listdir(frames))}
        # Filled but for 4 KiB: room for a small file, not for a picture.
        fill_up(os.path.join(disk, 'fill'))
        os.truncate(os.path.join(disk, 'fill'), max(0, os.path.getsize(os.path.join(disk, 'fill')) - 4096))
        for what, command in [
                ('still', [render, os.path.join(disk, 'still.png'), '--size', '640x480']),
                ('plot', [swarm, '--format', 'summary', '--plot', os.path.join(disk, 'chart.png')]),
                # Small frames, a page of the tmpfs each: the first fit, the fourth does not.
                ('frames', [render, '--frames', frames, '--iterations', '1', '--every', '20',
                            '--size', '64x48'])]:
            result = run(command)
            failed_with_one_line(result, 'full disk, ' + what, 'No space left on device')
            left = sorted(n for n in os.listdir(disk) if n.startswith('.'))
            check(left == [], 'full disk, %s: left %s' % (what, left))
        # No room at all: ffmpeg says nothing of it, and leaves an empty film.
        fill_up(os.path.join(disk, 'fill'))
        result = run([render, os.path.join(disk, 'film.gif'), '--size', '64x48', '--iterations', '1',
                      '--every', '50'])
        failed_with_one_line(result, 'full disk, film', 'No space left on device')
        for name in ['still.png', 'chart.png', 'film.gif']:
            check(read(os.path.join(disk, name)) == OLD, 'full disk: %s was changed' % name)
        now = {n: read(os.path.join(frames, n)) for n in sorted(os.listdir(frames))}
        check(now == earlier and len(earlier) == 3, 'full disk: the earlier sequence was changed')

        # Read-only: the error says so, before the run.
        subprocess.run(['mount', '-o', 'remount,ro', disk], check=True)
        result = run([swarm, '--format', 'summary', '--plot', os.path.join(disk, 'chart.png')])
        failed_with_one_line(result, 'read-only folder', 'Read-only file system')
        check(result.stdout == b'', 'read-only folder: the run went ahead')
    finally:
        subprocess.run(['umount', disk], check=False)


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
