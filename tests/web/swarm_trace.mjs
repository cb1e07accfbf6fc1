// The swarm compiled to wasm, run by node, against zarvex-swarm's JSON lines: every target,
// every particle's position, cost and best cost, and the guide of every step must be the
// same 32-bit floats, for swarms of several shapes and seeds.
//
//     node tests/web/swarm_trace.mjs build/web/web/zarvex-swarm-node.js \
//          build/release/tools/zarvex-swarm/zarvex-swarm
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

const [modulePath, nativeTool] = process.argv.slice(2);
if (!modulePath || !nativeTool) {
  console.error('usage: swarm_trace.mjs MODULE.js ZARVEX-SWARM');
  process.exit(2);
}
const createSwarmModule = createRequire(import.meta.url)(path.resolve(modulePath));

// particles, targets, space, iterations, seed: the default swarm, the smallest, odd sizes, more
// targets than particles, a wide space and a small one; the first seed, the generator's zero
// state and its largest.
const shapes = [
  [200, 30, 2, 12, 1],
  [1, 1, 2, 5, 1],
  [7, 3, 0.5, 25, 1],
  [40, 200, 10, 8, 1],
  [1000, 5, 2.75, 3, 1],
  [200, 30, 2, 6, 0],
  [25, 9, 3, 10, 4294967295],
  [60, 12, 1.5, 7, 20261216],
];

// JSON gives back the exact float; null stands for infinity or NaN.
function same(expected, actual) {
  if (expected === null) return !Number.isFinite(actual);
  return Object.is(Math.fround(expected), actual);
}

let failures = 0;
for (const [particles, targets, space, iterations, seed] of shapes) {
  const name = `${particles} particles, ${targets} targets, space ${space}, seed ${seed}`;
  const lines = execFileSync(nativeTool, [
    '--format', 'jsonl', '--with-particles', '--iterations', String(iterations),
    '--particles', String(particles), '--targets', String(targets), '--space', String(space),
    '--seed', String(seed),
  ], { encoding: 'utf8', maxBuffer: 1 << 28 }).trim().split('\n').map((l) => JSON.parse(l));

  // A fresh instance: the generator starts again from its first state, as a process does.
  const m = await createSwarmModule();
  m._swarm_create(particles, targets, space, seed);
  const mismatches = [];
  const check = (what, expected, actual) => {
    if (!same(expected, actual)) mismatches.push(`${what}: native ${expected}, wasm ${actual}`);
  };
  lines[0].targetList.forEach((t, i) => {
    ['x', 'y', 'z', 'weight'].forEach((k, j) => check(`target ${i} ${k}`, t[k], m._swarm_target(i, j)));
  });
  for (const step of lines.slice(1)) {
    m._swarm_step();
    check(`step ${step.iteration} iteration`, step.iteration, m._swarm_iteration());
    check(`step ${step.iteration} guide`, step.guide, m._swarm_guide());
    step.particles.forEach((p, i) => {
      const at = `step ${step.iteration} particle ${i}`;
      ['x', 'y', 'z'].forEach((k, j) => check(`${at} ${k}`, p[k], m._swarm_position(i, j)));
      check(`${at} fitness`, p.fitness, m._swarm_fitness(i));
      check(`${at} bestFitness`, p.bestFitness, m._swarm_best_fitness(i));
    });
  }
  const count = lines.length - 1;
  if (count !== iterations) mismatches.push(`native gave ${count} steps, not ${iterations}`);
  if (mismatches.length) {
    failures += 1;
    console.log(`FAIL ${name}: ${mismatches.length} numbers differ, first ${mismatches[0]}`);
  } else {
    console.log(`ok   ${name}: ${iterations} steps identical`);
  }
}
process.exit(failures ? 1 : 0);
