// The phone's side of the page in headless Chromium: a dense screen's pixels, tilting the phone
// (DevTools' orientation override) steers a real flight, and a page loaded once starts again with the network off, from
// its offline copy, to the main menu and its "No internet connection" notice.
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Landscape with the phone's top to the left (the screen turned 90 degrees counter-clockwise),
// one pixel per CSS pixel so the software-rendered flight stays quick.
const landscape = { width: 844, height: 390, scale: 1 };

async function landscapePhone(page) {
  await page.send('Emulation.setDeviceMetricsOverride', {
    width: landscape.width,
    height: landscape.height,
    deviceScaleFactor: landscape.scale,
    mobile: true,
    screenOrientation: { type: 'landscapePrimary', angle: 90 },
  });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.send('Runtime.enable');
  await page.send('Page.enable');
}

// beta and gamma in degrees, as the phone's orientation sensor gives them.
async function hold(page, beta, gamma) {
  await page.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta, gamma });
}

const aircraft = (page) =>
  page.evaluate('(() => { const s = Module.UTF8ToString(Module._aloft_aircraft()); return s ? JSON.parse(s) : null; })()');

async function until(page, test, seconds, what) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const state = await aircraft(page);
    if (state && test(state)) return state;
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s (last ${JSON.stringify(state)})`);
    await sleep(200);
  }
}

export function phoneChecks({ waitForButton, tapButton, startLevel, ui, expect, quick }) {
  const settings = '/Canvas/Settings Panel/Card/';

  // Held leaning back (gamma -40 with the top to the left), the phone is level; the top pulled
  // towards the player lifts the nose, the right edge dipped banks right, the left edge left.
  async function tiltSteersAFlight(browser, site) {
    const page = await browser.newPage();
    await landscapePhone(page);
    await hold(page, 0, -40);
    await page.go(`${site.url}?${quick}`);
    await waitForButton(page, '/Canvas/Home/Career', 120);
    for (const path of ['/Canvas/Home/Top Buttons/Settings', settings + 'Controls Tab', settings + 'Controls Page/Steering/Switch'])
      await tapButton(page, path);
    // Where the browser asks for motion sensors, the page says why and the player taps Allow.
    const allow = await page.until(
      "(() => { const b = document.getElementById('tilt-allow'); if (!b) return typeof DeviceOrientationEvent.requestPermission === 'function' ? null : 'none'; const r = b.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()",
      10,
      'the line asking for motion sensors'
    );
    if (allow !== 'none') await page.tap(allow[0], allow[1]);
    for (const path of [
      settings + 'Assists Tab',
      settings + 'Assists Page/Throttle Assist/Switch',
      settings + 'Back',
    ])
      await tapButton(page, path);
    await page.until(`!Module.page.ui().places[${JSON.stringify(settings + 'Back')}]`, 30, 'the settings closed');
    for (const path of ['/Canvas/Home/Career', '/Canvas/Hangar/Select']) await tapButton(page, path);
    await startLevel(page, '/Canvas/Career Levels/Grid/Level 1');
    await tapButton(page, '/Canvas/Objective Panel/Close');
    await tapButton(page, '/Canvas/Start Engine');
    const rolling = await until(page, (s) => s.speed > 25, 120, 'the take-off run');
    expect(Math.abs(rolling.rollInput) < 0.01, `held as at the start, no roll: ${rolling.rollInput}`);
    await hold(page, 0, -58); // top towards you: the nose comes up
    await until(page, (s) => s.altitude > 40, 120, 'the climb');
    await hold(page, 18, -52); // right edge down, the nose held up
    const right = await until(page, (s) => s.roll > 8, 60, 'a bank to the right');
    expect(right.rollInput > 0.3, `the right edge down rolls right: ${JSON.stringify(right)}`);
    await hold(page, -18, -52); // left edge down: back the other way
    const left = await until(page, (s) => s.rollInput < -0.3 && s.roll < right.roll - 3, 60, 'a roll to the left');
    expect(left.rollInput < -0.3, `the left edge down rolls left: ${JSON.stringify(left)}`);
    console.log(`  banked to ${right.roll.toFixed(0)} degrees by tilting right, then back to ${left.roll.toFixed(0)} by tilting left`);
  }

  // Loaded once, the game is kept; offline, a reload starts from that copy.
  async function startsOffline(browser, site) {
    const page = await browser.newPage();
    await landscapePhone(page);
    await page.go(`${site.url}?${quick}`);
    await waitForButton(page, '/Canvas/Home/Career', 120);
    await page.until(
      "navigator.serviceWorker.ready.then(() => caches.keys()).then((k) => k.some((n) => n.startsWith('aloft-')) && !!navigator.serviceWorker.controller)",
      60,
      'the offline copy'
    );
    await page.send('Network.enable');
    await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    const started = Date.now();
    await page.go(`${site.url}?${quick}`);
    await page.until(
      `(() => { const u = Module.page && Module._aloft_ui && Module.page.ui(); return u && u.ui.some((e) => e.text === 'No internet connection'); })()`,
      120,
      'the menu with its offline notice'
    );
    const seconds = (Date.now() - started) / 1000;
    const shown = (await ui(page)).ui.map((e) => e.path);
    expect(shown.some((p) => p.startsWith('/Canvas/Home')), 'the main menu is behind the notice');
    await page.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    console.log(`  offline: the main menu and its notice ${seconds.toFixed(1)} s after the reload, from the cache`);
  }

  // A phone's three pixels per CSS pixel all go to the interface (sharp text); the scene's share
  // of them is the render scale, which starts at half on such a screen.
  async function densePhone(browser, site) {
    const page = await browser.newPage();
    await page.phone(844, 390, 3);
    await page.go(`${site.url}?ads=nofill`);
    await waitForButton(page, '/Canvas/Home/Career', 120);
    const [width, height, cssWidth] = await page.evaluate('[Module.canvas.width, Module.canvas.height, Module.canvas.clientWidth]');
    expect(width === 3 * cssWidth && height === 3 * 390, `the canvas has ${width}x${height} pixels for ${cssWidth} CSS pixels across`);
    for (const path of ['/Canvas/Home/Top Buttons/Settings', settings + 'Display Tab']) await tapButton(page, path);
    const scale = settings + 'Display Page/Render Scale/Value';
    const shown = await page.until(`(() => { const e = Module.page.ui().ui.find((e) => e.path === ${JSON.stringify(scale)}); return e && e.text; })()`, 30, 'the render scale');
    expect(shown === '50%', `the render scale starts at ${shown}`);
  }

  return [
    ['landscape at 3 pixels per CSS pixel: all of them for the interface, half for the scene', densePhone],
    ['landscape: tilting the phone steers a flight the right way', tiltSteersAFlight],
    ['offline: a reload starts from the offline copy to the menu and its notice', startsOffline],
  ];
}
