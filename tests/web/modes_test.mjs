// The rest of the game in headless Chromium at phone sizes with touch, reached by taps at the
// buttons' places as a player reaches it: Survival, Rescue and a flight-school lesson flown to
// their ends by the autopilot; a plane bought and chosen in the hangar; the daily reward claimed;
// a setting changed. What each leaves in the browser's storage is read back after a reload. In
// flight on a touch-only phone the keyboard's hint line stays hidden; on a computer with a mouse
// it shows. Each check plays on a site of its own, so each starts with empty storage.
// Screenshots go to build/web-test/.
//
//   node --experimental-websocket tests/web/modes_test.mjs [PAGE_FOLDER [WORDS]]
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
  storeLine,
  tapButton,
  settledText,
  tapButtons,
  textOf,
  ui,
  untilExit,
  untilFlying,
  waitForButton,
} from './game_page.mjs';
import { serve } from './serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pageFolder = resolve(process.argv[2] ?? join(root, 'build/web'));
const shots = join(root, 'build/web-test');
mkdirSync(shots, { recursive: true });

const upright = { width: 390, height: 844, scale: 3 };
// The flights draw one pixel per CSS pixel: at a phone's three a software renderer on two cores
// takes over a second a frame, and the level's clock, which counts real time, runs out first.
const uprightFlight = { ...upright, scale: 1 };
const landscapeFlight = { width: 844, height: 390, scale: 1 };
const computer = { width: 1280, height: 720, mouse: true };
const keyLine = '/Canvas/Flight Controls/Keys';
const coins = '/Canvas/Coin Bar/Coins';

// A fresh site (its own storage) and a phone-sized page with touch on it.
async function onNewSite(browser, phone, play) {
  const site = await serve(pageFolder);
  try {
    const page = await browser.newPage();
    if (phone.mouse) await page.computer(phone.width, phone.height);
    else await page.phone(phone.width, phone.height, phone.scale);
    await play(page, site.url);
    expectNoConsoleErrors(page);
  } finally {
    await site.close();
  }
}

async function openMenu(page, url, options = '') {
  await page.go(`${url}?${quick}${options}`);
  await waitForButton(page, menuButton, 120);
}

// Taps from the main menu into a level, which the autopilot then flies to its end.
function flyToTheEnd({ name, phone, taps, won }) {
  return (browser) =>
    onNewSite(browser, phone, async (page, url) => {
      await openMenu(page, url, '&autopilot&exit-at-end&dump-store');
      await tapButtons(page, taps);
      await untilFlying(page, 120);
      expect(await page.evaluate('Module.page.touchOnly()'), 'a phone with touch does not count as touch-only');
      expect(!(await ui(page)).ui.some((e) => e.path === keyLine), 'the keyboard hint shows on a touch-only phone');
      await saveShot(page, shots, `${name}-flight.png`);
      const status = await untilExit(page, 480);
      expect(status === '0', `the level ended with status ${status}, not won`);
      const store = storeLine(page);
      expect(store && won(store), `the store after the win: ${JSON.stringify(store)}`);
      await saveShot(page, shots, `${name}-end.png`);
    });
}

const survival = flyToTheEnd({
  name: 'survival',
  phone: uprightFlight,
  taps: ['/Canvas/Home/Survival', '/Canvas/Hangar/Select', '/Canvas/Survival Levels/Grid/Level 1'],
  won: (store) => store.UnlockedSurvival === 2 && store.CoinCount > 0,
});
const rescue = flyToTheEnd({
  name: 'rescue',
  phone: landscapeFlight,
  taps: ['/Canvas/Home/Rescue', '/Canvas/Helicopter Hangar/Select', '/Canvas/Rescue Levels/Grid/Level 1'],
  won: (store) => store.UnlockedRecue === 2 && store.CoinCount > 0,
});
const flightSchool = flyToTheEnd({
  name: 'flight-school',
  phone: uprightFlight,
  taps: ['/Canvas/Home/Flight School', '/Canvas/Lessons/1'],
  won: (store) => store.Unlocked === 1,
});

// Bought with coins, chosen to fly, and still owned after a reload.
function hangar(browser) {
  return onNewSite(browser, upright, async (page, url) => {
    await openMenu(page, url, '&set=CoinCount=1000');
    await tapButtons(page, ['/Canvas/Home/Career', '/Canvas/Hangar/Next']);
    // The first plane is owned and has no Buy; its showing means the hangar has moved on.
    await waitForButton(page, '/Canvas/Hangar/Buy', 30);
    const plane = await textOf(page, '/Canvas/Hangar/Name');
    const price = Number(await textOf(page, '/Canvas/Hangar/Buy/Amount'));
    expect(price > 0 && price <= 1000, `the second plane costs ${price}`);
    await tapButton(page, '/Canvas/Hangar/Buy');
    await waitForButton(page, '/Canvas/Hangar/Select', 30);
    const afterBuying = await settledText(page, coins, (text) => text === String(1000 - price));
    expect(afterBuying === String(1000 - price), `after buying the coin bar shows ${afterBuying}`);
    await saveShot(page, shots, 'hangar-bought.png');
    await tapButton(page, '/Canvas/Hangar/Select');
    await waitForButton(page, '/Canvas/Career Levels/Grid/Level 1', 30);
    await page.evaluate('Module.page.idle()');

    await openMenu(page, url);
    const afterReload = await settledText(page, coins, (text) => text === String(1000 - price));
    expect(afterReload === String(1000 - price), `after the reload the coin bar shows ${afterReload}`);
    // The hangar opens on the plane chosen last.
    await tapButton(page, '/Canvas/Home/Career');
    await waitForButton(page, '/Canvas/Hangar/Select', 30);
    expect((await textOf(page, '/Canvas/Hangar/Name')) === plane, `after the reload the hangar opens on ${await textOf(page, '/Canvas/Hangar/Name')}, not ${plane}`);
    expect(!(await ui(page)).places['/Canvas/Hangar/Buy'], 'the bought plane is for sale again after a reload');
  });
}

// Claimed once a day: the coins stay, and the card counts down to tomorrow after a reload.
function dailyReward(browser) {
  return onNewSite(browser, upright, async (page, url) => {
    await openMenu(page, url);
    await tapButton(page, '/Canvas/Home/Top Buttons/Daily/Open');
    await waitForButton(page, '/Canvas/Daily Reward/Card/Claim', 30);
    await saveShot(page, shots, 'daily-reward.png');
    const reward = await textOf(page, '/Canvas/Daily Reward/Card/Today/Coins');
    await tapButton(page, '/Canvas/Daily Reward/Card/Claim');
    await page.until(`Module.page.ui().ui.some((e) => e.path === ${JSON.stringify(coins)} && e.text === ${JSON.stringify(reward)})`, 30, `the claimed ${reward} coins`);
    await tapButton(page, '/Canvas/Daily Reward/Card/Close');
    await page.evaluate('Module.page.idle()');

    await openMenu(page, url);
    const afterReload = await settledText(page, coins, (text) => text === reward);
    expect(afterReload === reward, `after the reload the coin bar shows ${afterReload}, not ${reward}`);
    await tapButton(page, '/Canvas/Home/Top Buttons/Daily/Open');
    await waitForButton(page, '/Canvas/Daily Reward/Card/Close', 30);
    const places = (await ui(page)).places;
    expect(!places['/Canvas/Daily Reward/Card/Claim'], 'the reward can be claimed twice in a day');
    expect(/^\d\d:\d\d:\d\d$/.test(await textOf(page, '/Canvas/Daily Reward/Card/Timer')), 'no countdown to the next reward');
  });
}

// A setting changed in the panel is there after a reload.
function settings(browser) {
  return onNewSite(browser, upright, async (page, url) => {
    const music = '/Canvas/Settings Panel/Card/Sound Page/Music/Value';
    await openMenu(page, url);
    await tapButton(page, '/Canvas/Home/Top Buttons/Settings');
    const before = await page.until(`Module.page.ui().ui.find((e) => e.path === ${JSON.stringify(music)})?.text`, 30, 'the music volume');
    await tapButton(page, '/Canvas/Settings Panel/Card/Sound Page/Music/Less');
    const after = await page.until(`(() => { const t = Module.page.ui().ui.find((e) => e.path === ${JSON.stringify(music)})?.text; return t !== ${JSON.stringify(before)} && t; })()`, 30, 'a quieter music volume');
    expect(parseInt(after) < parseInt(before), `the music volume went from ${before} to ${after}`);
    await saveShot(page, shots, 'settings.png');
    await tapButton(page, '/Canvas/Settings Panel/Card/Back');
    await page.evaluate('Module.page.idle()');

    await openMenu(page, url);
    await tapButton(page, '/Canvas/Home/Top Buttons/Settings');
    const kept = await page.until(`Module.page.ui().ui.find((e) => e.path === ${JSON.stringify(music)})?.text`, 30, 'the music volume');
    expect(kept === after, `after the reload the music volume is ${kept}, not ${after}`);
  });
}

// The keyboard's hint line is for a computer: it shows in flight on a page with a mouse, and on a
// touch-only phone it is hidden from the first frame on, before any finger touches the screen.
function keyLineAtStart({ device, touchOnly }) {
  return (browser) =>
    onNewSite(browser, device, async (page, url) => {
      await page.go(`${url}?${quick}&start-scene=1st%20Mode&set=currentlvlindex=0&autopilot`);
      await untilFlying(page, 120);
      expect((await page.evaluate('Module.page.touchOnly()')) === touchOnly, `the page does not count as touch-only: ${touchOnly}`);
      // The autopilot closes the objective panel; the key line shows with the flight controls.
      await page.until(`Module.page.ui().places['/Canvas/Flight Controls/Pause']`, 60, 'the flight controls');
      const shown = (await ui(page)).ui.some((e) => e.path === keyLine);
      expect(shown === !touchOnly, shown ? 'the key line shows' : 'no key line');
      await saveShot(page, shots, `keys-${touchOnly ? 'phone' : 'computer'}-flight.png`);
    });
}

const checks = [
  ['Survival level 1 flown to the win', survival],
  ['Rescue level 1 flown to the win, landscape', rescue],
  ['flight-school lesson 1 flown to its end', flightSchool],
  ['hangar: a plane bought and chosen, still owned after a reload', hangar],
  ['daily reward claimed once, kept over a reload', dailyReward],
  ['settings: a quieter music volume kept over a reload', settings],
  ['the key line shows with a mouse', keyLineAtStart({ device: computer, touchOnly: false })],
  ['no key line on a touch-only phone, untouched', keyLineAtStart({ device: upright, touchOnly: true })],
];

const browser = await Browser.start();
let allPassed = false;
try {
  allPassed = await runChecks(checks, process.argv[3], browser);
} finally {
  await browser.close();
}
process.exit(allPassed ? 0 : 1);
