#!/usr/bin/env python3
"""The tools' output reaches the disk before it takes its name, so that a power cut just after a
run leaves the old file or the whole new one, never an empty one: for a still, a film, a --plot
chart and a --frames sequence, the tool's flushes and renames are recorded by a preloaded
library, and the new file (or the frames and their folder) must be flushed before the rename
that puts it in place, and the folder that holds the new name flushed after it.
Usage: check_sync_order.py ZARVEX_RENDER ZARVEX_SWARM SYNC_CALL_LOG_LIBRARY"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from environment import without_display  # noqa: E402
from problems import Problems  # noqa: E402

SMALL = ['--size', '64x48', '--quiet']


def main(argv):
    render, swarm, library = argv[0], argv[1], os.path.abspath(argv[2])
    problems = Problems()
    check = problems.check

    with tempfile.TemporaryDirectory() as scratch:
        scratch = os.path.realpath(scratch)
        out = os.path.join(scratch, 'out')
        os.mkdir(out)
        # The earlier file or sequence each run replaces, so that each is a real replacement.
        cases = [
            ('still', 'still.png', [render, os.path.join(out, 'still.png')] + SMALL),
            ('film', 'film.mp4', [render, os.path.join(out, 'film.mp4')] + SMALL
             + ['--iterations', '1', '--every', '50']),
            ('plot', 'chart.svg', [swarm, '--format', 'summary', '--iterations', '3', '--plot',
                                   os.path.join(out, 'chart.svg')]),
            ('frames', 'frames', [render, '--frames', os.path.join(out, 'frames')] + SMALL
             + ['--iterations', '1', '--every', '50']),
        ]
        for what, name, command in cases:
            log = os.path.join(scratch, what + '.log')
            env = without_display(LD_PRELOAD=library, ZARVEX_SYNC_LOG=log)
            for run in range(2):
                if os.path.exists(log):
                    os.unlink(log)
                result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120,
                                        check=False)
                if not check(result.returncode == 0, '%s: status %d, %r' % (what, result.returncode, result.stderr)):
                    break
            else:
                with open(log) as f:
                    calls = [line.rstrip('\n').split(' ') for line in f]
                check_order(what, os.path.join(out, name), out, calls, check)

    return problems.report()


def check_order(what, target, folder, calls, check):
    """The run's calls, in order, put `target` in place the safe way."""
    renames = [(k, call[1]) for k, call in enumerate(calls) if call[0] == 'rename' and call[2] == target]
    if not check(len(renames) == 1, '%s: %d renames to %s in %s' % (what, len(renames), target, calls)):
        return
    at, temporary = renames[0]
    before, after = calls[:at], calls[at + 1:]
    flushed = {call[1] for call in before if call[0] in ('fsync', 'fdatasync')}
    # One flush of the whole file system stands for the flushes of each file and folder on it.
    whole_disk = any(call[0] == 'syncfs' and call[1].startswith(folder) for call in before)
    if what == 'frames':
        frames = sorted(os.listdir(target))
        check(frames and (whole_disk or all(os.path.join(temporary, frame) in flushed for frame in frames)),
              '%s: the frames were not flushed before the rename: %s' % (what, calls))
    check(whole_disk or temporary in flushed,
          '%s: %s was not flushed before it took its name: %s' % (what, temporary, calls))
    check(['fsync', folder] in after, '%s: the folder was not flushed after the rename: %s' % (what, calls))


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
