// The page's figures in headless Chromium (SwiftShader), the view at 800x600:
// - ticks a second over 20 s (the clock's own rate is 20);
// - the WebGL calls and draw calls of one frame, counted by a wrapper of every method of the
//   WebGL 2 context, put in before the page loads;
// - the time of one frame, drawn and finished (a pixel read back), against a bare WebGL 2
//   page written here that draws the same geometry at the same size in the same browser:
//   the wire cube, 30 lit translucent spheres and 200 small ones, of the view's own
//   tessellation (16 slices, 10 stacks: 288 triangles), each kind one instanced draw;
// - the time from navigation to the first frame;
// - the same with 5,000 particles and 500 targets: the frame, a tick that steps the swarm,
//   and the longest task while it plays, and the bare page's frame with as many spheres;
// - the site's size compressed, and 20,000 steps of the default swarm in wasm (node) against
//   the native build.
//
//     node bench/web/page_bench.mjs [--seconds 20] [--site build/web/site] [--quick]
// after ./scripts/build-web and the release build's zarvex-swarm. --quick leaves out the
// swarm's steps and the site's size.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { serveSite } from '../../tests/web/site_server.mjs';

const root = path.resolve(new URL('../..', import.meta.url).pathname);
const option = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const seconds = Number(option('--seconds', 20)) || 20;
const site = path.resolve(option('--site', path.join(root, 'build/web/site')));
const quick = process.argv.includes('--quick');
const require = createRequire(path.join(root, 'web/package.json'));
const { chromium } = require('playwright-core');

const width = 800, height = 600;

// Put into every page before its scripts: counts of every WebGL 2 call and of the draws
// among them, and a way to finish what was sent.
function countWebGLCalls() {
  const counts = window.glCounts = { calls: 0, draws: 0, clears: 0 };
  const proto = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const descriptor = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof descriptor.value !== 'function' || name === 'constructor') continue;
    const original = descriptor.value;
    const isDraw = /^draw(Arrays|Elements|RangeElements)/.test(name);
    const isClear = name === 'clear';
    proto[name] = function (...args) {
      ++counts.calls;
      if (isDraw) ++counts.draws;
      if (isClear) ++counts.clears;
      return original.apply(this, args);
    };
  }
  // A read of one pixel waits until everything sent before it is drawn.
  window.finishFrame = (canvas) => {
    const gl = canvas.getContext('webgl2');
    const pixel = new Uint8Array(4);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
  };
}

// The bare page: the scene's geometry in plain WebGL 2, drawn as a browser page would.
const barePage = `<!doctype html><html><body style="margin:0;background:#000">
<canvas id="view" width="${width}" height="${height}" style="width:${width}px;height:${height}px;display:block"></canvas>
<script>
'use strict';
const gl = document.getElementById('view').getContext('webgl2', { antialias: false, alpha: false, preserveDrawingBuffer: true });
const vs = \`#version 300 es
uniform mat4 uProjection, uView;
uniform vec4 uColour;
uniform bool uLit;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aPlace;  // offset and scale of the instance
out vec4 vColour;
void main() {
  vec4 eye = uView * vec4(aPosition * aPlace.w + aPlace.xyz, 1.0);
  gl_Position = uProjection * eye;
  vec3 n = mat3(uView) * aNormal / aPlace.w;
  float d = max(dot(n, normalize(vec3(1.0))), 0.0);
  vColour = uLit ? vec4(clamp(uColour.rgb * (0.5 + d), 0.0, 1.0), uColour.a) : uColour;
}\`;
const fs = \`#version 300 es
precision highp float;
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }\`;
const shader = (type, source) => { const s = gl.createShader(type); gl.shaderSource(s, source); gl.compileShader(s); return s; };
const program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER, vs));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER, fs));
gl.linkProgram(program);
gl.useProgram(program);
const at = (name) => gl.getUniformLocation(program, name);
const u = { projection: at('uProjection'), view: at('uView'), colour: at('uColour'), lit: at('uLit') };

// A sphere as GLU makes it, 16 slices and 10 stacks, as separate triangles.
const slices = 16, stacks = 10, sphere = [];
const point = (i, j) => {
  const a = 2 * Math.PI * (i % slices) / slices, b = Math.PI * j / stacks;
  const n = [Math.sin(a) * Math.sin(b), Math.cos(a) * Math.sin(b), Math.cos(b)];
  return [...n, ...n];
};
for (let j = 0; j < stacks; ++j)
  for (let i = 0; i < slices; ++i) {
    const p00 = point(i, j), p10 = point(i + 1, j), p01 = point(i, j + 1), p11 = point(i + 1, j + 1);
    if (j > 0) sphere.push(...p00, ...p10, ...p11);
    if (j < stacks - 1) sphere.push(...p00, ...p11, ...p01);
  }
const sphereVertices = sphere.length / 6;
const e = 2, cube = [];
const corners = [[0,0,0],[e,0,0],[e,e,0],[0,e,0],[0,0,e],[e,0,e],[e,e,e],[0,e,e]];
for (const [a, b] of [[0,1],[1,2],[2,3],[3,0],[4,5],[5,6],[6,7],[7,4],[0,4],[1,5],[2,6],[3,7]])
  cube.push(...corners[a], 0, 0, 1, ...corners[b], 0, 0, 1);

let seed = 1;
const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
const places = (n, radius) => {
  const out = [];
  for (let i = 0; i < n; ++i) out.push(random() * e, random() * e, random() * e, radius(i));
  return new Float32Array(out);
};
const shape = new URLSearchParams(location.search);
const targetCount = Number(shape.get('targets') || 30), particleCount = Number(shape.get('particles') || 200);
const targets = places(targetCount, () => e * 0.02 * (0.3 + 0.7 * random()));
const particles = places(particleCount, () => e * 0.005);

const geometry = (data, instances) => {
  const array = gl.createVertexArray();
  gl.bindVertexArray(array);
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(data), gl.STATIC_DRAW);
  gl.enableVertexAttribArray(0);
  gl.vertexAttribPointer(0, 3, gl.FLOAT, false, 24, 0);
  gl.enableVertexAttribArray(1);
  gl.vertexAttribPointer(1, 3, gl.FLOAT, false, 24, 12);
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, instances, gl.STATIC_DRAW);
  gl.enableVertexAttribArray(2);
  gl.vertexAttribPointer(2, 4, gl.FLOAT, false, 16, 0);
  gl.vertexAttribDivisor(2, 1);
  return array;
};
const cubeArray = geometry(cube, new Float32Array([0, 0, 0, 1]));
const targetArray = geometry(sphere, targets);
const particleArray = geometry(sphere, particles);

const f = 1 / Math.tan(20 * Math.PI / 180), aspect = ${width} / ${height}, near = 0.1, far = 10;
gl.uniformMatrix4fv(u.projection, false, [f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, -(far + near) / (far - near), -1,
  0, 0, -2 * far * near / (far - near), 0]);
gl.enable(gl.DEPTH_TEST);
gl.enable(gl.BLEND);
gl.blendFunc(gl.SRC_ALPHA, gl.ONE);
gl.clearColor(0, 0, 0, 1);
let angle = 0;
window.drawBare = () => {
  angle += Math.PI / 180;
  const c = Math.cos(angle), s = Math.sin(angle), h = -e / 2;
  // Looking from 4 units away at the cube turned about its vertical axis, centred on the origin.
  gl.uniformMatrix4fv(u.view, false, [c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0,
    c * h + s * h, h, -s * h + c * h - 4, 1]);
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  gl.uniform1i(u.lit, 1);
  gl.uniform4f(u.colour, 0.5, 0, 1, 1);
  gl.bindVertexArray(cubeArray);
  gl.drawArrays(gl.LINES, 0, 24);
  gl.uniform4f(u.colour, 1, 0, 0, 0.5);
  gl.bindVertexArray(targetArray);
  gl.drawArraysInstanced(gl.TRIANGLES, 0, sphereVertices, targetCount);
  gl.uniform4f(u.colour, 0.5, 0.5, 1, 1);
  gl.bindVertexArray(particleArray);
  gl.drawArraysInstanced(gl.TRIANGLES, 0, sphereVertices, particleCount);
};
</script></body></html>`;

// Frames drawn one after another, each finished before the next: ms a frame, and the calls
// of one. `draw` is a page function's source, called with no argument.
async function timeFrames(page, draw, count = 40) {
  return page.evaluate(async ({ draw, count }) => {
    const drawFrame = eval(draw);
    const canvas = document.getElementById('view');
    for (let i = 0; i < 5; ++i) { drawFrame(); finishFrame(canvas); }  // warmed up
    const before = { ...glCounts };
    drawFrame();
    const calls = glCounts.calls - before.calls, draws = glCounts.draws - before.draws;
    finishFrame(canvas);
    const start = performance.now();
    for (let i = 0; i < count; ++i) { drawFrame(); finishFrame(canvas); }
    return { ms: (performance.now() - start) / count, calls, draws };
  }, { draw, count });
}

const server = await serveSite(site);
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});

// The page, its view sized to 800x600 CSS pixels at ratio 1.
async function openPage(query = '') {
  const page = await browser.newPage({ viewport: { width: 1000, height: 1000 } });
  await page.addInitScript(countWebGLCalls);
  await page.addInitScript(() => {
    window.longestTask = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longestTask = Math.max(window.longestTask, entry.duration);
    }).observe({ type: 'longtask', buffered: true });
  });
  await page.goto(server.url + query);
  await page.waitForFunction(() => window.zarvex && zarvex.firstFrameAt, null, { polling: 10 });
  await page.evaluate(([w, h]) => {
    const canvas = document.getElementById('view');
    Object.assign(canvas.style, { flex: 'none', width: `${w}px`, height: `${h}px` });
    zarvex.module._zarvex_fit();
  }, [width, height]);
  return page;
}

// Ticks a second while it plays, and the calls of the frames drawn meanwhile (each starts
// with a clear).
async function playFor(page, seconds) {
  return page.evaluate(async (seconds) => {
    const m = zarvex.module;
    const tick = () => m._zarvex_iteration() * 201 + Math.round(m._zarvex_interp() / 0.005);
    await new Promise((r) => setTimeout(r, 1000));  // settled at the new size
    const first = tick(), start = performance.now(), counts = { ...glCounts };
    window.longestTask = 0;
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const frames = glCounts.clears - counts.clears;
    return {
      ticks: tick() - first, seconds: (performance.now() - start) / 1000, frames,
      callsPerFrame: (glCounts.calls - counts.calls) / frames, drawsPerFrame: (glCounts.draws - counts.draws) / frames,
      longestTask: window.longestTask,
      size: `${document.getElementById('view').width}x${document.getElementById('view').height}`,
    };
  }, seconds);
}

// A frame of the paused page on demand: a command that the page answers by drawing at once.
const pageFrame = '() => zarvex.module._zarvex_command(zarvexResources.page.commands.rotate)';
const pause = () => zarvex.module._zarvex_command(zarvexResources.page.commands.pause);

const page = await openPage();
const firstFrame = await page.evaluate(() => zarvex.firstFrameAt);
const rate = await playFor(page, seconds);
await page.evaluate(pause);
const pageFrames = await timeFrames(page, pageFrame);
await page.close();
console.log(`machine: ${os.cpus().length} cores, load ${os.loadavg().map((n) => n.toFixed(2)).join(' ')} (1, 5, 15 min) after the page's run`);
console.log(`view ${rate.size} in headless Chromium (SwiftShader): ${(rate.ticks / rate.seconds).toFixed(2)} ticks/s over ${rate.seconds.toFixed(1)} s (the clock's rate is 20), ${rate.frames} frames drawn, longest task ${rate.longestTask.toFixed(0)} ms`);
console.log(`one frame: ${pageFrames.calls} WebGL calls, ${pageFrames.draws} draw calls (while playing: ${rate.callsPerFrame.toFixed(0)} calls, ${rate.drawsPerFrame.toFixed(0)} draws a frame)`);
console.log(`navigation to first frame: ${firstFrame.toFixed(0)} ms`);

const bare = await browser.newPage({ viewport: { width: 1000, height: 1000 } });
await bare.addInitScript(countWebGLCalls);
// Served beside the site, so that it loads as the page does, wrapper first.
await bare.route((url) => url.pathname === '/bare.html', (route) => route.fulfill({ contentType: 'text/html', body: barePage }));
await bare.goto(server.url + 'bare.html');
const bareFrames = await timeFrames(bare, '() => drawBare()');
await bare.goto(server.url + 'bare.html?particles=5000&targets=500');
const bigBareFrames = await timeFrames(bare, '() => drawBare()', 5);
await bare.close();
console.log(`bare WebGL 2 page, same geometry at ${width}x${height}: ${bareFrames.calls} WebGL calls, ${bareFrames.draws} draw calls a frame`);
console.log(`frame, drawn and finished: page ${pageFrames.ms.toFixed(2)} ms, bare page ${bareFrames.ms.toFixed(2)} ms, ratio ${(pageFrames.ms / bareFrames.ms).toFixed(2)}`);

// The largest swarm the address allows.
try {
  const big = await openPage('?particles=5000&targets=500');
  const bigRate = await playFor(big, Math.min(seconds, 10));
  await big.evaluate(pause);
  const bigFrames = await timeFrames(big, pageFrame, 5);
  const bigStep = await timeFrames(big, '() => zarvex.module._zarvex_step()', 3);
  await big.close();
  console.log(`5000 particles, 500 targets: ${(bigRate.ticks / bigRate.seconds).toFixed(2)} ticks/s over ${bigRate.seconds.toFixed(1)} s, longest task ${bigRate.longestTask.toFixed(0)} ms; frame ${bigFrames.ms.toFixed(1)} ms (${bigFrames.calls} calls, ${bigFrames.draws} draws); a step and its frame ${bigStep.ms.toFixed(1)} ms; the bare page's frame of as many spheres ${bigBareFrames.ms.toFixed(1)} ms`);
} catch (error) {
  console.log(`5000 particles, 500 targets: not measured (${error.message.split('\n')[0]})`);
}
await browser.close();
server.close();

if (!quick) {
  // The site as a server sends it, compressed.
  const sizes = {};
  for (const [what, files] of Object.entries({
    wasm: ['zarvex-core.wasm'],
    JavaScript: ['zarvex-core.js', 'page.js', 'resources.js', 'uPlot.iife.min.js'],
    'HTML and CSS': ['index.html', 'page.css', 'uPlot.min.css'],
  })) {
    sizes[what] = files.reduce((n, f) => n + gzipSync(readFileSync(path.join(site, f)), { level: 9 }).length, 0);
  }
  const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
  console.log(`site, gzip -9: wasm ${kib(sizes.wasm)}, JavaScript ${kib(sizes.JavaScript)}, HTML and CSS ${kib(sizes['HTML and CSS'])}, total ${kib(Object.values(sizes).reduce((a, b) => a + b))}`);

  // 20,000 steps: in wasm under node, and natively through zarvex-swarm (its summary adds a
  // line a step, a small part of the time).
  const swarmTool = path.join(root, 'build/release/tools/zarvex-swarm/zarvex-swarm');
  const createSwarmModule = require(path.join(root, 'build/web/web/zarvex-swarm-node.js'));
  const m = await createSwarmModule();
  m._swarm_create(200, 30, 2, 1);
  let t = process.hrtime.bigint();
  for (let i = 0; i < 20000; ++i) m._swarm_step();
  const wasmSeconds = Number(process.hrtime.bigint() - t) / 1e9;
  if (existsSync(swarmTool)) {
    t = process.hrtime.bigint();
    execFileSync(swarmTool, ['--format', 'summary', '--iterations', '20000'], { stdio: ['ignore', 'ignore', 'inherit'] });
    const nativeSeconds = Number(process.hrtime.bigint() - t) / 1e9;
    console.log(`20000 steps of 200 particles, 30 targets: wasm (node ${process.version}) ${wasmSeconds.toFixed(3)} s, native ${nativeSeconds.toFixed(3)} s, ratio ${(wasmSeconds / nativeSeconds).toFixed(2)}`);
  } else {
    console.log(`20000 steps of 200 particles, 30 targets: wasm (node ${process.version}) ${wasmSeconds.toFixed(3)} s (no native build to compare)`);
  }
}
