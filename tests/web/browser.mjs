// What the browser tests share: one headless Chromium (Debian's, driven by playwright-core)
// and the built site served on loopback, held for a file's tests, and a page of its own for
// each test, watched for console errors and uncaught exceptions.
import { after, before } from 'node:test';
import { createRequire } from 'node:module';
import { serveSite } from './site_server.mjs';

const require = createRequire(new URL('../../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

export const siteDir = process.env.ZARVEX_SITE || 'build/web/site';

// Software WebGL 2, which a machine without a GPU has too.
const chromiumArgs = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

// Starts the browser and the site before the file's tests and ends both after them; the
// object returned holds them meanwhile (`browser`, `site`).
export function useBrowser() {
  const held = {};
  before(async () => {
    held.site = await serveSite(siteDir);
    held.browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: chromiumArgs });
  });
  after(async () => {
    await held.browser?.close();
    held.site?.close();
  });
  return held;
}

// Put into a page before its scripts: the view's pixels as RGBA bytes, and its size in device
// pixels.
export function defineViewPixels() {
  window.viewPixels = () => {
    const view = document.getElementById('view');
    const copy = document.createElement('canvas');
    copy.width = view.width;
    copy.height = view.height;
    const g = copy.getContext('2d');
    g.drawImage(view, 0, 0);
    return { data: g.getImageData(0, 0, copy.width, copy.height).data, w: copy.width, h: copy.height };
  };
}

// A page in a context of its own (`contextOptions`), `inits` run in it before its scripts,
// `routes` answered instead of the site, and with `clock` a clock that stands still until the
// test moves it: every tick is the test's. Opens `url` (the site with `query` by default) and
// waits until the page has started its view or given up.
export async function openPage(held, query = '', { contextOptions = {}, inits = [], routes = {}, clock = false, url } = {}) {
  const context = await held.browser.newContext(contextOptions);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  for (const init of inits) await page.addInitScript(init);
  for (const [pattern, answer] of Object.entries(routes)) await page.route(pattern, (route) => route.fulfill(answer));
  if (clock) {
    await page.clock.install({ time: 0 });
    await page.clock.pauseAt(1000);
  }
  await page.goto(url || held.site.url + query);
  await page.waitForFunction(() => window.zarvex && (zarvex.started || zarvex.failed), null, { polling: 50 });
  return { page, context, errors };
}
