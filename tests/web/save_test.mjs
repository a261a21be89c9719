// Moving a save in the browser build, played in headless Chromium at an upright phone size with
// touch: SETTINGS > SOUND > EXPORT downloads the progress as a dated save file, IMPORT on a page
// with other progress uploads it through the browser's file picker and, once its notice is
// closed, the menu shows the imported coins; a damaged upload is refused by its name and changes
// nothing. Screenshots of both notices go to build/web-test/.
//
//   node --experimental-websocket tests/web/save_test.mjs [PAGE_FOLDER]
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Browser } from './devtools.mjs';
import { serve } from './serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pageFolder = resolve(process.argv[2] ?? join(root, 'build/web'));
const shots = join(root, 'build/web-test');
mkdirSync(shots, { recursive: true });
const quick = 'ads=nofill&render-scale=0.5';
const settingsButton = '/Canvas/Home/Top Buttons/Settings';
const saveButtons = '/Canvas/Settings Panel/Card/Sound Page/Save File/';
const notice = '/Canvas/Settings Panel/Card/Save Notice/';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function expect(condition, what) {
  if (!condition) throw new Error(what);
}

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

// The text at `path` once it shows, its lines joined as the desktop test joins them.
async function textAt(page, path, seconds, what) {
  const text = await page.until(
    `(() => { const u = Module.page.ui(); const e = u && u.ui.find((e) => e.path === ${JSON.stringify(path)}); return e && e.text; })()`,
    seconds,
    what
  );
  return text.replace(/\/\n/g, '/').replace(/\n/g, ' ');
}

// A page at the menu with `coins`, its settings open on the sound page.
async function settingsWith(browser, site, coins) {
  const page = await browser.newPage();
  await page.phone(390, 844, 3);
  await page.go(`${site.url}?${quick}&set=CoinCount=${coins}`);
  await waitForButton(page, settingsButton, 120);
  await tapButton(page, settingsButton);
  await waitForButton(page, saveButtons + 'Import', 30);
  return page;
}

// Taps Import and hands the browser's file picker `file`.
async function upload(browser, page, file) {
  await page.send('Page.setInterceptFileChooserDialog', { enabled: true });
  const opened = new Promise((resolve) => {
    browser.listeners.push((m) => {
      if (m.sessionId === page.sessionId && m.method === 'Page.fileChooserOpened') resolve(m.params);
    });
  });
  await tapButton(page, saveButtons + 'Import');
  const chooser = await Promise.race([opened, sleep(20000).then(() => null)]);
  expect(chooser, 'Import opened no file picker');
  await page.send('DOM.setFileInputFiles', { files: [file], backendNodeId: chooser.backendNodeId });
}

async function exportThenImport(browser, site, downloads) {
  await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
  const from = await settingsWith(browser, site, 725);
  await tapButton(from, saveButtons + 'Export');
  const said = await textAt(from, notice + 'Message', 30, 'the notice after Export');
  const name = said.replace(/^Progress saved as the download /, '');
  expect(/^aloft-save-\d{4}-\d\d-\d\d\.json$/.test(name), `after Export the notice says "${said}"`);
  const file = join(downloads, name);
  for (let i = 0; i < 80 && !readdirSync(downloads).includes(name); ++i) await sleep(250);
  expect(readdirSync(downloads).includes(name), `no download ${name} in ${readdirSync(downloads)}`);
  const saved = JSON.parse(readFileSync(file, 'utf8'));
  expect(JSON.stringify(saved).includes('"CoinCount"') && JSON.stringify(saved).includes('725'), `the download holds ${JSON.stringify(saved).slice(0, 200)}`);

  const to = await settingsWith(browser, site, 3);
  await upload(browser, to, file);
  const imported = await textAt(to, notice + 'Message', 30, 'the notice after Import');
  expect(imported === `Progress imported from ${name}`, `after Import the notice says "${imported}"`);
  writeFileSync(join(shots, 'save-imported.png'), await to.screenshot());
  await tapButton(to, notice + 'OK');
  await to.until(
    `(() => { const u = Module.page.ui(); const c = u && u.ui.find((e) => e.path === '/Canvas/Coin Bar/Coins'); return c && c.text === '725'; })()`,
    60,
    'the imported coins on the menu'
  );
  const errors = to.console.filter((m) => m.level === 'error' || m.level === 'exception');
  expect(errors.length === 0, `console errors: ${errors.map((m) => m.text).join(' | ')}`);
}

async function damagedUpload(browser, site, scratch) {
  const file = join(scratch, 'half a save.json');
  writeFileSync(file, '{"format": "aloft-save", "version": 1, ');
  const page = await settingsWith(browser, site, 3);
  await upload(browser, page, file);
  const said = await textAt(page, notice + 'Message', 30, 'the notice after a damaged upload');
  expect(said.startsWith('Not imported: half a save.json is not a saved game'), `the notice says "${said}"`);
  expect(!said.includes('/tmp/'), `the notice names the page's own copy: "${said}"`);
  writeFileSync(join(shots, 'save-refused.png'), await page.screenshot());
  await tapButton(page, notice + 'OK');
  await sleep(1000);
  const coins = await page.evaluate(
    "(() => { const c = Module.page.ui().ui.find((e) => e.path === '/Canvas/Coin Bar/Coins'); return c && c.text; })()"
  );
  expect(coins === '3', `after the refused import the coin bar shows ${coins}`);
}

const scratch = mkdtempSync(join(tmpdir(), 'aloft-save-test-'));
const checks = [
  ['Export downloads the save; Import uploads it into other progress', (b, s) => exportThenImport(b, s, scratch)],
  ['a damaged upload is refused by its name and changes nothing', (b, s) => damagedUpload(b, s, scratch)],
];

let passed = 0, failed = 0;
const site = await serve(pageFolder);
const browser = await Browser.start();
try {
  for (const [name, check] of checks) {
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
  rmSync(scratch, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
