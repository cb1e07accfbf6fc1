// The page's GL layer in headless Chromium (Debian's), driven by playwright-core: what one frame
// costs the browser, and the view on scaled screens (devicePixelRatio 1, 2 and 3), where the
// labels, the counter and the lines keep their size in CSS pixels, as on a scaled desktop.
//
//     ZARVEX_SITE=build/web/site node --test tests/web/gl.test.mjs
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { defineViewPixels, openPage, useBrowser } from './browser.mjs';

const held = useBrowser();

// Put into every page before its scripts: a count of every call of the WebGL 2 context, of
// its draws, of its clears (one a frame) and of its getError calls.
function countWebGLCalls() {
  const counts = window.glCounts = { calls: 0, draws: 0, clears: 0, waits: 0 };
  const proto = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const original = Object.getOwnPropertyDescriptor(proto, name).value;
    if (typeof original !== 'function' || name === 'constructor') continue;
    const isDraw = /^draw(Arrays|Elements|RangeElements)/.test(name);
    proto[name] = function (...args) {
      ++counts.calls;
      if (isDraw) ++counts.draws;
      if (name === 'clear') ++counts.clears;
      if (name === 'getError') ++counts.waits;
      return original.apply(this, args);
    };
  }
}

// A page of its own at the given ratio, its clock the test's, the view 400x300 CSS pixels.
async function open(query = '', { scale = 1 } = {}) {
  const { page, context, errors } = await openPage(held, query, {
    contextOptions: { viewport: { width: 800, height: 600 }, deviceScaleFactor: scale },
    inits: [countWebGLCalls, defineViewPixels], clock: true,
  });
  await page.evaluate(() => {
    const canvas = document.getElementById('view');
    Object.assign(canvas.style, { flex: 'none', width: '400px', height: '300px' });
    zarvex.module._zarvex_fit();
  });
  await page.clock.runFor(20);  // the paint the resize asked for
  return { page, context, errors };
}

describe('a frame', () => {
  // The budget of the speed the page needs: the browser's cost is per call, not per triangle.
  for (const [query, most] of [['', { calls: 300, draws: 70 }], ['?particles=1000&targets=5', { calls: 60, draws: 15 }]]) {
    test(`of the scene${query ? ` at ${query}` : ''} makes at most ${most.calls} WebGL calls and ${most.draws} draws, no getError`, async () => {
      const { page, context, errors } = await open(query);
      const before = await page.evaluate(() => ({ ...glCounts }));
      await page.clock.runFor(50 * 10);
      const counts = await page.evaluate((b) => {
        const frames = glCounts.clears - b.clears;
        return {
          frames, calls: (glCounts.calls - b.calls) / frames, draws: (glCounts.draws - b.draws) / frames,
          waits: glCounts.waits - b.waits,
        };
      }, before);
      assert.ok(counts.frames >= 5, `only ${counts.frames} frames in 10 ticks`);
      assert.ok(counts.calls <= most.calls, `${counts.calls} calls a frame`);
      assert.ok(counts.draws <= most.draws, `${counts.draws} draws a frame`);
      // getError holds the page's thread until the software renderer has drawn everything
      // sent before it: most of each second at the clock's rate.
      assert.equal(counts.waits, 0, `${counts.waits} getError calls in ${counts.frames} frames`);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

describe('on a scaled screen', () => {
  // In device pixels: the box about every white pixel (the labels and the counter, the only
  // white things drawn), how many there are, the thickness of the cube's left outer edge
  // (purple: blue without green) across the rows of the middle half, and how many pixels of
  // the white box are grey, neither text nor the scene's colours.
  const measure = (page) => page.evaluate(() => {
    const { data: d, w, h } = viewPixels();
    const at = (x, y) => d.subarray((y * w + x) * 4, (y * w + x) * 4 + 3);
    const white = ([r, gr, b]) => r >= 235 && gr >= 235 && b >= 235;
    const purple = ([r, gr, b]) => b >= 60 && gr <= 20 && r < b;
    let left = w, right = -1, top = h, bottom = -1, count = 0;
    for (let y = 0; y < h; ++y)
      for (let x = 0; x < w; ++x)
        if (white(at(x, y))) {
          ++count;
          left = Math.min(left, x); right = Math.max(right, x);
          top = Math.min(top, y); bottom = Math.max(bottom, y);
        }
    let grey = 0;
    for (let y = top; y <= bottom; ++y)
      for (let x = left; x <= right; ++x) {
        const [r, gr, b] = at(x, y);
        if (Math.max(r, gr, b) - Math.min(r, gr, b) < 16 && r > 40 && r < 215) ++grey;
      }
    const thickness = [];
    for (let y = Math.floor(h * 0.25); y < h * 0.75; ++y) {
      let x = 0;
      while (x < w / 2 && !purple(at(x, y))) ++x;
      let run = 0;
      while (x + run < w / 2 && purple(at(x + run, y))) ++run;
      if (run > 0) thickness.push(run);
    }
    thickness.sort((a, b) => a - b);
    return {
      width: w, count, grey, line: thickness[Math.floor(thickness.length / 2)],
      text: { left, top, width: right - left + 1, height: bottom - top + 1 },
    };
  });

  test('the labels, the counter and the lines are as large in CSS pixels at ratio 1, 2 and 3, and crisp', async () => {
    const seen = {};
    for (const scale of [1, 2, 3]) {
      const { page, context, errors } = await open('', { scale });
      seen[scale] = await measure(page);
      assert.deepEqual(errors, []);
      await context.close();
    }
    const one = seen[1];
    assert.ok(one.count > 500 && one.line >= 1, `at ratio 1: ${JSON.stringify(one)}`);
    for (const scale of [1, 2, 3]) {
      const s = seen[scale];
      const what = `ratio ${scale}: ${JSON.stringify(s)} against ${JSON.stringify(one)}`;
      assert.equal(s.width, 400 * scale, what);
      // Placed by the projection, in the same place; glyphs made at the larger size are hinted
      // afresh, not copied: their area within a fifth, their extent within a pixel or two.
      for (const side of ['left', 'top', 'width', 'height'])
        assert.ok(Math.abs(s.text[side] - scale * one.text[side]) <= 2 * scale, `text's ${side}, ${what}`);
      assert.ok(Math.abs(s.count / (scale * scale * one.count) - 1) < 0.2, `text's pixels, ${what}`);
      assert.ok(Math.abs(s.line - scale * one.line) <= 1, `line thickness, ${what}`);
      assert.equal(s.grey, 0, `grey pixels about the text, ${what}`);
    }
  });
});
