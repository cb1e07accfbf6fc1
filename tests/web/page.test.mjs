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
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { serveSite } from './site_server.mjs';

const require = createRequire(new URL('../../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const siteDir = process.env.ZARVEX_SITE || 'build/web/site';
const renderTool = process.env.ZARVEX_RENDER || 'build/release/tools/zarvex-render/zarvex-render';
export const chromiumArgs = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
const strings = JSON.parse(readFileSync(new URL('../../app/res/strings.json', import.meta.url)));

let browser, site, scratch;
before(async () => {
  site = await serveSite(siteDir);
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: chromiumArgs });
  scratch = mkdtempSync(path.join(os.tmpdir(), 'zarvex-web-'));
});
after(async () => {
  await browser?.close();
  site?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// A page of its own, started; its console errors and uncaught exceptions are collected.
async function open(query = '', { scale = 1, viewport = { width: 800, height: 600 }, clock = false, init } = {}) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: scale });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  if (init) await page.addInitScript(init);
  if (clock) {
    // Time stands still until the test moves it: every tick is the test's.
    await page.clock.install({ time: 0 });
    await page.clock.pauseAt(1000);
  }
  await page.goto(site.url + query);
  await page.waitForFunction(() => window.zarvex && (zarvex.started || zarvex.failed), null, { polling: 50 });
  return { page, context, errors };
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
    const view = document.getElementById('view');
    const w = view.width, h = view.height;
    const scratch = document.createElement('canvas');
    scratch.width = w; scratch.height = h;
    const g = scratch.getContext('2d');
    g.drawImage(image, 0, 0);
    const desk = g.getImageData(0, 0, w, h).data;
    g.clearRect(0, 0, w, h);
    g.drawImage(view, 0, 0);
    const web = g.getImageData(0, 0, w, h).data;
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

describe('the page', () => {
  test('loads with its title, "Ready" and a drawn scene, and no console error', async () => {
    const { page, context, errors } = await open();
    assert.equal(await page.title(), 'Zarvex: particle swarm optimisation in 3-D');
    assert.equal(await page.textContent('#status'), 'Ready');
    assert.equal(await page.isHidden('#notice'), true);
    await page.waitForFunction(() => zarvex.module._zarvex_interp() > 0, null, { polling: 50 });
    const lit = await page.evaluate(() => {
      const view = document.getElementById('view');
      const c = document.createElement('canvas');
      c.width = view.width; c.height = view.height;
      const g = c.getContext('2d');
      g.drawImage(view, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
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
        await page.click('#toolbar [data-command="32772"]');
        await page.click('#step');
        await page.click('#step');
        await page.click('#toolbar [data-command="32771"]');
        await page.clock.runFor(ticks(advance));
        await page.click('#toolbar [data-command="32772"]');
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
