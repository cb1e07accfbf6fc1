#!/usr/bin/env python3
"""An independent model of the swarm and of zarvex-swarm's output, for checking the tool.

Written from the written rules of the model, not from the C++: Python floats are IEEE doubles,
and f32() rounds a double to the nearest 32-bit float, ties to even, as the model does wherever
it stores a float or names a float(...) conversion.

Run it with the same options as zarvex-swarm and it prints what the tool should print.
"""

import math
import struct
import sys

FLOAT_MAX = struct.unpack('<f', bytes.fromhex('ffff7f7f'))[0]  # 3.4028234663852886e38
K = 1.0 / 32767.0


def f32(value):
    """The nearest 32-bit float to a double, as a double."""
    try:
        return struct.unpack('<f', struct.pack('<f', value))[0]
    except OverflowError:
        # struct refuses a value whose rounding overflows; rounding to nearest gives infinity.
        return math.copysign(math.inf, value)


class Generator:
    """The program's one linear congruential generator; its state starts at 1."""

    def __init__(self, state=1):
        self.state = state

    def draw(self):
        self.state = (self.state * 214013 + 2531011) % 2**32
        return (self.state >> 16) & 0x7FFF

    def unit(self):
        return self.draw() * K


class Particle:
    def __init__(self):
        self.position = []
        self.fitness = FLOAT_MAX
        self.best_position = []
        self.best_fitness = FLOAT_MAX
        self.previous_position = []


class Swarm:
    """A swarm moving by its rules: inertia w, cognitive c1, social c2 and a speed limit
    (None: no limit). The defaults are the original move."""

    def __init__(self, generator, particles=200, dimensions=3, targets=30, space=2.0,
                 inertia=0.0, cognitive=2.0, social=2.0, max_speed=None):
        self.rng = generator
        self.inertia = inertia
        self.cognitive = cognitive
        self.social = social
        self.max_speed = max_speed
        self.particle_count = particles
        self.dimensions = dimensions
        self.target_count = targets
        self.space = f32(space)
        self.particles = []
        self.targets = []
        self.global_best = []
        self.iteration = 0

    @staticmethod
    def _resized(values, size):
        return values[:size] + [0.0] * max(0, size - len(values))

    def reset(self):
        dims, space = self.dimensions, self.space
        self.particles = self.particles[:self.particle_count]
        while len(self.particles) < self.particle_count:
            self.particles.append(Particle())
        for p in self.particles:
            p.fitness = FLOAT_MAX
            p.best_fitness = FLOAT_MAX
            p.position = self._resized(p.position, dims)
            p.best_position = self._resized(p.best_position, dims)
            for i in range(dims):
                p.position[i] = f32((self.rng.draw() * K) * space)
            p.previous_position = list(p.position)
        self.targets = self.targets[:self.target_count]
        while len(self.targets) < self.target_count:
            self.targets.append([])
        for t in range(len(self.targets)):
            target = []
            for _ in range(dims):
                target.append(f32((self.rng.draw() * K) * space))
            target.append(f32(self.rng.draw() * K))
            self.targets[t] = target
        self.iteration = 0

    def distance(self, particle, target):
        total = 0.0
        for i in range(self.dimensions):
            d = f32(particle.position[i] - target[i])
            total += f32(d * d)
        return f32(math.sqrt(total))

    def evaluate(self, particle):
        nearest = FLOAT_MAX
        weight = None
        for target in self.targets:
            distance = self.distance(particle, target)
            if distance < nearest:
                nearest = distance
                weight = target[-1]
        numerator = nearest + 1.0
        denominator = (weight * weight) if weight is not None else 0.0
        # Python refuses to divide by zero; IEEE gives infinity for a positive numerator.
        q = numerator / denominator if denominator != 0.0 else math.inf
        particle.fitness = f32(q)
        if q < particle.best_fitness:
            particle.best_fitness = f32(q)
            particle.best_position = list(particle.position)

    def move(self, particle):
        x, b, g = particle.position, particle.best_position, self.global_best
        prev = particle.previous_position
        particle.previous_position = list(x)
        w, v = self.inertia, self.max_speed
        for i in range(self.dimensions):
            social = f32(self.social * (self.rng.draw() * K))
            u = self.rng.draw() * K
            cognitive = self.cognitive * (u * (b[i] - x[i]))
            to_guide = (g[i] - x[i]) * social
            step = cognitive + to_guide
            if w != 0:
                step = step + w * (x[i] - prev[i])
            if v is not None:
                step = v if step > v else (-v if step < -v else step)
            x[i] = f32(step + x[i])

    def step(self):
        """One iteration; returns the index of the guide, or None for an empty swarm."""
        if not self.particles or not self.targets:
            return None
        self.iteration += 1
        for p in self.particles:
            self.evaluate(p)
        chosen = 0
        for i in range(1, len(self.particles)):
            if not self.particles[chosen].fitness < self.particles[i].fitness:
                chosen = i
        self.global_best = list(self.particles[chosen].position)
        for p in self.particles:
            self.move(p)
        return chosen


def measures(swarm):
    """(diversity, speed) over the positions after the last move: the mean distance from the
    centroid and the mean length of the last moves, every sum in particle order, as floats."""
    particles = swarm.particles
    if not particles:
        return math.nan, math.nan
    n = len(particles)
    centroid = []
    for i in range(swarm.dimensions):
        total = 0.0
        for p in particles:
            total += p.position[i]
        centroid.append(total / n)
    spread, moved = 0.0, 0.0
    for p in particles:
        squares = 0.0
        for i in range(swarm.dimensions):
            d = p.position[i] - centroid[i]
            squares += d * d
        spread += math.sqrt(squares)
        squares = 0.0
        for i in range(swarm.dimensions):
            d = p.position[i] - p.previous_position[i]
            squares += d * d
        moved += math.sqrt(squares)
    return f32(spread / n), f32(moved / n)


def fmt(value):
    if math.isnan(value):
        return 'nan'
    return '%.9g' % value


def step_costs(swarm, guide):
    """The guide's cost, the mean of the finite costs (inf when there is none) and the lowest
    personal best, as the summary shows them after a step."""
    fitness = [p.fitness for p in swarm.particles]
    return (fitness[guide], mean_cost(fitness), min(p.best_fitness for p in swarm.particles))


def mean_cost(costs):
    """The mean of the finite costs, summed in double in their order, as a 32-bit float; inf
    when none is finite, as every cost then is. (Python's sum() compensates for rounding from 3.12 on, so the sum is
    taken by hand.)"""
    total, count = 0.0, 0
    for cost in costs:
        if math.isfinite(cost):
            total += cost
            count += 1
    return f32(total / count) if count else math.inf


def trace_lines(iterations=10, output_format='csv', particles=200, targets=30, space=2.0,
                seed=1, with_measures=False, **rules):
    swarm = Swarm(Generator(seed), particles=particles, targets=targets, space=space, **rules)
    swarm.reset()
    if output_format == 'csv':
        yield 'iteration,particle,x,y,z,fitness,bestFitness,guide'
    for _ in range(iterations):
        guide = swarm.step()
        if output_format == 'summary':
            costs = step_costs(swarm, guide)
            if with_measures:
                costs += measures(swarm)
            yield '%d %d %s' % (swarm.iteration, guide, ' '.join(fmt(c) for c in costs))
            continue
        for index, p in enumerate(swarm.particles):
            fields = [str(swarm.iteration), str(index)]
            fields += [fmt(v) for v in p.position[:3]]
            fields += [fmt(p.fitness), fmt(p.best_fitness), str(guide)]
            yield ','.join(fields)


def parse(argv):
    names = {'--iterations': int, '--format': str, '--particles': int, '--targets': int,
             '--space': float, '--seed': int, '--inertia': float, '--cognitive': float,
             '--social': float, '--max-speed': float}
    options = {}
    args = list(argv)
    while args:
        arg = args.pop(0)
        name, has_value, value = arg.partition('=')
        if name == '--measures':
            options['with_measures'] = True
            continue
        if not has_value:
            value = args.pop(0)
        key = name[2:].replace('format', 'output_format').replace('-', '_')
        options[key] = names[name](value)
    return options


def main(argv):
    for line in trace_lines(**parse(argv)):
        sys.stdout.write(line + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
