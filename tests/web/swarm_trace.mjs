// The swarm compiled to wasm, run by node, against zarvex-swarm's JSON lines: every target,
// every particle's position, cost and best cost, the guide and the measures of every step must
// be the same 32-bit floats, for swarms of several shapes, seeds and rules. Then a diverging
// swarm runs 100,000 steps in wasm beside the tool's summary of it, with no NaN in a cost.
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

// particles, targets, space, iterations, seed, rules: the default swarm, the smallest, odd
// sizes, more targets than particles, a wide space and a small one; the first seed, the
// generator's zero state and its largest. The rules (zarvex-swarm's words for them): each
// term alone, all at once, a speed limit that binds, and a swarm that diverges.
const shapes = [
  [200, 30, 2, 12, 1],
  [1, 1, 2, 5, 1],
  [7, 3, 0.5, 25, 1],
  [40, 200, 10, 8, 1],
  [1000, 5, 2.75, 3, 1],
  [200, 30, 2, 6, 0],
  [25, 9, 3, 10, 4294967295],
  [60, 12, 1.5, 7, 20261216],
  [200, 30, 2, 20, 1, { inertia: '0.7', cognitive: '1.5', social: '1.5' }],
  [50, 8, 2, 15, 9, { inertia: '0.729', cognitive: '1.49445', social: '1.49445', 'max-speed': '0.2' }],
  [30, 5, 10, 12, 4294967295, { 'max-speed': '0.001' }],
  [80, 20, 1.5, 10, 3, { cognitive: '0', social: '4' }],
  [1, 1, 2, 30, 1, { inertia: '1', cognitive: '0', social: '0' }],
  [200, 30, 2, 400, 1, { inertia: '1', cognitive: '4', social: '4' }],
  [20, 6, 0.5, 300, 77, { inertia: '1', cognitive: '4', social: '4', 'max-speed': '1e6' }],
];

// The module's swarm by the same rules as the tool's; the defaults where the case names none.
function createSwarm(m, particles, targets, space, seed, rules) {
  const rule = (name, fallback) => (name in rules ? Number(rules[name]) : fallback);
  const limited = 'max-speed' in rules;
  return m._swarm_create(particles, targets, space, seed, rule('inertia', 0), rule('cognitive', 2),
    rule('social', 2), limited ? 1 : 0, limited ? Number(rules['max-speed']) : 0);
}
const ruleOptions = (rules) => Object.entries(rules).flatMap(([name, value]) => [`--${name}`, value]);

// JSON gives back the exact float; null stands for infinity or NaN.
function same(expected, actual) {
  if (expected === null) return !Number.isFinite(actual);
  return Object.is(Math.fround(expected), actual);
}

let failures = 0;
for (const [particles, targets, space, iterations, seed, rules = {}] of shapes) {
  const name = `${particles} particles, ${targets} targets, space ${space}, seed ${seed}` +
    ruleOptions(rules).map((w) => ` ${w}`).join('');
  const lines = execFileSync(nativeTool, [
    '--format', 'jsonl', '--with-particles', '--measures', '--iterations', String(iterations),
    '--particles', String(particles), '--targets', String(targets), '--space', String(space),
    '--seed', String(seed), ...ruleOptions(rules),
  ], { encoding: 'utf8', maxBuffer: 1 << 28 }).trim().split('\n').map((l) => JSON.parse(l));

  // A fresh instance: the generator starts again from its first state, as a process does.
  const m = await createSwarmModule();
  const mismatches = [];
  if (!createSwarm(m, particles, targets, space, seed, rules)) mismatches.push('the module refused the rules');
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
    check(`step ${step.iteration} diversity`, step.diversity, m._swarm_diversity());
    check(`step ${step.iteration} speed`, step.speed, m._swarm_speed());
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
// Rules the tools refuse, the module refuses too, whatever calls it.
{
  const m = await createSwarmModule();
  for (const [rules, option] of [
    [{ inertia: '1.01' }, '--inertia'], [{ cognitive: '-0.5' }, '--cognitive'],
    [{ social: 'NaN' }, '--social'], [{ 'max-speed': '0' }, '--max-speed'],
    [{ 'max-speed': 'Infinity' }, '--max-speed'],
  ]) {
    let toolRefused = false;
    try {
      execFileSync(nativeTool, ['--iterations', '1', '--format', 'summary', ...ruleOptions(rules).map((w) => w.replace('NaN', 'nan').replace('Infinity', 'inf'))], { stdio: 'pipe' });
    } catch { toolRefused = true; }
    const made = createSwarm(m, 5, 2, 2, 1, rules);
    if (made || !toolRefused) {
      failures += 1;
      console.log(`FAIL ${option} ${Object.values(rules)[0]}: the module ${made ? 'made' : 'refused'} it, the tool ${toolRefused ? 'refused' : 'took'} it`);
    } else {
      console.log(`ok   ${option} ${Object.values(rules)[0]} refused by both`);
    }
  }
}

// A diverging swarm to the page's last iteration: the module's guide, costs and measures of
// every step against the tool's summary (each number there gives back its float), and no cost
// of any particle NaN.
{
  const iterations = 100000;
  const rules = { inertia: '1', cognitive: '4', social: '4' };
  const summary = execFileSync(nativeTool, ['--format', 'summary', '--measures', '--iterations', String(iterations), ...ruleOptions(rules)],
    { encoding: 'utf8', maxBuffer: 1 << 28 }).trim().split('\n');
  const float = (text) => Math.fround(Number(text.replace(/^(-?)inf$/, '$1Infinity')));
  const m = await createSwarmModule();
  createSwarm(m, 200, 30, 2, 1, rules);
  const problems = [];
  let nonFinite = 0;
  for (let k = 0; k < iterations && problems.length < 5; ++k) {
    m._swarm_step();
    const [iteration, guide, guideCost, , bestCost, diversity, speed] = summary[k].split(' ');
    let lowestBest = Infinity;
    for (let p = 0; p < 200; ++p) {
      const fitness = m._swarm_fitness(p), best = m._swarm_best_fitness(p);
      if (Number.isNaN(fitness) || Number.isNaN(best)) problems.push(`step ${k + 1} particle ${p}: a NaN cost`);
      if (!Number.isFinite(fitness)) ++nonFinite;
      lowestBest = Math.min(lowestBest, best);
    }
    const guideNow = m._swarm_guide();
    const mine = [m._swarm_iteration(), guideNow, m._swarm_fitness(guideNow), lowestBest, m._swarm_diversity(), m._swarm_speed()];
    const theirs = [Number(iteration), Number(guide), float(guideCost), float(bestCost), float(diversity), float(speed)];
    mine.forEach((value, i) => {
      if (!Object.is(value, theirs[i])) problems.push(`step ${k + 1} column ${i}: wasm ${value}, native ${theirs[i]}`);
    });
  }
  if (summary.length !== iterations) problems.push(`native gave ${summary.length} steps`);
  if (nonFinite === 0) problems.push('the swarm never diverged');
  if (problems.length) {
    failures += 1;
    console.log(`FAIL diverging swarm, ${iterations} steps: ${problems.join('; ')}`);
  } else {
    console.log(`ok   diverging swarm: ${iterations} steps identical, no NaN cost (${nonFinite} infinite)`);
  }
}
process.exit(failures ? 1 : 0);
