// The page's figures: ticks a second in headless Chromium with the view at 800x600 over 20 s
// (the clock's own rate is 20), the time from navigation to the first frame, the site's size
// compressed, and 20,000 steps of the default swarm in wasm (node) against the native build.
//
//     node bench/web/page_bench.mjs [--seconds 20]
// after ./scripts/build-web and the release build's zarvex-swarm.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { serveSite } from '../../tests/web/site_server.mjs';

const root = path.resolve(new URL('../..', import.meta.url).pathname);
const seconds = Number(process.argv[process.argv.indexOf('--seconds') + 1]) || 20;
const site = path.join(root, 'build/web/site');
const require = createRequire(path.join(root, 'web/package.json'));
const { chromium } = require('playwright-core');

// Ticks and the first frame, in one page of one browser.
const server = await serveSite(site);
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const page = await browser.newPage({ viewport: { width: 820, height: 900 } });
await page.goto(server.url);
await page.waitForFunction(() => window.zarvex && zarvex.firstFrameAt, null, { polling: 10 });
const firstFrame = await page.evaluate(() => zarvex.firstFrameAt);
const rate = await page.evaluate(async (seconds) => {
  const canvas = document.getElementById('view');
  Object.assign(canvas.style, { flex: 'none', width: '800px', height: '600px' });
  zarvex.module._zarvex_fit();
  const m = zarvex.module;
  const tick = () => m._zarvex_iteration() * 201 + Math.round(m._zarvex_interp() / 0.005);
  await new Promise((r) => setTimeout(r, 1000));  // settled at the new size
  const first = tick(), start = performance.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  return { ticks: tick() - first, seconds: (performance.now() - start) / 1000, size: `${canvas.width}x${canvas.height}` };
}, seconds);
await browser.close();
server.close();

// The site as a server sends it, compressed.
const sizes = {};
for (const [what, files] of Object.entries({
  wasm: ['zarvex-core.wasm'],
  JavaScript: ['zarvex-core.js', 'page.js', 'resources.js', 'uPlot.iife.min.js'],
  'HTML and CSS': ['index.html', 'page.css', 'uPlot.min.css'],
})) {
  sizes[what] = files.reduce((n, f) => n + gzipSync(readFileSync(path.join(site, f)), { level: 9 }).length, 0);
}

// 20,000 steps: in wasm under node, and natively through zarvex-swarm (its summary adds a line
// a step, a small part of the time).
const createSwarmModule = require(path.join(root, 'build/web/web/zarvex-swarm-node.js'));
const m = await createSwarmModule();
m._swarm_create(200, 30, 2, 1);
let t = process.hrtime.bigint();
for (let i = 0; i < 20000; ++i) m._swarm_step();
const wasmSeconds = Number(process.hrtime.bigint() - t) / 1e9;
t = process.hrtime.bigint();
execFileSync(path.join(root, 'build/release/tools/zarvex-swarm/zarvex-swarm'),
  ['--format', 'summary', '--iterations', '20000'], { stdio: ['ignore', 'ignore', 'inherit'] });
const nativeSeconds = Number(process.hrtime.bigint() - t) / 1e9;

const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
console.log(`view ${rate.size} in headless Chromium (SwiftShader): ${(rate.ticks / rate.seconds).toFixed(2)} ticks/s over ${rate.seconds.toFixed(1)} s (the clock's rate is 20)`);
console.log(`navigation to first frame: ${firstFrame.toFixed(0)} ms`);
console.log(`site, gzip -9: wasm ${kib(sizes.wasm)}, JavaScript ${kib(sizes.JavaScript)}, HTML and CSS ${kib(sizes['HTML and CSS'])}, total ${kib(Object.values(sizes).reduce((a, b) => a + b))}`);
console.log(`20000 steps of 200 particles, 30 targets: wasm (node ${process.version}) ${wasmSeconds.toFixed(3)} s, native ${nativeSeconds.toFixed(3)} s, ratio ${(wasmSeconds / nativeSeconds).toFixed(2)}`);
