// The page in headless Chromium (Debian's), driven by playwright-core: it loads cleanly, draws
// what the desktop program draws, answers the toolbar, the keys and the panel as the window
// does, and treats its address as data. One browser for all of it.
//
//     ZARVEX_SITE=build/web/site ZARVEX_RENDER=build/release/tools/zarvex-render/zarvex-render \
//       node --test tests/web/page.test.mjs
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { defineViewPixels, openPage, siteDir, useBrowser } from './browser.mjs';

const renderTool = process.env.ZARVEX_RENDER || 'build/release/tools/zarvex-render/zarvex-render';
const swarmTool = process.env.ZARVEX_SWARM || 'build/release/tools/zarvex-swarm/zarvex-swarm';
const strings = JSON.parse(readFileSync(new URL('../../app/res/strings.json', import.meta.url)));

const held = useBrowser();
let scratch;
before(() => { scratch = mkdtempSync(path.join(os.tmpdir(), 'zarvex-web-')); });
after(() => { if (scratch) rmSync(scratch, { recursive: true, force: true }); });

// A page of its own, started, that can read its view's pixels.
function open(query = '', { scale = 1, viewport = { width: 800, height: 600 }, clock = false, init, phone = false, routes = {}, url } = {}) {
  return openPage(held, query, {
    contextOptions: { viewport, deviceScaleFactor: scale, hasTouch: phone, isMobile: phone },
    inits: init ? [defineViewPixels, init] : [defineViewPixels], routes, clock, url,
  });
}

const state = (page) => page.evaluate(() => {
  const m = zarvex.module;
  return {
    iteration: m._zarvex_iteration(), angle: m._zarvex_angle(), interp: m._zarvex_interp(),
    playing: m._zarvex_playing() === 1, rotating: m._zarvex_rotating() === 1,
    history: m._zarvex_history_length(),
  };
});

const ticks = (n) => n * 50;  // the animation timer's period

// The view's canvas at a given size in CSS pixels, drawn once more.
async function sizeView(page, width, height) {
  await page.evaluate(([w, h]) => {
    const canvas = document.getElementById('view');
    Object.assign(canvas.style, { flex: 'none', width: `${w}px`, height: `${h}px` });
    zarvex.module._zarvex_fit();
  }, [width, height]);
  await page.clock.runFor(20);  // the paint the resize asked for
}

// The canvas against a desktop frame of the same size: the share of pixels within 8 levels
// in every channel, leaving out the labels (white text, widened by 3 pixels in either
// picture), and how many of the desktop's label pixels have a label pixel of the page's
// within 3 pixels.
async function compareWithDesktop(page, pngFile) {
  const data = `data:image/png;base64,${readFileSync(pngFile).toString('base64')}`;
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = data;
    await image.decode();
    const { data: web, w, h } = viewPixels();
    const scratch = document.createElement('canvas');
    scratch.width = w; scratch.height = h;
    const g = scratch.getContext('2d');
    g.drawImage(image, 0, 0);
    const desk = g.getImageData(0, 0, w, h).data;
    const white = (d, p) => d[p * 4] >= 235 && d[p * 4 + 1] >= 235 && d[p * 4 + 2] >= 235;
    const near = (d, x, y, r) => {
      for (let dy = -r; dy <= r; ++dy) for (let dx = -r; dx <= r; ++dx) {
        const xx = x + dx, yy = y + dy;
        if (xx >= 0 && yy >= 0 && xx < w && yy < h && white(d, yy * w + xx)) return true;
      }
      return false;
    };
    let total = 0, close = 0, deskLabel = 0, matched = 0;
    for (let y = 0; y < h; ++y) for (let x = 0; x < w; ++x) {
      const p = y * w + x;
      if (white(desk, p)) { ++deskLabel; if (near(web, x, y, 3)) ++matched; }
      if (near(desk, x, y, 3) || near(web, x, y, 3)) continue;
      ++total;
      let worst = 0;
      for (let c = 0; c < 3; ++c) worst = Math.max(worst, Math.abs(desk[p * 4 + c] - web[p * 4 + c]));
      if (worst <= 8) ++close;
    }
    return { size: `${w}x${h}`, share: close / total, labelsMatched: matched / deskLabel, deskLabel };
  }, data);
}

// The toolbar's buttons by the names the page gives the commands.
const button = (name) => `#toolbar [data-command="${name}"]`;
const PLAY = 'play', PAUSE = 'pause', STOP = 'stop', RESET = 'reset', ROTATE = 'rotate', ABOUT = 'about';

describe('the page', () => {
  test('loads with its title, "Ready" and a drawn scene, and no console error', async () => {
    const { page, context, errors } = await open();
    assert.equal(await page.title(), 'Zarvex: particle swarm optimisation in 3-D');
    assert.equal(await page.textContent('#status'), 'Ready');
    assert.equal(await page.isHidden('#notice'), true);
    await page.waitForFunction(() => zarvex.module._zarvex_interp() > 0, null, { polling: 50 });
    const lit = await page.evaluate(() => {
      const d = viewPixels().data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 60) ++n;
      return n;
    });
    assert.ok(lit > 2000, `only ${lit} pixels drawn`);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('draws the desktop frame at 0:0 and at 2:100, outside the labels', async () => {
    const { page, context, errors } = await open('', { clock: true });
    await sizeView(page, 640, 480);
    const results = {};
    for (const [moment, advance] of [['0:0', null], ['2:100', 100]]) {
      if (advance !== null) {
        // Two iterations by the step button, then 100 ticks of the clock from the wrap.
        await page.click(button(PAUSE));
        await page.click('#step');
        await page.click('#step');
        await page.click(button(PLAY));
        await page.clock.runFor(ticks(advance));
        await page.click(button(PAUSE));
      }
      const s = await state(page);
      assert.equal(`${s.iteration}:${Math.round(s.interp / 0.005)}`, moment);
      const png = path.join(scratch, `desktop-${moment.replace(':', '-')}.png`);
      execFileSync(renderTool, [png, '--at', moment, '--size', '640x480']);
      results[moment] = await compareWithDesktop(page, png);
    }
    console.log('desktop comparison:', JSON.stringify(results));
    for (const [moment, r] of Object.entries(results)) {
      assert.ok(r.share >= 0.99, `${moment}: only ${(r.share * 100).toFixed(2)}% of pixels within 8 levels`);
      assert.ok(r.labelsMatched >= 0.9, `${moment}: labels elsewhere (${r.labelsMatched})`);
    }
    assert.deepEqual(errors, []);
    await context.close();
  });
});


describe('the commands', () => {
  // Each command by its button and by its key: what the window's own do to the counter,
  // the clock and the angle.
  for (const [how, send] of [
    ['button', (page, id) => page.click(id === 'step' ? '#step' : button(id))],
    ['key', (page, id) => page.keyboard.press({ [PLAY]: 'KeyP', [PAUSE]: 'Space', [STOP]: 'KeyS', [RESET]: 'KeyR', [ROTATE]: 'KeyT', step: 'KeyN' }[id])],
  ]) {
    test(`play, pause, stop, reset, rotate and step by ${how}`, async () => {
      const { page, context, errors } = await open('', { clock: true });
      // The command, then `count` ticks of the clock; what the page shows after them.
      const sendAndRun = async (id, count) => {
        await send(page, id);
        await page.clock.runFor(ticks(count));
        return state(page);
      };
      await page.clock.runFor(ticks(3));
      let s = await state(page);
      assert.equal(s.playing, true);
      assert.equal(Math.round(s.interp / 0.005), 3);

      s = await sendAndRun(PAUSE, 5);
      assert.equal(s.playing, false);
      assert.equal(Math.round(s.interp / 0.005), 3, 'paused, the clock stands');

      await send(page, 'step');
      s = await state(page);
      assert.deepEqual([s.iteration, s.interp], [1, 0], 'one iteration, from its start');

      s = await sendAndRun(PLAY, 2);
      assert.equal(s.playing, true);
      assert.equal(Math.round(s.interp / 0.005), 2);

      s = await sendAndRun(ROTATE, 4);
      assert.equal(s.rotating, true);
      assert.ok(s.angle >= 4, `the scene turns a degree a frame (angle ${s.angle})`);
      await send(page, ROTATE);
      const angle = (await state(page)).angle;
      await page.clock.runFor(ticks(4));
      s = await state(page);
      assert.deepEqual([s.rotating, s.angle], [false, angle]);

      await send(page, RESET);
      s = await state(page);
      assert.deepEqual([s.iteration, s.playing], [0, true], 'reset leaves a playing clock playing');

      s = await sendAndRun(STOP, 3);
      assert.deepEqual([s.iteration, s.playing], [0, false]);
      await send(page, RESET);
      assert.equal((await state(page)).playing, true, '"Reset and play" plays a stopped swarm');
      await send(page, PAUSE);
      await send(page, RESET);
      assert.equal((await state(page)).playing, true, 'and a paused one');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test('hovering a button shows its prompt, leaving it "Ready"; each has a tooltip', async () => {
    const { page, context } = await open();
    const ids = await page.evaluate(() => zarvexResources.page.commands);
    for (const name of [PLAY, PAUSE, STOP, RESET, ROTATE, ABOUT]) {
      await page.hover(button(name));
      assert.equal(await page.textContent('#status'), strings[ids[name]].split('\n')[0]);
      assert.match(await page.getAttribute(button(name), 'title'), /\S \(\w+\)$/);
      await page.mouse.move(400, 300);
      assert.equal(await page.textContent('#status'), 'Ready');
    }
    assert.equal(await page.getAttribute(button(ABOUT), 'title'), 'About (F1)');
    await context.close();
  });

  for (const [how, show] of [['button', (page) => page.click(button(ABOUT))], ['key', (page) => page.keyboard.press('F1')]]) {
    test(`About by ${how} pauses the animation and leaves it as it was when closed`, async () => {
      const { page, context } = await open();
      await show(page);
      assert.equal(await page.isVisible('#about'), true);
      const text = await page.textContent('#about');
      for (const line of ['Zarvex', 'Copyright (C) 2026', 'Version 1.0.0.1']) assert.ok(text.includes(line), line);
      // Every line of every paragraph starts at the paragraph's left edge.
      const indents = await page.evaluate(() => Array.from(document.querySelectorAll('#about p')).flatMap((p) => {
        const range = document.createRange();
        range.selectNodeContents(p);
        const left = p.getBoundingClientRect().left;
        const starts = new Map();
        for (const r of range.getClientRects())
          if (r.width > 0) starts.set(Math.round(r.top), Math.min(starts.get(Math.round(r.top)) ?? Infinity, Math.round(r.left - left)));
        return Array.from(starts.values());
      }));
      assert.ok(indents.length > 4 && indents.every((x) => x === 0), `line starts ${indents}`);
      assert.equal((await state(page)).playing, false);
      await page.click('#about button');
      assert.equal(await page.isVisible('#about'), false);
      // A dialog's close event is a task of its own, queued after the click that closes it.
      await page.waitForFunction(() => zarvex.module._zarvex_playing() === 1, null, { timeout: 5000 });

      await page.click(button(PAUSE));
      await show(page);
      await page.click('#about button');
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
      assert.equal((await state(page)).playing, false, 'paused before, paused after');
      await context.close();
    });
  }

  test('on a phone, taps work the buttons and the view', async () => {
    const { page, context, errors } = await open('', { phone: true, scale: 3, viewport: { width: 390, height: 844 } });
    await page.tap(button(PAUSE));
    assert.equal((await state(page)).playing, false);
    assert.equal(await page.textContent('#status'), 'Pause the algorithm');
    await page.tap('#view');
    assert.equal((await state(page)).playing, true, 'a tap on the view plays');
    await page.tap('#view');
    assert.equal((await state(page)).playing, false, 'and pauses');
    await page.tap('#step');
    assert.equal((await state(page)).iteration, 1);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the step button takes one iteration while paused, and the chart grows', async () => {
    const { page, context } = await open('', { clock: true });
    await page.clock.runFor(20);
    assert.equal(await page.isDisabled('#step'), true, 'no step while the clock runs');
    await page.click(button(PAUSE));
    await page.clock.runFor(20);
    for (let i = 1; i <= 3; ++i) await page.click('#step');
    await page.clock.runFor(20);
    const s = await state(page);
    assert.deepEqual([s.iteration, s.history], [3, 3]);
    const drawn = await page.evaluate(() => document.querySelectorAll('#chart .u-over, #chart canvas').length);
    assert.ok(drawn > 0);
    await page.click(button(STOP));
    assert.equal((await state(page)).history, 0, 'a new swarm starts a new history');
    await context.close();
  });
});

describe('the canvas', () => {
  test('follows the page\'s size', async () => {
    const { page, context } = await open();
    for (const size of [{ width: 1000, height: 700 }, { width: 500, height: 640 }]) {
      await page.setViewportSize(size);
      await page.waitForFunction(() => {
        const v = document.getElementById('view');
        return v.width === Math.round(v.clientWidth * devicePixelRatio) && v.height === Math.round(v.clientHeight * devicePixelRatio);
      }, null, { polling: 50 });
    }
    await context.close();
  });

  // The counter's height in device pixels: the white pixels in the lower left.
  const counterHeight = (page) => page.evaluate(() => {
    const { data: d, w, h } = viewPixels();
    let top = h, bottom = -1;
    for (let y = Math.floor(h * 0.75); y < h; ++y)
      for (let x = 0; x < w * 0.45; ++x) {
        const i = (y * w + x) * 4;
        if (d[i] > 235 && d[i + 1] > 235 && d[i + 2] > 235) { top = Math.min(top, y); bottom = Math.max(bottom, y); }
      }
    return { height: bottom - top + 1, width: w };
  });

  test('devicePixelRatio 2 gives a canvas of twice the pixels and labels twice as tall', async () => {
    const heights = {};
    for (const scale of [1, 2]) {
      const { page, context } = await open('', { scale, clock: true });
      await sizeView(page, 400, 300);
      const h = await counterHeight(page);
      assert.equal(h.width, 400 * scale);
      heights[scale] = h.height;
      await context.close();
    }
    const ratio = heights[2] / heights[1];
    assert.ok(ratio > 1.8 && ratio < 2.2, `counter ${heights[1]} then ${heights[2]} pixels tall`);
  });

  // Whatever keeps the program from running: one line that says what, and no button to
  // press but About.
  const failures = [
    ['without WebGL 2', 'webgl2', /WebGL 2/, {
      init: () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
          return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
        };
      },
    }],
    ['without WebAssembly', 'wasm', /WebAssembly/, { init: () => { delete window.WebAssembly; } }],
    ['with the .wasm missing', 'load', /zarvex-core\.wasm.*could not be loaded/, { routes: { '**/zarvex-core.wasm': { status: 404 } } }],
    ['with a broken .wasm', 'load', /zarvex-core\.wasm.*could not be loaded/, {
      routes: { '**/zarvex-core.wasm': { status: 200, contentType: 'application/wasm', body: 'not a program' } },
    }],
    ['with the loader missing', 'load', /zarvex-core\.js.*could not be loaded/, { routes: { '**/zarvex-core.js': { status: 404 } } }],
    ['opened as a file', 'file', /from a file/, { url: 'file://' + path.resolve(siteDir, 'index.html') }],
  ];
  for (const [name, failed, words, how] of failures) {
    test(`${name} the page says so in one line, its buttons disabled`, async () => {
      const { page, context } = await open('', how);
      assert.equal(await page.evaluate(() => zarvex.failed), failed);
      const lines = await page.$$eval('#notice p', (ps) => ps.map((p) => p.textContent));
      assert.equal(lines.length, 1, lines.join(' | '));
      assert.match(lines[0], words);
      assert.doesNotMatch(lines[0], /\n/);
      for (const id of [PLAY, PAUSE, STOP, RESET, ROTATE, 'step'])
        assert.equal(await page.isDisabled(id === 'step' ? '#step' : button(id)), true, `button ${id}`);
      assert.notEqual(await page.textContent('#status'), 'Ready');
      await context.close();
    });
  }
});

// Hides the page from the browser's point of view, or shows it again.
const setHidden = (page, hidden) => page.evaluate((hidden) => {
  Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

describe('the clock', () => {
  test('stands while the page is hidden and goes on from there when shown', async () => {
    const { page, context, errors } = await open('', { clock: true });
    await page.clock.runFor(ticks(3));
    await setHidden(page, true);
    await page.clock.runFor(ticks(400));  // 20 s away: two iterations' worth
    let s = await state(page);
    assert.deepEqual([s.iteration, Math.round(s.interp / 0.005)], [0, 3], 'no tick while hidden');
    await setHidden(page, false);
    await page.clock.runFor(ticks(1));
    s = await state(page);
    assert.deepEqual([s.iteration, Math.round(s.interp / 0.005)], [0, 4], 'one tick a period after');
    await page.clock.runFor(ticks(5));
    assert.equal(Math.round((await state(page)).interp / 0.005), 9);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a late tick comes once, never as a burst of the ones missed', async () => {
    const { page, context } = await open('', { clock: true });
    await page.clock.runFor(ticks(2));
    // The page busy for 2 s: the timer's tasks that fell due meanwhile run as one tick.
    await page.clock.fastForward(2000);
    await page.clock.runFor(10);
    assert.equal(Math.round((await state(page)).interp / 0.005), 3);
    await page.clock.runFor(ticks(2));
    assert.equal(Math.round((await state(page)).interp / 0.005), 5);
    await context.close();
  });
});

describe('the layout', () => {
  for (const width of [320, 390, 1280, 2560]) {
    test(`at ${width} px wide nothing is cut off or off-screen, and the chart's titles are whole`, async () => {
      const { page, context, errors } = await open('', { viewport: { width, height: 900 } });
      await page.waitForFunction(() => zarvex.chart && zarvex.chart.bbox.height > 0, null, { polling: 50 });
      const layout = await page.evaluate(() => {
        const width = document.documentElement.clientWidth;
        const outside = [];
        for (const el of document.querySelectorAll('header, h1, #toolbar button, main > *, #panel > *, #panel input, footer')) {
          const r = el.getBoundingClientRect();
          if (r.left < -0.5 || r.right > width + 0.5) outside.push(`${el.tagName}#${el.id || el.textContent.trim().slice(0, 12)} ${r.left}..${r.right}`);
          if (el.scrollWidth > el.clientWidth + 1 && getComputedStyle(el).overflow !== 'visible') outside.push(`${el.tagName}#${el.id} clipped`);
        }
        // The titles drawn in the chart's own font, against the plot they stand beside.
        const chart = zarvex.chart;
        const g = document.createElement('canvas').getContext('2d');
        const titles = chart.axes.map((axis) => { g.font = axis.labelFont[0]; return Math.ceil(g.measureText(axis.label).width); });
        const view = document.getElementById('view');
        return {
          scroll: document.documentElement.scrollWidth - width, outside,
          view: [view.clientWidth, view.clientHeight],
          titles, plot: [chart.bbox.width, chart.bbox.height], yTitle: chart.axes[1].label,
        };
      });
      assert.equal(layout.scroll, 0, 'no sideways scroll');
      assert.deepEqual(layout.outside, []);
      // The scene is fitted to the view's height: a view taller than wide loses the cube's sides.
      assert.ok(layout.view[1] <= layout.view[0], `view ${layout.view}`);
      assert.equal(layout.yTitle, 'Cost (lower is better)');
      assert.ok(layout.titles[0] <= layout.plot[0], `x title ${layout.titles[0]} beside a plot ${layout.plot[0]} wide`);
      assert.ok(layout.titles[1] <= layout.plot[1], `y title ${layout.titles[1]} beside a plot ${layout.plot[1]} tall`);
      if (process.env.ZARVEX_SHOTS) await page.screenshot({ path: path.join(process.env.ZARVEX_SHOTS, `page-${width}.png`), fullPage: true });
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

describe('keyboard and reading', () => {
  test('Space and Enter press the focused button, not play or pause', async () => {
    const { page, context } = await open('', { clock: true });
    await page.focus(button(ROTATE));
    await page.keyboard.press('Space');
    let s = await state(page);
    assert.deepEqual([s.rotating, s.playing], [true, true]);
    await page.keyboard.press('Enter');
    s = await state(page);
    assert.deepEqual([s.rotating, s.playing], [false, true]);
    await page.focus(button(STOP));
    await page.keyboard.press('Space');
    s = await state(page);
    assert.deepEqual([s.playing, s.iteration], [false, 0]);
    assert.equal(await page.evaluate(() => zarvex.module._zarvex_resets()), 1, 'Stop pressed once');
    await context.close();
  });

  test('every control and the view show a mark when Tab reaches them', async () => {
    const { page, context } = await open();
    await page.keyboard.press('Space');  // paused, so that Step can be pressed
    const marks = new Map();
    for (let i = 0; i < 30; ++i) {
      await page.keyboard.press('Tab');
      const mark = await page.evaluate(() => {
        const el = document.activeElement;
        const style = getComputedStyle(el);
        return { name: el.id || el.name || el.dataset.command || el.textContent, style: style.outlineStyle, width: parseFloat(style.outlineWidth) };
      });
      marks.set(mark.name, mark);
    }
    const expected = ['view', 'step', 'particles', 'targets', 'space', 'seed', 'resets', 'Show this swarm',
      'inertia', 'cognitive', 'social', 'max_speed', 'trails', PLAY, PAUSE, STOP, RESET, ROTATE, ABOUT];
    for (const name of expected) {
      const mark = marks.get(name);
      assert.ok(mark, `Tab never reached ${name}`);
      assert.ok(mark.style !== 'none' && mark.width > 0, `${name}: ${JSON.stringify(mark)}`);
    }
    await context.close();
  });

  test('the iteration and costs are in a polite live line, and the chart keeps to whole iterations', async () => {
    const { page, context } = await open('', { clock: true });
    await page.clock.runFor(20);
    assert.equal(await page.getAttribute('#readout', 'aria-live'), 'polite');
    assert.equal(await page.textContent('#readout'), 'Iteration 0: no costs yet');
    const axes = () => page.evaluate(() => zarvex.chart.axes.map((a) => a._splits || []));
    let [x, y] = await axes();
    assert.ok(x.length > 1 && y.length > 1, 'axes before the first iteration');
    await page.click(button(PAUSE));
    for (let i = 0; i < 3; ++i) await page.click('#step');
    await page.clock.runFor(20);
    const costs = await page.evaluate(() => [2, 2].map((i, k) => (k ? zarvex.module._zarvex_history_best_cost(i) : zarvex.module._zarvex_history_guide_cost(i)).toPrecision(4)));
    assert.equal(await page.textContent('#readout'), `Iteration 3: guide's cost ${costs[0]}, best so far ${costs[1]}`);
    [x] = await axes();
    assert.ok(x.length > 1 && x.every(Number.isInteger), `iterations ${x}`);
    const key = await page.textContent('#chart .u-legend');
    assert.doesNotMatch(key, /Value|--/);
    await page.click(button(STOP));
    await page.clock.runFor(20);
    [x] = await axes();
    assert.ok(Math.max(...x) <= 1, `a stopped swarm's chart starts again (${x})`);
    assert.equal(await page.textContent('#readout'), 'Iteration 0: no costs yet');
    await context.close();
  });
});

describe('the address', () => {
  // Hostile or mistyped values: a line that names the value, the default swarm, and nothing
  // of the address taken as markup.
  const cases = [
    ['?particles=-5', ['particles']],
    ['?space=nan', ['space']],
    ['?targets=0&space=1e400', ['targets', 'space']],
    ['?particles=99999999999999999999&targets=123456789012', ['particles', 'targets']],
    ['?seed=<script>window.pwned=1</script>', ['seed']],
    ['?space=<img src=x onerror="window.pwned=1">&particles=20', ['space']],
    ['?resets=-1&iteration=1.5', ['resets', 'iteration']],
    ['?resets=10001&iteration=100001', ['resets', 'iteration']],
    // The rules, refused as the tools refuse them.
    ['?inertia=abc', ['inertia']],
    ['?inertia=nan&cognitive=inf', ['inertia', 'cognitive']],
    ['?social=4.01&max_speed=0', ['social', 'max_speed']],
    ['?max_speed=-1&inertia=1e400', ['inertia', 'max_speed']],
    ['?max_speed=1e-400&cognitive=-0.5', ['cognitive', 'max_speed']],
    ['?max_speed=Infinity&social=<b>1</b>', ['social', 'max_speed']],
    ['?trails=abc&iteration=2', ['trails']],
    ['?trails=101&inertia=0.5x', ['inertia', 'trails']],
  ];
  const defaults = { particles: 200, targets: 30, space: 2, seed: 1, inertia: 0, cognitive: 2, social: 2, max_speed: null, resets: 0, iteration: 0, trails: 0 };
  for (const [query, names] of cases) {
    test(`${query} gives a clear line and a working page`, async () => {
      const { page, context, errors } = await open(query);
      // One paragraph a value.
      const lines = await page.$$eval('#notice p', (ps) => ps.map((p) => p.textContent));
      assert.equal(lines.length, names.length, lines.join(' | '));
      names.forEach((name, i) => assert.ok(lines[i].startsWith(`The address's ${name} "`), lines[i]));
      assert.equal(await page.evaluate(() => zarvex.started), true);
      const expected = { ...defaults, ...(query.includes('particles=20') ? { particles: 20 } : {}), ...(query.includes('iteration=2') ? { iteration: 2 } : {}) };
      assert.deepEqual(await page.evaluate(() => zarvex.shape), expected);
      assert.equal(await page.evaluate(() => window.pwned), undefined);
      assert.equal(await page.evaluate(() => document.querySelectorAll('#notice :not(p), #notice p *, img[src="x"]').length), 0);
      await page.waitForFunction(() => zarvex.module._zarvex_interp() > 0, null, { polling: 50 });
      assert.deepEqual(errors.filter((e) => !e.includes('favicon')), []);
      await context.close();
    });
  }

  // The script's check of the address, the view's check of the numbers it is given, and
  // zarvex-swarm's of the same words, at the edges: the page allows a smaller swarm than the
  // tool, never one the tool refuses, and the same rules. Columns: field, text, the page allows
  // it, the tool does (null: the tool has no such option), and where it differs from the page's,
  // the view's verdict on the text's number.
  const edges = [
    ['particles', '0', false, false], ['particles', '1', true, true], ['particles', '5000', true, true],
    ['particles', '5001', false, true], ['particles', '-1', false, false], ['particles', '1.5', false, false],
    ['particles', '99999999999', false, false], ['particles', 'abc', false, false],
    ['targets', '0', false, false], ['targets', '500', true, true], ['targets', '501', false, true],
    ['space', '0', false, false], ['space', '1e-46', false, false], ['space', '1e-45', true, true],
    ['space', '.5', true, true], ['space', '1000', true, true], ['space', '1000.001', false, true],
    ['space', '-2', false, false], ['space', 'nan', false, false], ['space', '1e400', false, false],
    ['seed', '0', true, true], ['seed', '4294967295', true, true], ['seed', '4294967296', false, false],
    ['seed', '-1', false, false],
    ['resets', '0', true, null], ['resets', '10000', true, null], ['resets', '10001', false, null],
    ['iteration', '100000', true, null], ['iteration', '100001', false, null], ['iteration', '2.5', false, null],
    ['inertia', '0', true, true], ['inertia', '1', true, true], ['inertia', '1.0000001', false, false],
    ['inertia', '-0', true, true], ['inertia', '-0.1', false, false], ['inertia', '.5', true, true],
    ['inertia', '0.5e0', true, true], ['inertia', '5.', false, false], ['inertia', '1e', false, false],
    ['inertia', 'abc', false, false], ['inertia', 'nan', false, false], ['inertia', 'inf', false, false],
    // The view is given numbers, not text: to it these are 1, 1 and 0.
    ['inertia', '+1', false, false, true], ['inertia', '0x1', false, false, true], ['inertia', '1e-400', false, false, true],
    ['cognitive', '0', true, true], ['cognitive', '4', true, true], ['cognitive', '4.0000001', false, false],
    ['social', '4', true, true], ['social', '4.01', false, false], ['social', '1e400', false, false],
    ['max_speed', '0', false, false], ['max_speed', '1e-320', true, true], ['max_speed', '1e-400', false, false],
    ['max_speed', '1000000', true, true], ['max_speed', '1000000.0000000001', false, false],
    ['max_speed', '-1', false, false], ['max_speed', 'nan', false, false], ['max_speed', '0.25', true, true],
    ['trails', '0', true, null], ['trails', '100', true, null], ['trails', '101', false, null], ['trails', '2.5', false, null],
    ['trails', '-1', false, null],
  ];
  test('the script, the view and zarvex-swarm agree on the edges of every value', async () => {
    const { page, context } = await open();
    const verdicts = await page.evaluate((edges) => {
      const names = zarvexResources.page.fields.map((f) => f.name);
      return edges.map(([name, text]) => ({
        script: zarvex.check((n) => (n === name ? text : null), () => 'refused').problems.length === 0,
        view: zarvex.module._zarvex_value_allowed(names.indexOf(name), Number(text)) === 1,
      }));
    }, edges);
    edges.forEach(([name, text, allowed, toolAllows, viewAllows = allowed], i) => {
      const what = `${name}=${text}`;
      assert.equal(verdicts[i].script, allowed, `the script on ${what}`);
      assert.equal(verdicts[i].view, viewAllows, `the view on ${what}`);
      if (toolAllows === null) return;
      let toolAnswer = true;
      try {
        execFileSync(swarmTool, [`--${name.replace('_', '-')}`, text, '--iterations', '1', '--format', 'summary'], { stdio: 'pipe' });
      } catch {
        toolAnswer = false;
      }
      assert.equal(toolAnswer, toolAllows, `zarvex-swarm on ${what}`);
    });
    await context.close();
  });

  test('the view refuses a swarm beyond its limits even when the script lets it through', async () => {
    // The script's limits widened as they arrive, before the script reads them.
    const widen = () => {
      let resources;
      Object.defineProperty(window, 'zarvexResources', {
        configurable: true,
        get: () => resources,
        set: (value) => { value.page.fields.find((f) => f.name === 'particles').most = 1e9; resources = value; },
      });
    };
    const { page, context } = await open('?particles=6000', { init: widen });
    assert.deepEqual(await page.evaluate(() => [zarvex.problems.length, zarvex.failed]), [1, 'start']);
    await context.close();
  });

  test('the seed names the swarm: the same seed the same swarm, another seed another', async () => {
    const firstGuideCost = async (query) => {
      const { page, context } = await open(query, { clock: true });
      await page.click(button(PAUSE));
      await page.click('#step');
      const cost = await page.evaluate(() => zarvex.module._zarvex_history_guide_cost(0));
      await context.close();
      return cost;
    };
    const seven = await firstGuideCost('?seed=7');
    assert.equal(await firstGuideCost('?seed=7'), seven);
    assert.notEqual(await firstGuideCost('?seed=1'), seven);
  });

  test('the panel shows the swarm, words its refusals as its own and puts a new swarm in the address', async () => {
    const { page, context, errors } = await open('?particles=50&targets=5&space=1.5&seed=7&resets=2');
    const panelValues = () => page.evaluate(() => ['particles', 'targets', 'space', 'seed', 'resets'].map((n) => document.forms.panel.elements[n].value));
    assert.deepEqual(await panelValues(), ['50', '5', '1.5', '7', '2']);
    await page.fill('#panel [name=particles]', 'abc');
    await page.click('#panel button');
    assert.equal(await page.textContent('#panel-problem'), 'The particles "abc" is not a whole number from 1 to 5000.');
    assert.ok(page.url().includes('particles=50'));
    await page.fill('#panel [name=particles]', '80');
    await page.fill('#panel [name=space]', '1e-13');
    await Promise.all([page.waitForURL(/particles=80/), page.click('#panel button')]);
    await page.waitForFunction(() => window.zarvex && zarvex.started, null, { polling: 50 });
    assert.deepEqual(await page.evaluate(() => zarvex.shape), { ...defaults, particles: 80, targets: 5, space: 1e-13, seed: 7, resets: 2 });
    assert.deepEqual(await page.evaluate(() => zarvex.problems), []);
    await page.click(button(RESET));
    assert.deepEqual(await panelValues(), ['80', '5', '1e-13', '7', '3'], 'the panel follows a reset');
    assert.deepEqual(errors, []);
    await context.close();
  });

  // What identifies the swarm on show: its iteration and every cost since its reset.
  const fingerprint = (page) => page.evaluate(() => {
    const m = zarvex.module;
    const costs = [];
    for (let i = 0; i < m._zarvex_history_length(); ++i) costs.push(m._zarvex_history_guide_cost(i), m._zarvex_history_best_cost(i));
    return { iteration: m._zarvex_iteration(), resets: m._zarvex_resets(), costs };
  });

  test('the address follows resets, Stop and steps; copied, it opens the same swarm; Back goes to the one before', async () => {
    const { page, context, errors } = await open('?seed=7');
    const search = () => new URL(page.url()).search;
    await page.click(button(PAUSE));
    for (let i = 0; i < 3; ++i) await page.click('#step');
    assert.equal(search(), '?seed=7&iteration=3');
    await page.click(button(RESET));
    assert.equal(search(), '?seed=7&resets=1');
    await page.click(button(RESET));
    await page.click(button(PAUSE));
    await page.click('#step');
    await page.click('#step');
    assert.equal(search(), '?seed=7&resets=2&iteration=2');
    const shown = await fingerprint(page);
    assert.equal(shown.costs.length, 4);

    const copy = await open(search());
    assert.deepEqual(await fingerprint(copy.page), shown, 'the copied link shows the same swarm');
    await copy.context.close();
    const unreset = await open('?seed=7&iteration=2');
    assert.notDeepEqual((await fingerprint(unreset.page)).costs, shown.costs);
    await unreset.context.close();

    await Promise.all([page.waitForEvent('load'), page.goBack()]);
    await page.waitForFunction(() => window.zarvex && zarvex.started, null, { polling: 50 });
    assert.equal(search(), '?seed=7&resets=1');
    assert.deepEqual(await page.evaluate(() => [zarvex.module._zarvex_resets(), document.forms.panel.elements.resets.value]), [1, '1']);
    await page.click(button(STOP));
    assert.equal(search(), '?seed=7&resets=2', 'Stop resets too');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the rules', () => {
  // The page's history: iteration, guide's cost, best cost so far and diversity of each step.
  const pageHistory = (page) => page.evaluate(() => {
    const m = zarvex.module;
    const rows = [];
    for (let i = 0; i < m._zarvex_history_length(); ++i)
      rows.push([m._zarvex_history_iteration(i), m._zarvex_history_guide_cost(i), m._zarvex_history_best_cost(i), m._zarvex_history_diversity(i)]);
    return rows;
  });
  // zarvex-swarm's summary of the same: each number there gives back its float.
  const toolHistory = (args) => execFileSync(swarmTool, ['--format', 'summary', '--measures', ...args], { encoding: 'utf8' })
    .trim().split('\n').map((line) => {
      const columns = line.split(' ');
      return [Number(columns[0]), ...[2, 4, 5].map((i) => Math.fround(Number(columns[i].replace(/^(-?)inf$/, '$1Infinity'))))];
    });
  const outputs = (page) => page.$$eval('#rules output', (os) => os.map((o) => o.textContent));
  const search = (page) => new URL(page.url()).search;
  // A slider moved as a hand would: input while it moves, change when it rests.
  const moveSlider = (page, name, value) => page.evaluate(([name, value]) => {
    const input = document.forms.panel.elements[name];
    input.value = value;
    input.dispatchEvent(new Event('input', { bubbles: true }));
    input.dispatchEvent(new Event('change', { bubbles: true }));
  }, [name, value]);
  const started = (page) => page.waitForFunction(() => window.zarvex && zarvex.started, null, { polling: 50 });

  for (const [query, args] of [
    ['?seed=7&inertia=0.7&cognitive=1.5&social=1.5&max_speed=0.2&iteration=6', ['--seed', '7', '--inertia', '0.7', '--cognitive', '1.5', '--social', '1.5', '--max-speed', '0.2', '--iterations', '6']],
    ['?particles=40&targets=7&space=3&inertia=1&cognitive=4&social=4&iteration=300', ['--particles', '40', '--targets', '7', '--space', '3', '--inertia', '1', '--cognitive', '4', '--social', '4', '--iterations', '300']],
  ]) {
    test(`${query} shows zarvex-swarm's swarm, bit for bit, costs and diversity`, async () => {
      const { page, context, errors } = await open(query);
      const expected = toolHistory(args);
      const shown = (await pageHistory(page)).slice(0, expected.length);
      assert.deepEqual(shown, expected);
      assert.equal(search(page).replace(/&iteration=\d+$/, ''), query.replace(/&iteration=\d+$/, ''), 'the address keeps the rules');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test('each slider shows its value; once it rests the swarm starts anew by the new rules, in the address', async () => {
    const { page, context, errors } = await open('?particles=50&seed=7&social=1.49445');
    assert.deepEqual(await outputs(page), ['0', '2', '1.49445', 'none', 'off']);
    // While it moves, only the value beside it changes.
    await page.evaluate(() => {
      const input = document.forms.panel.elements.cognitive;
      input.value = 3.5;
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    assert.equal((await outputs(page))[1], '3.5');
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 600)));
    assert.equal(search(page), '?particles=50&seed=7&social=1.49445');
    await page.evaluate(() => {
      const input = document.forms.panel.elements.cognitive;
      input.value = 2;
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    // By keys: a change a press, one new swarm for all of them.
    await page.focus('#rules [name=inertia]');
    await Promise.all([page.waitForURL(/inertia=/), (async () => {
      for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowRight');
    })()]);
    await started(page);
    assert.equal(search(page), '?particles=50&seed=7&inertia=0.03&social=1.49445', 'a value between the steps stays as it was');
    assert.equal(await page.evaluate(() => document.activeElement.name), 'inertia', 'the slider keeps the focus');
    assert.deepEqual(await outputs(page), ['0.03', '2', '1.49445', 'none', 'off']);

    // The speed limit's steps, then "none" again at its left end.
    await Promise.all([page.waitForURL(/max_speed=0\.1$/), moveSlider(page, 'max_speed', 7)]);
    await started(page);
    assert.deepEqual(await page.evaluate(() => zarvex.shape), {
      particles: 50, targets: 30, space: 2, seed: 7, inertia: 0.03, cognitive: 2, social: 1.49445, max_speed: 0.1, resets: 0, iteration: 0, trails: 0,
    });
    await page.click(button(PAUSE));
    for (let i = 0; i < 3; ++i) await page.click('#step');
    const args = ['--particles', '50', '--seed', '7', '--inertia', '0.03', '--social', '1.49445', '--iterations', '3'];
    assert.deepEqual(await pageHistory(page), toolHistory([...args, '--max-speed', '0.1']), 'the swarm of the new rules');
    assert.notDeepEqual(toolHistory([...args, '--max-speed', '0.1']), toolHistory(args));
    await Promise.all([page.waitForURL((url) => !url.search.includes('max_speed')), moveSlider(page, 'max_speed', 0)]);
    await started(page);
    assert.equal(search(page), '?particles=50&seed=7&inertia=0.03&social=1.49445');
    assert.equal((await outputs(page))[3], 'none');

    // Back to the defaults: the address the page had before any rule.
    await Promise.all([page.waitForURL(/seed=7&inertia=0\.03$/), moveSlider(page, 'social', 2)]);
    await started(page);
    await Promise.all([page.waitForURL(/seed=7$/), moveSlider(page, 'inertia', 0)]);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the diversity chart stands under the costs, over the same iterations, with the view\'s diversity', async () => {
    const { page, context, errors } = await open('?seed=3&iteration=4');
    await page.waitForFunction(() => zarvex.diversityChart && zarvex.diversityChart.data[0].length === 4, null, { polling: 50 });
    const charts = await page.evaluate(() => {
      const [cost, diversity] = [zarvex.chart, zarvex.diversityChart];
      const box = (c) => c.root.getBoundingClientRect();
      return {
        x: [cost.data[0], diversity.data[0]], values: diversity.data[1],
        scales: [[cost.scales.x.min, cost.scales.x.max], [diversity.scales.x.min, diversity.scales.x.max]],
        plots: [[cost.bbox.left, cost.bbox.width], [diversity.bbox.left, diversity.bbox.width]],
        below: box(diversity).top >= box(cost).bottom - 1, key: diversity.root.querySelector('.u-legend').textContent,
      };
    });
    const rows = (await pageHistory(page)).slice(0, 4);
    assert.deepEqual(charts.x[1], charts.x[0]);
    assert.deepEqual(charts.values, rows.map((r) => r[3]));
    assert.deepEqual(toolHistory(['--seed', '3', '--iterations', '4']).map((r) => r[3]), charts.values);
    assert.deepEqual(charts.scales[1], charts.scales[0], 'the same iterations across');
    assert.deepEqual(charts.plots[1], charts.plots[0], 'the plots one above the other');
    assert.ok(charts.below);
    assert.match(charts.key, /Diversity/);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the trails', () => {
  // How many of the view's pixels outside the labels are more than 8 levels from the picture's.
  const differing = async (page, png) => {
    const r = await compareWithDesktop(page, png);
    return Math.round((1 - r.share) * 640 * 480);
  };
  const render = (name, args) => {
    const png = path.join(scratch, name);
    execFileSync(renderTool, [png, '--size', '640x480', ...args]);
    return png;
  };
  const trailMoves = (page) => page.evaluate(() => zarvex.module._zarvex_trail_moves());

  test('trails=10 draws zarvex-render --trails 10\'s frame at 2:100; the key takes them off and brings them back', async () => {
    const { page, context, errors } = await open('?trails=10', { clock: true });
    await sizeView(page, 640, 480);
    await page.click(button(PAUSE));
    await page.click('#step');
    await page.click('#step');
    await page.click(button(PLAY));
    await page.clock.runFor(ticks(100));
    await page.click(button(PAUSE));
    const s = await state(page);
    assert.equal(`${s.iteration}:${Math.round(s.interp / 0.005)}`, '2:100');
    const withTrails = render('trails-2-100.png', ['--at', '2:100', '--trails', '10']);
    const without = render('plain-2-100.png', ['--at', '2:100']);
    const r = await compareWithDesktop(page, withTrails);
    console.log('trails comparison:', JSON.stringify(r));
    assert.ok(r.share >= 0.99, `only ${(r.share * 100).toFixed(2)}% of pixels within 8 levels`);
    assert.ok(r.labelsMatched >= 0.9, `labels elsewhere (${r.labelsMatched})`);
    const [near, far] = [await differing(page, withTrails), await differing(page, without)];
    assert.ok(far > 1000 && far > 4 * near, `${near} pixels off the frame with trails, ${far} off the one without`);
    assert.equal(new URL(page.url()).search, '?iteration=2&trails=10');

    await page.keyboard.press('KeyL');
    assert.equal(await trailMoves(page), 0);
    assert.equal(new URL(page.url()).search, '?iteration=2');
    assert.ok(await differing(page, without) < near + 200, 'without trails, the frame without');
    await page.keyboard.press('KeyL');
    assert.equal(await trailMoves(page), 10);
    assert.equal(await differing(page, withTrails), near, 'the trails back as they were');
    assert.deepEqual(errors, []);
    await context.close();
  });

  // Longer than the trail the view keeps by default, so that it must keep them from the start;
  // a small swarm, whose lines the two rasterisers draw alike within the frames' tolerance.
  test('going to the address\'s iteration keeps the trails the clock would have drawn', async () => {
    const { page, context } = await open('?particles=30&seed=9&iteration=12&trails=30', { clock: true });
    await sizeView(page, 640, 480);
    const s = await state(page);
    assert.equal(`${s.iteration}:${Math.round(s.interp / 0.005)}`, '12:0');
    const r = await compareWithDesktop(page, render('trails-12-0.png', ['--at', '12:0', '--trails', '30', '--seed', '9', '--particles', '30']));
    assert.ok(r.share >= 0.99, `only ${(r.share * 100).toFixed(2)}% of pixels within 8 levels`);
    const far = await differing(page, render('short-12-0.png', ['--at', '12:0', '--trails', '10', '--seed', '9', '--particles', '30']));
    assert.ok(far > 4 * Math.round((1 - r.share) * 640 * 480) && far > 500, `${far} pixels off the frame with trails of 10`);
    await context.close();
  });

  test('the slider sets their length at once, the swarm going on, and the address follows', async () => {
    const { page, context, errors } = await open('?seed=4');
    await page.evaluate(() => { window.samePage = true; });
    await page.evaluate(() => {
      const input = document.forms.panel.elements.trails;
      input.value = 25;
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    assert.equal(await trailMoves(page), 25);
    assert.equal(new URL(page.url()).search.replace(/&iteration=\d+/, ''), '?seed=4&trails=25');
    assert.equal(await page.textContent('#rules label:last-child output'), '25 moves');
    await page.keyboard.press('KeyL');
    await page.keyboard.press('KeyL');
    assert.equal(await trailMoves(page), 25, 'the key brings back the last length');
    assert.equal(await page.evaluate(() => window.samePage), true, 'no new page');
    // A new swarm from the panel keeps them.
    await page.fill('#panel [name=particles]', '60');
    await Promise.all([page.waitForURL(/particles=60/), page.click('#panel button')]);
    await page.waitForFunction(() => window.zarvex && zarvex.started, null, { polling: 50 });
    assert.equal(new URL(page.url()).search, '?particles=60&seed=4&trails=25');
    assert.equal(await trailMoves(page), 25);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
