#!/usr/bin/env python3
"""scripts/wait-for-apt against locks held on scratch files the way the package manager and
others hold them: apt's and dpkg's fcntl locks, and flock(1)'s.

Usage: check_wait_for_apt.py SCRIPT
"""

import fcntl
import os
import subprocess
import sys
import tempfile
import time

# (what, how the lock is taken, how long it is held in s, the script's --timeout in s,
#  expected exit status, whether it must have waited about that long, what it says)
CASES = [
    ('nothing holds the lock', None, 0, 5, 0, False, ''),
    ('apt holds it a while', 'fcntl', 2, 20, 0, True, 'waiting for the package manager'),
    ('flock holds it a while', 'flock', 2, 20, 0, True, 'waiting for the package manager'),
    ('apt holds it past the timeout', 'fcntl', 30, 2, 1, True, 'still busy after 2 s'),
]


def hold(kind, path, seconds):
    """A process that holds the lock on path for seconds, started once it holds it."""
    if kind == 'flock':
        holder = subprocess.Popen(['flock', path, 'sh', '-c', 'echo held; sleep %d' % seconds],
                                  stdout=subprocess.PIPE, text=True)
    else:
        code = ('import fcntl, sys, time\n'
                'f = open(sys.argv[1], "w"); fcntl.lockf(f, fcntl.LOCK_EX)\n'
                'print("held", flush=True); time.sleep(%d)\n' % seconds)
        holder = subprocess.Popen([sys.executable, '-c', code, path], stdout=subprocess.PIPE,
                                  text=True)
    assert holder.stdout.readline().strip() == 'held'
    return holder


def main(argv):
    script = argv[0]
    problems = 0
    with tempfile.TemporaryDirectory() as scratch:
        for what, kind, held, timeout, status, waits, says in CASES:
            lock = os.path.join(scratch, 'lock-' + str(len(what)))
            open(lock, 'w').close()
            other = os.path.join(scratch, 'missing-lock')  # a lock file nobody made is free
            holder = hold(kind, lock, held) if kind else None
            start = time.monotonic()
            result = subprocess.run([script, '--timeout', str(timeout), other, lock],
                                    capture_output=True, text=True, timeout=60)
            took = time.monotonic() - start
            if holder:
                holder.kill()
                holder.wait()
            wanted = min(held, timeout) if waits else 0
            problems_here = []
            if result.returncode != status:
                problems_here.append('exit %d, not %d' % (result.returncode, status))
            if waits and took < wanted - 0.5:
                problems_here.append('went on after %.1f s, before the lock was free' % took)
            if not waits and took > 3:
                problems_here.append('took %.1f s with nothing to wait for' % took)
            if says and (says not in result.stderr or lock not in result.stderr):
                problems_here.append('does not say %r about %s: %r' % (says, lock, result.stderr))
            if not says and result.stderr:
                problems_here.append('says %r' % result.stderr)
            if result.stdout:
                problems_here.append('writes %r on standard output' % result.stdout)
            print('%s: %s' % (what, '; '.join(problems_here) or 'as expected (%.1f s)' % took))
            problems += bool(problems_here)
    bad = subprocess.run([script, '--timeout', 'soon'], capture_output=True, text=True)
    if bad.returncode != 2 or 'usage' not in bad.stderr:
        print('a bad --timeout: exit %d %r' % (bad.returncode, bad.stderr))
        problems += 1
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
