#!/usr/bin/env python3
"""Runs zarvex-swarm and the independent reference with the same options and compares
every line exactly.

A JSON Lines trace is compared with the reference's summary of the same run: each Step's
numbers as 32-bit floats (null for what is not finite), and the run line's seed and rules
with the options given.

Usage: check_trace.py TOOL [--require TEXT] -- TOOL-OPTIONS...
--require TEXT fails the check unless TEXT occurs in the trace, to show that a case covers
what it is meant to cover (for example "inf" for a target of weight 0).
"""

import json
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_swarm  # noqa: E402


RULE_KEYS = {'inertia': ('inertia', 0.0), 'cognitive': ('cognitive', 2.0),
             'social': ('social', 2.0), 'max_speed': ('maxSpeed', None)}


def run_line_problem(run, options):
    """What the run line says wrongly of how the trace was made, or None."""
    rules = {key: options.get(key, default) for key, (_, default) in RULE_KEYS.items()}
    special = options.get('with_measures') or any(
        rules[key] != default for key, (_, default) in RULE_KEYS.items())
    expected = {}
    if special:
        expected['seed'] = options.get('seed', 1)
        for key, (name, default) in RULE_KEYS.items():
            if rules[key] != default:
                expected[name] = rules[key]
    named = {k: v for k, v in run.items() if k == 'seed' or k in dict(RULE_KEYS.values())}
    if named != expected:
        return 'the run line names %r, not %r' % (named, expected)
    return None


def summary_of(step):
    """A JSON Step as the summary prints it, each number taken as the 32-bit float it is."""
    def text(value):
        # null stands for every number that is not finite; the reference's is compared as such.
        return 'null' if value is None else reference_swarm.fmt(
            struct.unpack('f', struct.pack('f', value))[0])
    keys = ['guideCost', 'meanCost', 'bestCost'] + [
        k for k in ('diversity', 'speed') if k in step]
    return ' '.join(['%d %d' % (step['iteration'], step['guide'])] + [text(step[k]) for k in keys])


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
    options = reference_swarm.parse(tool_args)
    jsonl = options.get('output_format') == 'jsonl'
    if jsonl:
        problem = run_line_problem(json.loads(actual.pop(0)), options)
        if problem:
            print(problem)
            return 1
        actual = [summary_of(json.loads(line)) for line in actual]
        options['output_format'] = 'summary'
    expected = list(reference_swarm.trace_lines(**options))
    if jsonl:
        expected = [' '.join('null' if w in ('inf', '-inf', 'nan') else w
                             for w in line.split(' ')) for line in expected]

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
