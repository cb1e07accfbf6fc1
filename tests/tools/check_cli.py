#!/usr/bin/env python3
"""End-to-end runs of the zarvex-swarm binary: exit statuses, the error line, help, and the
two spellings of an option. Usage: check_cli.py TOOL"""

import json
import math
import os
import resource
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from environment import without_display  # noqa: E402
from problems import Problems  # noqa: E402


def limited(megabytes):
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (megabytes << 20, megabytes << 20))
    return limit


def run(tool, args, **kwargs):
    return subprocess.run([tool] + args, capture_output=True, text=True, check=False, **kwargs)


def main(argv):
    tool = argv[0]
    problems = Problems()
    check = problems.check

    bad = [
        ['--bogus'],
        ['--iterations', 'x'],
        ['--iterations', '0'],
        ['--particles=-1'],
        ['--targets', '1.5'],
        ['--space', '0'],
        ['--space', 'inf'],
        ['--format', 'xml'],
        ['--format', 'csv\nsummary'],  # an echoed value must not break the line
        ['--space', '1e20'],  # squared distances would overflow a float
        ['stray'],
        ['--iterations'],
        # Both counts at the 32-bit limit would need hundreds of gigabytes.
        ['--particles', '2147483647', '--targets', '2147483647'],
        ['--with-particles'],  # only jsonl has a place for them
        ['--format', 'jsonl', '--size', '640x400'],  # a size with no chart
        ['--format', 'jsonl', '--plot', 'cost.gif'],
        # An empty value is no value, and an option is not the value of the one before.
        ['--iterations=', '3'],
        ['--format', '--with-particles'],
        ['--iterations', '-99999999999999999999'],
        ['--', 'stray'],
        # The JSON lines with every particle hold several times the swarm (737 MB for a
        # million particles): under a 2 GB address space, ten million are refused up front.
        ['--format', 'jsonl', '--with-particles', '--particles', '5000000', '--iterations', '1'],
    ]
    # The sanitizers reserve terabytes of address space: a limit on it is for the plain builds.
    with open(tool, 'rb') as f:
        sanitized = b'__asan_init' in f.read()
    for args in bad:
        if '--with-particles' in args and '--particles' in args and sanitized:
            continue
        result = run(tool, args, preexec_fn=None if sanitized else limited(2048))
        check(result.returncode == 2, '%s: exit status %d, not 2' % (args, result.returncode))
        check(result.stdout == '', '%s: wrote to standard output: %r' % (args, result.stdout[:80]))
        lines = result.stderr.split('\n')
        check(len(lines) == 2 and lines[1] == '' and lines[0].startswith('zarvex-swarm: '),
              '%s: error is not one line: %r' % (args, result.stderr))

    # The rules are judged by the swarm's one check, which names the option as it was given.
    refused_rules = [
        (['--inertia', 'nan'], '--inertia must be a finite number, not nan'),
        (['--cognitive=inf'], '--cognitive must be a finite number, not inf'),
        (['--max-speed', '-inf'], '--max-speed must be a finite number, not -inf'),
        (['--inertia', '1.0000001'], '--inertia must be from 0 to 1, not 1.0000001'),
        (['--inertia', '-0.5'], '--inertia must be from 0 to 1, not -0.5'),
        (['--social', '4.5'], '--social must be from 0 to 4, not 4.5'),
        (['--max-speed', '0'], '--max-speed must be greater than 0, not 0'),
        (['--max-speed', '2e6'], '--max-speed must be at most 1000000, not 2e6'),
        (['--social', 'x'], "--social needs a number, not 'x'"),
        (['--max-speed', '1e999'], None),
        (['--measures'], '--measures goes with --format summary or jsonl'),
    ]
    for args, message in refused_rules:
        result = run(tool, args)
        check(result.returncode == 2 and result.stdout == '',
              '%s: exit status %d, output %r' % (args, result.returncode, result.stdout[:80]))
        lines = result.stderr.split('\n')
        check(len(lines) == 2 and lines[0].startswith('zarvex-swarm: ') and
              (message is None or lines[0] == 'zarvex-swarm: ' + message),
              '%s: error is %r, not %r' % (args, result.stderr, message))
    for args in [['--inertia', '0'], ['--inertia', '1'], ['--cognitive', '0'], ['--social', '4'],
                 ['--max-speed', '1e6'], ['--max-speed', '1e-30']]:
        result = run(tool, args + ['--iterations', '1', '--particles', '3'])
        check(result.returncode == 0 and result.stderr == '', '%s: refused' % args)

    # A swarm that diverges runs to its end: its particles cost inf, never nan, the mean of
    # costs all inf is inf, and its best cost stays the finite one it found before.
    result = run(tool, ['--format', 'summary', '--measures', '--iterations', '100000',
                        '--inertia', '1', '--cognitive', '4', '--social', '4'])
    steps = result.stdout.split('\n')[:-1]
    check(result.returncode == 0 and len(steps) == 100000, 'the diverging swarm stopped early')
    last = steps[-1].split(' ') if steps else []
    check(len(last) == 7 and last[2:4] == ['inf', 'inf'] and last[4] not in ('inf', 'nan'),
          'the diverging swarm ends with %r' % steps[-1:])
    check(all('nan' not in line.split(' ')[2:5] for line in steps),
          'a cost of the diverging swarm is nan')
    # Every way of printing it, shorter: by 2,000 Steps no particle's cost is finite. Costs
    # are the columns or keys named; a NaN is never printed with its sign.
    diverging = ['--iterations', '2000', '--inertia', '1', '--cognitive', '4', '--social', '4']
    cost_columns = {'csv': [5, 6], 'summary': [2, 3, 4]}
    cost_keys = ['guideCost', 'meanCost', 'bestCost']
    with tempfile.TemporaryDirectory() as folder:
        for extra in [['--format', 'csv'], ['--format', 'summary'],
                      ['--format', 'summary', '--measures'], ['--format', 'jsonl'],
                      ['--format', 'jsonl', '--measures', '--with-particles'],
                      ['--format', 'summary', '--measures', '--plot',
                       os.path.join(folder, 'diverging.png')]]:
            result = run(tool, diverging + extra)
            lines = result.stdout.split('\n')[:-1]
            fmt = extra[1]
            steps = lines[1:] if fmt != 'summary' else lines
            if not check(result.returncode == 0 and result.stderr == '' and
                         len(steps) == (2000 * 200 if fmt == 'csv' else 2000),
                         '%s: status %d, %d lines, %r' % (extra, result.returncode, len(steps),
                                                          result.stderr)):
                continue
            check('-nan' not in result.stdout, '%s: prints -nan' % extra)
            if fmt == 'jsonl':
                parsed = [json.loads(line) for line in steps]
                costs = [[s[k] for k in cost_keys] +
                         [p[k] for p in s.get('particles', []) for k in ('fitness', 'bestFitness')]
                         for s in parsed]
                # JSON has no NaN; the parser takes the bare word, so look for it too.
                check(not any(isinstance(c, float) and math.isnan(c) for cs in costs for c in cs),
                      '%s: a cost is NaN' % extra)
                check(parsed[-1]['meanCost'] is None and parsed[-1]['bestCost'] is not None,
                      '%s: ends with %r' % (extra, steps[-1][:200]))
            else:
                fields = [line.split(',' if fmt == 'csv' else ' ') for line in steps]
                check(not any(f[c] == 'nan' for f in fields for c in cost_columns[fmt]),
                      '%s: a cost is nan' % extra)
                check(fields[-1][cost_columns[fmt][0]] == 'inf',
                      '%s: the last cost is %r, not inf' % (extra, fields[-1]))
            if '--plot' in extra:
                check(os.path.getsize(extra[-1]) > 0, '%s: no chart' % extra)

    result = run(tool, ['--help'])
    check(result.returncode == 0 and result.stderr == '', '--help: status %d' % result.returncode)
    for word in ['--iterations', '--format', 'jsonl', '--with-particles', '--plot', '--size',
                 '--particles', '--targets', '--space', '--help', 'null', '--inertia',
                 '--cognitive', '--social', '--max-speed', '--measures', 'diversity']:
        check(word in result.stdout, '--help does not mention %s' % word)

    spaced = run(tool, ['--iterations', '2', '--particles', '5', '--targets', '3', '--space', '4',
                        '--format', 'csv'])
    joined = run(tool, ['--iterations=2', '--particles=5', '--targets=3', '--space=4', '--format=csv'])
    check(spaced.returncode == 0 and spaced.stdout == joined.stdout,
          '"--opt N" and "--opt=N" give different output')
    check(len(spaced.stdout.splitlines()) == 1 + 2 * 5, 'expected a header and 10 rows')

    default = run(tool, [])
    check(default.returncode == 0 and len(default.stdout.splitlines()) == 1 + 10 * 200,
          'the defaults should give a header and 10 x 200 rows')

    # Qt starts only for a chart, and then on its offscreen platform, whatever the environment
    # asks for: a platform that does not exist would stop it at once.
    no_platform = without_display(QT_QPA_PLATFORM='no-such-platform')
    for args in [[], ['--format', 'jsonl', '--with-particles'], ['--format', 'summary']]:
        result = subprocess.run([tool] + args, capture_output=True, text=True, check=False,
                                env=no_platform)
        check(result.returncode == 0 and result.stderr == '',
              '%s started Qt: %d %r' % (args, result.returncode, result.stderr[:200]))

    if os.path.exists('/dev/full'):
        for args in [[], ['--help']]:
            with open('/dev/full', 'w') as full:
                result = subprocess.run([tool] + args, stdout=full, stderr=subprocess.PIPE,
                                        text=True, check=False)
            check(result.returncode == 1 and
                  result.stderr == 'zarvex-swarm: could not write to standard output\n',
                  '%s: a failed write gave status %d: %r' % (args, result.returncode, result.stderr))

    return problems.report()


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
