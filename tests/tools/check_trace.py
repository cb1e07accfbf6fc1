#!/usr/bin/env python3
"""Runs zarvex-swarm and the independent reference with the same options and compares
every line exactly.

Usage: check_trace.py TOOL [--require TEXT] -- TOOL-OPTIONS...
--require TEXT fails the check unless TEXT occurs in the trace, to show that a case covers
what it is meant to cover (for example "inf" for a target of weight 0).
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_swarm  # noqa: E402


def main(argv):
    tool = argv[0]
    split = argv.index('--')
    own, tool_args = argv[1:split], argv[split + 1:]
    required = own[own.index('--require') + 1] if '--require' in own else None

    run = subprocess.run([tool] + tool_args, capture_output=True, text=True, check=False)
    if run.returncode != 0:
        print('zarvex-swarm exited with %d: %s' % (run.returncode, run.stderr.strip()))
        return 1
    actual = run.stdout.split('\n')
    if actual[-1] != '':
        print('the output does not end with a newline')
        return 1
    actual.pop()
    expected = list(reference_swarm.trace_lines(**reference_swarm.parse(tool_args)))

    mismatches = 0
    for number, (a, e) in enumerate(zip(actual, expected), start=1):
        if a != e:
            mismatches += 1
            if mismatches <= 10:
                print('line %d differs\n  zarvex-swarm: %s\n  reference:    %s' % (number, a, e))
    if len(actual) != len(expected):
        print('zarvex-swarm wrote %d lines, the reference %d' % (len(actual), len(expected)))
        return 1
    if mismatches:
        print('%d of %d lines differ' % (mismatches, len(expected)))
        return 1
    if required is not None and not any(required in line for line in expected):
        print('the trace never shows %r, so this case does not test what it should' % required)
        return 1
    print('%d lines agree' % len(expected))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
