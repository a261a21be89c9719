// The browser build played in headless Chromium as a phone would: at an upright and a landscape
// phone size with touch, the page reaches the main menu, taps at the buttons' places start
// Career level 1, the autopilot flies it to the win panel, and after a reload the coins it won
// are still there. Screenshots of the menu and of flight are checked to show a picture and kept
// in build/web-test/.
//
//   node --experimental-websocket tests/web/page_test.mjs [PAGE_FOLDER [WORDS]]
// With WORDS, only the checks whose names hold them run.
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Browser } from './devtools.mjs';
import {
  expect,
  expectNoConsoleErrors,
  menuButton,
  quick,
  runChecks,
  saveShot,
  settledText,
  startLevel,
  storeLine,
  tapButton,
  tapButtons,
  ui,
  untilExit,
  untilFlying,
  waitForButton,
} from './game_page.mjs';
import { phoneChecks } from './phone_checks.mjs';
import { serve } from './serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pageFolder = resolve(process.argv[2] ?? join(root, 'build/web'));
const shots = join(root, 'build/web-test');
mkdirSync(shots, { recursive: true });

const phones = [
  { name: 'upright', width: 390, height: 844, scale: 3 },
  { name: 'landscape', width: 844, height: 390, scale: 3 },
];
const toCareerGrid = ['/Canvas/Home/Career', '/Canvas/Hangar/Select'];
const careerOne = '/Canvas/Career Levels/Grid/Level 1';

async function playCareerOne(browser, site, phone) {
  const page = await browser.newPage();
  await page.phone(phone.width, phone.height, phone.scale);
  const started = Date.now();
  await page.go(`${site.url}?${quick}&autopilot&exit-at-end&dump-store`);
  await waitForButton(page, menuButton, 120);
  const menuSeconds = (Date.now() - started) / 1000;
  await saveShot(page, shots, `menu-${phone.name}.png`);
  await tapButtons(page, toCareerGrid);
  await startLevel(page, careerOne);
  const sound = await page.evaluate('Module.page.sound()');
  expect(sound.length > 0 && sound.every((state) => state === 'running'), `sound after the taps: ${sound}`);
  await untilFlying(page, 120);
  const flightSeconds = (Date.now() - started) / 1000;
  await saveShot(page, shots, `flight-${phone.name}.png`);
  const status = await untilExit(page, 480);
  expect(status === '0', `the level ended with status ${status}, not won`);
  const store = storeLine(page);
  expect(store && Number.isInteger(store.CoinCount) && store.CoinCount > 0, `the store after the win: ${JSON.stringify(store)}`);
  await page.evaluate('Module.page.idle()');

  await page.go(`${site.url}?${quick}`);
  await waitForButton(page, menuButton, 120);
  // The bar may show its scene's 0 for a frame before it reads the kept coins.
  const coins = await settledText(page, '/Canvas/Coin Bar/Coins', (text) => text === String(store.CoinCount));
  expect(coins === String(store.CoinCount), `after the reload the coin bar shows ${coins}, the store held ${store.CoinCount}`);
  expectNoConsoleErrors(page);
  console.log(`  ${phone.name}: main menu after ${menuSeconds.toFixed(1)} s, flying after ${flightSeconds.toFixed(1)} s, won with ${store.CoinCount} coins`);
}

// An option the program refuses stops it with its message on the page and in the console, as the
// desktop program prints it before exiting with status 2.
async function refusedOption(browser, site) {
  const page = await browser.newPage();
  await page.phone(390, 844, 3);
  await page.go(`${site.url}?no-such-option&${quick}`);
  const status = await untilExit(page, 60);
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
  ...phoneChecks({ waitForButton, tapButton, startLevel, ui, expect, quick }),
];

const site = await serve(pageFolder);
const browser = await Browser.start();
let allPassed = false;
try {
  allPassed = await runChecks(checks, process.argv[3], browser, site);
} finally {
  await browser.close();
  await site.close();
}
process.exit(allPassed ? 0 : 1);
