// What the browser tests do with the game's page: read its UI, tap its buttons where they are
// drawn, keep screenshots and tell a picture from a blank page.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';

// Fixed options that keep a software-rendered run short: no adverts, the scene at half the
// canvas's pixels.
export const quick = 'ads=nofill&render-scale=0.5';
export const menuButton = '/Canvas/Home/Career';

export function expect(condition, what) {
  if (!condition) throw new Error(what);
}

// ---- PNG pixels, enough to tell a picture from a blank page.
export function pngPixels(png) {
  let at = 8;
  let width = 0, height = 0, colourType = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colourType = body[9];
    } else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const channels = colourType === 6 ? 4 : 3;
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      const predictor = [0, a, b, (a + b) >> 1, paeth][filter];
      out[y * stride + x] = (line[x] + predictor) & 255;
    }
  }
  return { width, height, channels, out };
}

// Distinct colours among a grid of samples: a blank or one-colour page has one or two.
function distinctColours(png) {
  const { width, height, channels, out } = pngPixels(png);
  const seen = new Set();
  for (let y = 0; y < height; y += Math.max(1, height >> 6))
    for (let x = 0; x < width; x += Math.max(1, width >> 6)) {
      const i = (y * width + x) * channels;
      seen.add((out[i] >> 3) << 10 | (out[i + 1] >> 3) << 5 | out[i + 2] >> 3);
    }
  return seen.size;
}

// Saves a screenshot of the page as `name` in `folder` and checks that it shows a picture.
export async function saveShot(page, folder, name) {
  const png = await page.screenshot();
  writeFileSync(join(folder, name), png);
  const colours = distinctColours(png);
  expect(colours > 20, `the screenshot ${name} shows ${colours} colours`);
}

// ---- The game's UI: {ui: [{path, text, ...}], notice, places: {path: [left, top, width, height]}}.
export const ui = (page) => page.evaluate('Module.page && Module._aloft_ui ? Module.page.ui() : null');

export async function textOf(page, path) {
  const element = (await ui(page))?.ui.find((e) => e.path === path);
  return element ? element.text : undefined;
}

// The text at `path` once `ok` holds for it, or what it last was after `seconds`: a tap reaches
// the game a frame or more later, so a slow machine must not read the screen from before it.
export async function settledText(page, path, ok, seconds = 10) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const text = await textOf(page, path);
    if (ok(text) || Date.now() > until) return text;
    await new Promise((done) => setTimeout(done, 100));
  }
}

export async function waitForButton(page, path, seconds) {
  return page.until(
    `(() => { const u = Module.page && Module._aloft_ui && Module.page.ui(); return u && u.places[${JSON.stringify(path)}]; })()`,
    seconds,
    `the button ${path}`
  );
}

// A finger's tap at the middle of the button, once it shows.
export async function tapButton(page, path, seconds = 60) {
  const place = await waitForButton(page, path, seconds);
  const cssPerPixel = await page.evaluate('Module.canvas.clientWidth / Module.canvas.width');
  await page.tap((place[0] + place[2] / 2) * cssPerPixel, (place[1] + place[3] / 2) * cssPerPixel);
}

export async function tapButtons(page, paths) {
  for (const path of paths) await tapButton(page, path);
}

// Taps a level's tile on its grid. A level flown before on this site has kept runs and opens its
// card first; its PLAY then starts the level.
export async function startLevel(page, tile) {
  await tapButton(page, tile);
  const play = tile.replace(/\/Grid\/[^/]*$/, '/Runs Card/Card/Play');
  const opened = await page.until(
    `(() => { const p = Module.page.ui()?.places; if (!p) return false;
              if (p[${JSON.stringify(play)}]) return 'card';
              return p[${JSON.stringify(tile)}] ? false : 'level'; })()`,
    60,
    'the level or its card'
  );
  if (opened === 'card') await tapButton(page, play);
}

// In flight once the level's own pause button shows.
export function untilFlying(page, seconds) {
  return page.until(
    `(() => { const u = Module.page.ui(); return u && Object.keys(u.places).some((p) => /Pause/i.test(p)); })()`,
    seconds,
    'flight'
  );
}

// The run's exit status once it ended, as text.
export function untilExit(page, seconds) {
  return page.until('Module.page && Module.page.exitStatus !== null && String(Module.page.exitStatus)', seconds, 'the end of the run');
}

export function storeLine(page) {
  const line = page.console.find((m) => m.text.startsWith('{"store":'));
  return line ? JSON.parse(line.text).store : null;
}

export function expectNoConsoleErrors(page) {
  const errors = page.console.filter((m) => m.level === 'error' || m.level === 'exception');
  expect(errors.length === 0, `console errors: ${errors.map((m) => m.text).join(' | ')}`);
}

// Runs each named check whose name holds `only` (all without it), each with its own failure.
export async function runChecks(checks, only, ...args) {
  let passed = 0, failed = 0;
  for (const [name, check] of checks) {
    if (only && !name.includes(only)) continue;
    const started = Date.now();
    try {
      await check(...args);
      console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(0)} s)`);
      ++passed;
    } catch (e) {
      console.log(`FAIL ${name}: ${e.message}`);
      ++failed;
    }
  }
  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0;
}
