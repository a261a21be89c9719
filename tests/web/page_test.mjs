// The browser build played in headless Chromium as a phone would: at an upright and a landscape
// phone size with touch, the page reaches the main menu, taps at the buttons' places start
// Career level 1, the autopilot flies it to the win panel, and after a reload the coins it won
// are still there. Screenshots of the menu and of flight are checked to show a picture and kept
// in build/web-test/.
//
//   node --experimental-websocket tests/web/page_test.mjs [PAGE_FOLDER [WORDS]]
// With WORDS, only the checks whose names hold them run.
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

import { Browser } from './devtools.mjs';
import { phoneChecks } from './phone_checks.mjs';
import { serve } from './serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pageFolder = resolve(process.argv[2] ?? join(root, 'build/web'));
const shots = join(root, 'build/web-test');
mkdirSync(shots, { recursive: true });

// Fixed options that keep a software-rendered run short: no adverts, the scene at half the
// canvas's pixels.
const quick = 'ads=nofill&render-scale=0.5';
const phones = [
  { name: 'upright', width: 390, height: 844, scale: 3 },
  { name: 'landscape', width: 844, height: 390, scale: 3 },
];
const menuButton = '/Canvas/Home/Career';
const toCareerOne = ['/Canvas/Home/Career', '/Canvas/Hangar/Select', '/Canvas/Career Levels/Grid/Level 1'];

// ---- PNG pixels, enough to tell a picture from a blank page.
function pngPixels(png) {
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

// ---- The steps.
const ui = (page) => page.evaluate('Module.page && Module._aloft_ui ? Module.page.ui() : null');

async function waitForButton(page, path, seconds) {
  return page.until(
    `(() => { const u = Module.page && Module._aloft_ui && Module.page.ui(); return u && u.places[${JSON.stringify(path)}]; })()`,
    seconds,
    `the button ${path}`
  );
}

async function tapButton(page, path) {
  const place = await waitForButton(page, path, 60);
  const cssPerPixel = await page.evaluate('Module.canvas.clientWidth / Module.canvas.width');
  await page.tap((place[0] + place[2] / 2) * cssPerPixel, (place[1] + place[3] / 2) * cssPerPixel);
}

function storeLine(page) {
  const line = page.console.find((m) => m.text.startsWith('{"store":'));
  return line ? JSON.parse(line.text).store : null;
}

async function saveShot(page, name) {
  const png = await page.screenshot();
  writeFileSync(join(shots, name), png);
  return distinctColours(png);
}

function expect(condition, what) {
  if (!condition) throw new Error(what);
}

async function playCareerOne(browser, site, phone) {
  const page = await browser.newPage();
  await page.phone(phone.width, phone.height, phone.scale);
  const started = Date.now();
  await page.go(`${site.url}?${quick}&autopilot&exit-at-end&dump-store`);
  await waitForButton(page, menuButton, 120);
  const menuSeconds = (Date.now() - started) / 1000;
  const menuColours = await saveShot(page, `menu-${phone.name}.png`);
  expect(menuColours > 20, `the menu screenshot shows ${menuColours} colours`);
  for (const path of toCareerOne) await tapButton(page, path);
  const sound = await page.evaluate('Module.page.sound()');
  expect(sound.length > 0 && sound.every((state) => state === 'running'), `sound after the taps: ${sound}`);
  // In flight once the level's own pause button shows.
  await page.until(`(() => { const u = Module.page.ui(); return u && Object.keys(u.places).some((p) => /Pause/i.test(p)); })()`, 120, 'flight');
  const flightSeconds = (Date.now() - started) / 1000;
  const flightColours = await saveShot(page, `flight-${phone.name}.png`);
  expect(flightColours > 20, `the flight screenshot shows ${flightColours} colours`);
  const status = await page.until('Module.page.exitStatus !== null && String(Module.page.exitStatus)', 480, 'the end of the level');
  expect(status === '0', `the level ended with status ${status}, not won`);
  const store = storeLine(page);
  expect(store && Number.isInteger(store.CoinCount) && store.CoinCount > 0, `the store after the win: ${JSON.stringify(store)}`);
  await page.evaluate('Module.page.idle()');

  await page.go(`${site.url}?${quick}`);
  await waitForButton(page, menuButton, 120);
  const coins = (await ui(page)).ui.find((e) => e.path === '/Canvas/Coin Bar/Coins');
  expect(coins && coins.text === String(store.CoinCount), `after the reload the coin bar shows ${coins?.text}, the store held ${store.CoinCount}`);
  const errors = page.console.filter((m) => m.level === 'error' || m.level === 'exception');
  expect(errors.length === 0, `console errors: ${errors.map((m) => m.text).join(' | ')}`);
  console.log(`  ${phone.name}: main menu after ${menuSeconds.toFixed(1)} s, flying after ${flightSeconds.toFixed(1)} s, won with ${store.CoinCount} coins`);
}

// An option the program refuses stops it with its message on the page and in the console, as the
// desktop program prints it before exiting with status 2.
async function refusedOption(browser, site) {
  const page = await browser.newPage();
  await page.phone(390, 844, 3);
  await page.go(`${site.url}?no-such-option&${quick}`);
  const status = await page.until('Module.page && Module.page.exitStatus !== null && String(Module.page.exitStatus)', 60, 'the refusal');
  expect(status === '2', `the run ended with status ${status}`);
  const shown = await page.evaluate("document.getElementById('message').hidden ? '' : document.getElementById('message-text').textContent");
  const wanted = 'The following argument was not expected: --no-such-option';
  expect(shown.includes(wanted), `the page says "${shown}"`);
  expect(page.console.some((m) => m.level === 'error' && m.text.includes(wanted)), 'the console has the refusal');
}

// A browser that refuses the page its storage still plays, and the game says progress is not kept.
// Quitting from the main menu goes back to the splash instead of leaving a blank page.
async function refusedStorageAndQuit(browser, site) {
  const page = await browser.newPage();
  await page.phone(390, 844, 3);
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: "Object.defineProperty(window, 'indexedDB', { value: undefined });" });
  await page.go(`${site.url}?${quick}`);
  await waitForButton(page, menuButton, 120);
  const notice = (await ui(page)).notice;
  expect(notice && /saved/.test(notice), `the progress notice: ${notice}`);
  await tapButton(page, '/Canvas/Home/Top Buttons/Quit');
  await page.until('Module.page.ui() && !Module.page.ui().places[' + JSON.stringify(menuButton) + ']', 30, 'leaving the menu');
  await waitForButton(page, menuButton, 120);
  expect((await page.evaluate('Module.page.exitStatus')) === null, 'the run goes on after quitting');
}

// What the page says when it cannot run the game: no WebGL2, or its files failed to download.
async function pageMessages(browser, site) {
  const page = await browser.newPage();
  await page.phone(390, 844, 3);
  await page.send('Page.addScriptToEvaluateOnNewDocument', {
    source: "const real = HTMLCanvasElement.prototype.getContext; HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === 'webgl2' ? null : real.call(this, kind, ...rest); };",
  });
  const message = "document.getElementById('message').hidden ? '' : document.getElementById('message-text').textContent";
  await page.go(`${site.url}?${quick}`);
  const noWebGl = await page.until(message, 30, 'the message without WebGL2');
  expect(/WebGL2/.test(noWebGl), `without WebGL2 the page says "${noWebGl}"`);

  const down = await serve(pageFolder, new Set(['index.data']));
  try {
    const other = await browser.newPage();
    await other.phone(390, 844, 3);
    await other.go(`${down.url}?${quick}`);
    const failed = await other.until(message, 60, 'the message for a failed download');
    expect(/did not download/.test(failed), `after a failed download the page says "${failed}"`);
    expect(await other.evaluate("!document.getElementById('message-retry').hidden"), 'a retry button');
  } finally {
    await down.close();
  }
}

const checks = [
  ...phones.map((phone) => [`${phone.name} ${phone.width}x${phone.height}: Career 1 won, coins kept`, (b, s) => playCareerOne(b, s, phone)]),
  ['a refused option is shown on the page', refusedOption],
  ['refused storage plays with the notice; quit returns to the splash', refusedStorageAndQuit],
  ['a refused page says why: no WebGL2, a failed download', pageMessages],
  ...phoneChecks({ waitForButton, tapButton, ui, expect, quick }),
];

let passed = 0, failed = 0;
const site = await serve(pageFolder);
const browser = await Browser.start();
try {
  for (const [name, check] of checks) {
    if (process.argv[3] && !name.includes(process.argv[3])) continue;
    try {
      await check(browser, site);
      console.log(`ok   ${name}`);
      ++passed;
    } catch (e) {
      console.log(`FAIL ${name}: ${e.message}`);
      ++failed;
    }
  }
} finally {
  await browser.close();
  await site.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
