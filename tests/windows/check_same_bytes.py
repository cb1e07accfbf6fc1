#!/usr/bin/env python3
"""Runs the Linux and the Windows zarvex-swarm with the same options and compares their
standard output byte for byte: CSV, summary and JSON Lines, and a failure's message and exit
status.

Usage: check_same_bytes.py LINUX-TOOL WINDOWS-TOOL
"""

import os
import subprocess
import sys

RUNS = [
    [],
    ['--iterations', '30', '--format', 'summary'],
    ['--iterations', '12', '--format', 'jsonl', '--with-particles'],
    ['--iterations=25', '--particles', '57', '--targets=4', '--space', '7.25'],
    # A target of weight 0: infinite costs, "inf" in CSV and null in JSON.
    ['--iterations', '3', '--particles', '8396', '--targets', '5'],
    ['--iterations', '3', '--particles', '8396', '--targets', '5', '--format', 'jsonl'],
    # No finite cost at all: nan in the summary.
    ['--iterations', '1', '--particles', '61872', '--targets', '1', '--format', 'summary'],
]


def main(argv):
    linux, windows = argv
    if not os.access(linux, os.X_OK):
        print('no Linux build of the tool at %s: build the release preset first' % linux)
        return 1
    problems = 0
    for args in RUNS:
        a = subprocess.run([linux] + args, capture_output=True, check=False)
        b = subprocess.run([windows] + args, capture_output=True, check=False)
        what = ' '.join(args) or '(defaults)'
        if a.returncode != 0 or b.returncode != 0:
            print('%s: exit %d on Linux, %d on Windows: %s' %
                  (what, a.returncode, b.returncode, b.stderr.decode(errors='replace').strip()))
            problems += 1
        elif a.stdout != b.stdout:
            first = next((i for i, (x, y) in enumerate(zip(a.stdout, b.stdout)) if x != y),
                         min(len(a.stdout), len(b.stdout)))
            print('%s: the outputs differ from byte %d on (Linux %d bytes, Windows %d): %r / %r'
                  % (what, first, len(a.stdout), len(b.stdout),
                     a.stdout[max(0, first - 20):first + 20], b.stdout[max(0, first - 20):first + 20]))
            problems += 1
        else:
            print('%s: %d bytes, the same' % (what, len(a.stdout)))
    # Bad arguments: the same line on standard error, byte for byte, and the same status; the
    # chart's options, which only Linux has, refused in a line that ends as every other.
    no_chart = ('zarvex-swarm: %s is not available on Windows: the chart needs Qt Charts, '
                'which this build lacks\n')
    for args, refusal in [(['--iterations', 'ten'], None), (['--bogus'], None),
                          (['--with-particles'], None),
                          (['--size', '100x100'], no_chart % '--size'),
                          (['--plot', 'cost.png'], no_chart % '--plot')]:
        b = subprocess.run([windows] + args, capture_output=True, check=False)
        if refusal is None:
            a = subprocess.run([linux] + args, capture_output=True, check=False)
            expected = (a.returncode, a.stderr)
        else:
            expected = (2, refusal.encode())
        if (b.returncode, b.stderr) != expected:
            print('%s: expected exit %d %r, Windows gave exit %d %r' %
                  (' '.join(args), expected[0], expected[1], b.returncode, b.stderr))
            problems += 1
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
