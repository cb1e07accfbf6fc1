#!/usr/bin/env python3
"""Runs zarvex-swarm with the same options as csv, summary, and jsonl with and without
particles, and checks the JSON lines against the CSV rows.

Every JSON line is read by Python's own json module, which refuses NaN and Infinity here as
JSON does. Every number is compared as a 32-bit float, bit for bit, with the CSV's value; the
costs of each Step are recomputed from the CSV rows and compared with the JSON and the summary.
The run line's targets are compared with the independent model's.

Usage: check_json.py TOOL [--require-null] [--every-cost-infinite] -- TOOL-OPTIONS...
--require-null fails unless some particle's fitness is null (inf in the CSV);
--every-cost-infinite fails unless every Step's guideCost and meanCost are null.
"""

import json
import math
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_swarm  # noqa: E402


class Mismatch(Exception):
    pass


def run(tool, args):
    result = subprocess.run([tool] + args, capture_output=True, text=True, check=False)
    if result.returncode != 0 or result.stderr:
        raise Mismatch('%s: status %d, %r' % (args, result.returncode, result.stderr.strip()))
    if not result.stdout.endswith('\n'):
        raise Mismatch('%s: the output does not end with a newline' % args)
    return result.stdout[:-1].split('\n')


def refuse_constant(name):
    raise Mismatch('%s is not JSON' % name)


def parse_json(line, where):
    try:
        return json.loads(line, parse_constant=refuse_constant)
    except ValueError as e:
        raise Mismatch('%s does not parse: %s: %s' % (where, e, line[:120]))


def bits(value):
    return struct.unpack('<I', struct.pack('<f', value))[0]


def expect_number(json_value, expected, where):
    """expected is a float; JSON has null where it is infinite or NaN."""
    if not math.isfinite(expected):
        if json_value is not None:
            raise Mismatch('%s: %r, not null for %r' % (where, json_value, expected))
        return
    if isinstance(json_value, bool) or not isinstance(json_value, (int, float)):
        raise Mismatch('%s: %r is not a number (expected %r)' % (where, json_value, expected))
    if bits(json_value) != bits(expected):
        raise Mismatch('%s: %r is not the 32-bit float %r' % (where, json_value, expected))


def expect_text_number(text, expected, where):
    value = float(text)
    same = math.isnan(expected) if math.isnan(value) else bits(value) == bits(expected)
    if not same:
        raise Mismatch('%s: %s, not %r' % (where, text, expected))


def csv_steps(lines):
    """The CSV's rows, Step by Step: (iteration, guide, rows of (x, y, z, fitness, bestFitness))."""
    if lines[0] != 'iteration,particle,x,y,z,fitness,bestFitness,guide':
        raise Mismatch('unexpected CSV header %r' % lines[0])
    steps = []
    for line in lines[1:]:
        fields = line.split(',')
        iteration, particle, guide = int(fields[0]), int(fields[1]), int(fields[7])
        if not steps or steps[-1][0] != iteration:
            steps.append((iteration, guide, []))
        if particle != len(steps[-1][2]) or guide != steps[-1][1]:
            raise Mismatch('CSV row out of order: %s' % line)
        steps[-1][2].append([float(v) for v in fields[2:7]])
    return steps


def check(tool, tool_args, require_null, every_cost_infinite):
    options = reference_swarm.parse(tool_args)
    steps = csv_steps(run(tool, tool_args + ['--format', 'csv']))
    summary = run(tool, tool_args + ['--format', 'summary'])
    full = run(tool, tool_args + ['--format', 'jsonl', '--with-particles'])
    short = run(tool, tool_args + ['--format', 'jsonl'])
    if not len(full) == len(short) == len(steps) + 1 == len(summary) + 1:
        raise Mismatch('%d JSON lines with particles, %d without, %d summary lines, %d Steps'
                       % (len(full), len(short), len(summary), len(steps)))

    # The run line, against the options and the independent model's targets.
    model = reference_swarm.Swarm(reference_swarm.Generator(),
                                  particles=options.get('particles', 200),
                                  targets=options.get('targets', 30),
                                  space=options.get('space', 2.0))
    model.reset()
    for lines in (full, short):
        head = parse_json(lines[0], 'line 1')
        if list(head) != ['particles', 'targets', 'space', 'iterations', 'targetList']:
            raise Mismatch('line 1 has the keys %s' % list(head))
        if (head['particles'], head['targets'], head['iterations']) != (
                model.particle_count, model.target_count, options.get('iterations', 10)):
            raise Mismatch('line 1 does not describe the run: %s' % lines[0][:120])
        expect_number(head['space'], model.space, 'space')
        if len(head['targetList']) != len(model.targets):
            raise Mismatch('%d targets listed' % len(head['targetList']))
        for index, (listed, target) in enumerate(zip(head['targetList'], model.targets)):
            if list(listed) != ['x', 'y', 'z', 'weight']:
                raise Mismatch('target %d has the keys %s' % (index, list(listed)))
            for key, value in zip(['x', 'y', 'z', 'weight'], target):
                expect_number(listed[key], value, 'target %d %s' % (index, key))

    nulls = 0
    for number, (iteration, guide, rows) in enumerate(steps, start=2):
        line = parse_json(full[number - 1], 'line %d' % number)
        where = 'line %d' % number
        if line.get('iteration') != iteration or line.get('guide') != guide:
            raise Mismatch('%s: iteration %r guide %r, the CSV has %d and %d'
                           % (where, line.get('iteration'), line.get('guide'), iteration, guide))
        particles = line.get('particles')
        if not isinstance(particles, list) or len(particles) != len(rows):
            raise Mismatch('%s: %s particles, the CSV has %d'
                           % (where, len(particles) if isinstance(particles, list) else particles,
                              len(rows)))
        for index, (particle, row) in enumerate(zip(particles, rows)):
            keys = ['x', 'y', 'z', 'fitness', 'bestFitness']
            if list(particle) != keys:
                raise Mismatch('%s particle %d has the keys %s' % (where, index, list(particle)))
            for key, value in zip(keys, row):
                expect_number(particle[key], value, '%s particle %d %s' % (where, index, key))
            nulls += particle['fitness'] is None

        # The costs, recomputed here from the CSV rows.
        fitness = [row[3] for row in rows]
        costs = {'guideCost': fitness[guide],
                 'meanCost': reference_swarm.mean_cost(fitness),
                 'bestCost': min(row[4] for row in rows)}
        without = parse_json(short[number - 1], where + ' without particles')
        if list(without) != ['iteration', 'guide', 'guideCost', 'meanCost', 'bestCost']:
            raise Mismatch('%s without particles has the keys %s' % (where, list(without)))
        del line['particles']
        if without != line:
            raise Mismatch('%s differs without particles: %s' % (where, short[number - 1]))
        for key, value in costs.items():
            expect_number(line[key], value, '%s %s' % (where, key))
        if every_cost_infinite and (line['guideCost'] is not None or line['meanCost'] is not None):
            raise Mismatch('%s has a finite cost: %s' % (where, short[number - 1]))

        fields = summary[number - 2].split(' ')
        if fields[:2] != [str(iteration), str(guide)] or len(fields) != 5:
            raise Mismatch('summary line %d: %s' % (number - 1, summary[number - 2]))
        for text, key in zip(fields[2:], ['guideCost', 'meanCost', 'bestCost']):
            expect_text_number(text, costs[key], 'summary line %d %s' % (number - 1, key))

    if require_null and not nulls:
        raise Mismatch('no fitness is null, so this case does not test what it should')
    return len(steps)


def main(argv):
    tool = argv[0]
    split = argv.index('--')
    own, tool_args = argv[1:split], argv[split + 1:]
    try:
        count = check(tool, tool_args, '--require-null' in own, '--every-cost-infinite' in own)
    except Mismatch as e:
        print(e)
        return 1
    print('%d Steps agree' % count)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
