#!/usr/bin/env python3
"""The swarm under several sets of rules, shapes and seeds against the independent model in
tests/tools/reference_swarm.py: every position, cost, guide and measure, bit for bit (a NaN
counts as NaN, whatever its sign bit).

Usage: check_rules_reference.py SWARM_RULES_TRACE
"""

import math
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tools'))
import reference_swarm  # noqa: E402

# (inertia, cognitive, social, max speed or None)
RULES = [
    (0.0, 2.0, 2.0, None),      # the defaults, spelled out
    (0.7, 1.5, 1.5, None),      # inertia alone: the term reads the position before the move
    (0.0, 2.0, 2.0, 0.05),      # the limit alone, short enough to bind from the first step
    (0.729, 1.49445, 1.49445, 0.3),
    (1.0, 4.0, 4.0, None),      # diverges to infinities and NaN
    (1.0, 4.0, 4.0, 1e6),       # diverges against the limit
    (0.0, 0.0, 4.0, None),      # no pull to the personal best
    (0.5, 4.0, 0.0, 0.25),      # no pull to the guide
]

# (particles, dimensions, targets, space, seed, iterations)
SHAPES = [
    (20, 3, 5, 2.0, 1, 60),
    (7, 2, 3, 10.0, 4294967295, 80),
    (13, 5, 4, 0.5, 12345, 40),
]

# Long enough for the diverging rules to reach infinities and NaN in a small swarm.
DIVERGING_SHAPE = (6, 3, 2, 2.0, 7, 400)


def bits(value):
    if math.isnan(value):
        return 'nan'
    return '%08x' % struct.unpack('<I', struct.pack('<f', value))[0]


def expected_lines(shape, rules):
    particles, dims, targets, space, seed, iterations = shape
    inertia, cognitive, social, max_speed = rules
    swarm = reference_swarm.Swarm(reference_swarm.Generator(seed), particles=particles,
                                  dimensions=dims, targets=targets, space=space,
                                  inertia=inertia, cognitive=cognitive, social=social,
                                  max_speed=max_speed)
    swarm.reset()
    for _ in range(iterations):
        guide = swarm.step()
        diversity, speed = reference_swarm.measures(swarm)
        yield 'step %d %d %s %s' % (swarm.iteration, guide, bits(diversity), bits(speed))
        for p in swarm.particles:
            yield ' '.join(bits(v) for v in p.position + [p.fitness, p.best_fitness])


def actual_lines(program, shape, rules):
    args = [program] + [repr(v) for v in shape] + [repr(v) for v in rules if v is not None]
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    return [line.strip() for line in out.splitlines()]


def main(argv):
    program = argv[1]
    failures = 0
    non_finite_seen = False
    cases = [(shape, rules) for shape in SHAPES for rules in RULES]
    cases += [(DIVERGING_SHAPE, rules) for rules in RULES if rules[:3] == (1.0, 4.0, 4.0)]
    for shape, rules in cases:
        expected = list(expected_lines(shape, rules))
        actual = actual_lines(program, shape, rules)
        non_finite_seen |= any('nan' in line or '7f800000' in line for line in expected)
        if actual != expected:
            failures += 1
            first = next((i for i, (a, e) in enumerate(zip(actual, expected)) if a != e),
                         min(len(actual), len(expected)))
            print('shape %r, rules %r: line %d differs:\n  swarm:     %s\n  reference: %s'
                  % (shape, rules, first, actual[first] if first < len(actual) else '(none)',
                     expected[first] if first < len(expected) else '(none)'))
    if not non_finite_seen:
        print('no case reached a non-finite number: the diverging rules are not tried')
        failures += 1
    print('%d of %d cases differ' % (failures, len(cases)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
