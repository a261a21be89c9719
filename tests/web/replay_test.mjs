// A kept run watched on a phone and steered by a finger: Career level 1 flown to its win panel by
// the autopilot, its run watched from WATCH LAST; the bar's PAUSE taken, a drag over the scene
// turns the free camera (the paused picture changes), a finger on the time line moves the run back
// ("0:30 / 0:40" becomes an earlier time), and TAKE OVER hands the flight to the player.
// Screenshots go to build/web-test/.
//
//   node --experimental-websocket tests/web/replay_test.mjs [PAGE_FOLDER]
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Browser } from './devtools.mjs';
import {
  expect,
  expectNoConsoleErrors,
  pngPixels,
  quick,
  runChecks,
  saveShot,
  settledText,
  tapButton,
  textOf,
  ui,
  waitForButton,
} from './game_page.mjs';
import { serve } from './serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pageFolder = resolve(process.argv[2] ?? join(root, 'build/web'));
const shots = join(root, 'build/web-test');
mkdirSync(shots, { recursive: true });

const bar = '/Replay Screen/Panel';
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// "0:23 / 0:51" as the seconds played.
function playedSeconds(text) {
  const match = /^(\d+):(\d\d) \/ /.exec(text ?? '');
  expect(match, `the time line says "${text}"`);
  return Number(match[1]) * 60 + Number(match[2]);
}

const timeShown = (text) => /^\d+:\d\d \/ /.test(text ?? '');

// The share of pixels that differ between two screenshots of the same size.
function changedShare(a, b) {
  const one = pngPixels(a), two = pngPixels(b);
  let changed = 0;
  for (let i = 0; i < one.out.length; i += one.channels)
    if (Math.abs(one.out[i] - two.out[i]) + Math.abs(one.out[i + 1] - two.out[i + 1]) > 24) ++changed;
  return changed / (one.out.length / one.channels);
}

async function watchedByFinger(browser) {
  const site = await serve(pageFolder);
  try {
    const page = await browser.newPage();
    await page.phone(844, 390, 1);  // one pixel per CSS pixel, so the flight keeps its clock
    await page.go(`${site.url}?${quick}&start-scene=1st%20Mode&set=currentlvlindex=0&autopilot`);
    await tapButton(page, '/Canvas/Win Panel/Watch', 300);
    await waitForButton(page, `${bar}/Pause`, 60);
    await sleep(8000);  // into the level's flight
    await tapButton(page, `${bar}/Pause`);
    const label = await settledText(page, `${bar}/Pause/Label`, (text) => text === 'PLAY');
    expect(label === 'PLAY', `the pause button says "${label}" once pressed`);
    const keys = (await ui(page)).ui.some((e) => e.path === `${bar}/Keys`);
    expect(!keys, 'the key line shows although the screen was touched');
    const before = await page.screenshot();
    await saveShot(page, shots, 'replay-paused.png');

    const cssPerPixel = await page.evaluate('Module.canvas.clientWidth / Module.canvas.width');
    const { places } = await ui(page);
    const css = (place) => ({ x: (place[0] + place[2] / 2) * cssPerPixel, y: (place[1] + place[3] / 2) * cssPerPixel });
    await page.drag({ x: 300, y: 90 }, { x: 520, y: 60 });
    await sleep(1500);
    const turned = await page.screenshot();
    await saveShot(page, shots, 'replay-free-camera.png');
    const share = changedShare(before, turned);
    expect(share > 0.05, `a drag over the paused scene changed ${(share * 100).toFixed(1)} % of it`);

    // The time line lies one button row above the buttons, across the bar (rows 96 units high,
    // 10 apart).
    const back = places[`${bar}/Back`], pause = places[`${bar}/Pause`], camera = places[`${bar}/Camera`];
    const unit = back[3] / 96;
    const lineY = (Math.min(back[1], pause[1], camera[1]) - (10 + 48) * unit) * cssPerPixel;
    const was = playedSeconds(await textOf(page, `${bar}/Time`));
    await page.tap(css(camera).x, lineY);
    const on = playedSeconds(await settledText(page, `${bar}/Time`, (text) => timeShown(text) && playedSeconds(text) > was));
    expect(on > was, `a tap on the time line's right moved the run from ${was} s to ${on} s`);
    await page.drag({ x: css(camera).x, y: lineY }, { x: css(pause).x, y: lineY });
    const earlier = playedSeconds(await settledText(page, `${bar}/Time`, (text) => timeShown(text) && playedSeconds(text) < on));
    expect(earlier < on, `the time line dragged back moved the run from ${on} s to ${earlier} s`);
    await saveShot(page, shots, 'replay-moved-back.png');

    await tapButton(page, `${bar}/Take Control`);
    await page.until(
      `(() => { const u = Module.page.ui(); return u && !u.ui.some((e) => e.path.startsWith('/Replay Screen')) && u.places['/Canvas/Flight Controls/Pause']; })()`,
      30,
      'the flight handed to the player'
    );
    await saveShot(page, shots, 'replay-taken-over.png');
    expectNoConsoleErrors(page);
  } finally {
    await site.close();
  }
}

const browser = await Browser.start();
let ok = false;
try {
  ok = await runChecks([['a kept run watched and steered by a finger', watchedByFinger]], undefined, browser);
} finally {
  await browser.close();
}
process.exit(ok ? 0 : 1);
