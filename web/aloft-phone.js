// The phone around the game: tilt steering from the device's orientation (asking for it where the
// browser must), the page's life cycle (hidden: paused, saved and silent; shown: still paused),
// full screen on the first tap, the screen held in landscape while flying, vibration, and the
// offline copy of the game (sw.js).
'use strict';

(function () {
  // The game's entry points once it runs (src/app/browser_phone.cpp).
  const game = () => (typeof Module !== 'undefined' && Module._aloft_flying ? Module : null);

  // ---- Tilt ----
  const Sensor = { present: 1, absent: 2, refused: 3 }; // as TiltSensor
  function screenAngle() {
    if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
    if (typeof window.orientation === 'number') return (window.orientation + 360) % 360;
    return 0;
  }
  let listening = false;
  let heard = false;
  let said = 0; // what the game was last told about the sensor
  function tell(state) {
    const m = game();
    if (m && said !== state) m._aloft_tilt_sensor(state);
    said = state;
  }
  function onOrientation(event) {
    if (event.beta === null || event.gamma === null) return; // a desktop browser's empty event
    heard = true;
    said = Sensor.present;
    const m = game();
    if (m) m._aloft_tilt(event.beta, event.gamma, screenAngle());
  }
  function listen() {
    if (listening) return;
    listening = true;
    window.addEventListener('deviceorientation', onOrientation);
    // A browser with the event but no sensor behind it never sends one.
    setTimeout(() => heard || tell(Sensor.absent), 2000);
  }

  // iPhones ask the player, and only from a tap: one line says why, and the Allow button is that tap.
  const mustAsk =
    typeof DeviceOrientationEvent !== 'undefined' && typeof DeviceOrientationEvent.requestPermission === 'function';
  let ask = null;
  function askForMotion() {
    if (ask) return;
    ask = document.createElement('div');
    ask.id = 'tilt-ask';
    ask.setAttribute('role', 'dialog');
    ask.innerHTML =
      '<p>Tilt steering turns the aircraft as you tilt the phone. ' +
      'It needs the motion sensors, which the browser asks you to allow.</p>' +
      '<button type="button" id="tilt-allow">Allow motion</button> ' +
      '<button type="button" id="tilt-stick">Use the stick</button>';
    document.body.appendChild(ask);
    const done = (state) => {
      ask.remove();
      if (state === Sensor.present) listen();
      else tell(state);
    };
    document.getElementById('tilt-allow').addEventListener('click', () => {
      DeviceOrientationEvent.requestPermission()
        .then((answer) => done(answer === 'granted' ? Sensor.present : Sensor.refused))
        .catch(() => done(Sensor.refused));
    });
    document.getElementById('tilt-stick').addEventListener('click', () => done(Sensor.refused));
  }
  function startTilt() {
    if (typeof DeviceOrientationEvent === 'undefined') tell(Sensor.absent);
    else if (mustAsk) askForMotion();
    else listen();
  }

  // ---- Full screen and the screen's orientation ----
  const installed = () =>
    window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches ||
    navigator.standalone === true;
  function fullScreenOnFirstTap() {
    window.removeEventListener('pointerup', fullScreenOnFirstTap, true);
    const page = document.documentElement;
    if (installed() || document.fullscreenElement || !page.requestFullscreen) return;
    page.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
  }
  window.addEventListener('pointerup', fullScreenOnFirstTap, true);

  let locked = false;
  function holdLandscape(flying) {
    const orientation = screen.orientation;
    if (!orientation || !orientation.lock || flying === locked) return;
    locked = flying;
    if (flying) orientation.lock('landscape').catch(() => (locked = false)); // not in a plain tab
    else if (orientation.unlock) orientation.unlock();
  }

  // Twice a second: what the game wants of the phone now.
  let tiltStarted = false;
  setInterval(() => {
    const m = game();
    if (!m) return;
    if (!tiltStarted && m._aloft_tilt_wanted()) {
      tiltStarted = true;
      startTilt();
    }
    holdLandscape(m._aloft_flying() !== 0);
  }, 500);

  // ---- Hidden and shown ----
  // Hidden, the page gets no frames, so the game pauses, saves and goes quiet from here at once.
  let hidden = false;
  function onHidden() {
    if (hidden) return;
    hidden = true;
    const m = game();
    if (m) m._aloft_page_hidden();
    if (typeof Module !== 'undefined' && Module.page) {
      Module.page.persist();
      for (const context of Module.page.soundContexts || []) context.suspend().catch(() => {});
    }
  }
  function onShown() {
    if (!hidden) return;
    hidden = false;
    const m = game();
    if (m) m._aloft_page_shown();
    if (typeof Module !== 'undefined' && Module.page)
      for (const context of Module.page.soundContexts || []) context.resume().catch(() => {});
  }
  document.addEventListener('visibilitychange', () =>
    document.visibilityState === 'hidden' ? onHidden() : onShown()
  );
  window.addEventListener('pagehide', onHidden);
  window.addEventListener('pageshow', onShown);

  // ---- Vibration ----
  if (typeof Module !== 'undefined' && Module.page)
    Module.page.vibrate = (ms) => (navigator.vibrate ? navigator.vibrate(ms) : false);

  // ---- The offline copy ----
  // A build installed on the last visit waits; before the game starts it takes over and the page
  // loads again from it, all of a piece.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker
      .register('sw.js')
      .then((registration) => {
        if (registration.waiting && navigator.serviceWorker.controller && !game()) {
          navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
          registration.waiting.postMessage('take-over');
        }
      })
      .catch((error) => console.warn('Aloft: no offline copy of the game', error));
  }
})();
