// The page around the game: hands it the query string as its command line, keeps its saved
// progress in the browser's storage, answers its requests (links, sharing, the network state),
// sends its output to the console and says on the page what stops it.
'use strict';

var Module = (function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const message = document.getElementById('message');
  const messageText = document.getElementById('message-text');
  const retry = document.getElementById('message-retry');
  const stderrLines = []; // lines that are not log lines: what a refused start says
  let started = false;

  function show(text, offerRetry) {
    loading.hidden = true;
    messageText.textContent = text;
    retry.hidden = !offerRetry;
    message.hidden = false;
  }
  retry.addEventListener('click', () => location.reload());

  // "?start-scene=1st%20Mode&set=a=1&set=b=2&autopilot" is
  // --start-scene "1st Mode" --set a=1 --set b=2 --autopilot: each key in its place, once per time
  // it is given, with its value when it has one.
  function argumentsFrom(query) {
    const args = [];
    for (const part of query.replace(/^\?/, '').split('&')) {
      if (!part) continue;
      const decode = (text) => {
        try {
          return decodeURIComponent(text.replace(/\+/g, ' '));
        } catch (e) {
          return text; // a malformed escape reaches the program as written, which refuses it
        }
      };
      const eq = part.indexOf('=');
      args.push('--' + decode(eq < 0 ? part : part.slice(0, eq)));
      if (eq >= 0) args.push(decode(part.slice(eq + 1)));
    }
    return args;
  }

  // The log's lines carry their level ("2026-12-31T20:00:00.000Z info    ..."): each goes to the
  // console at that level, so only real errors show as errors.
  const logLine = /^\d{4}-\d\d-\d\dT[\d:.]+Z (\w+)\s/;
  function printErr(text) {
    const level = (logLine.exec(text) || [])[1];
    if (level === 'debug' || level === 'trace') console.debug(text);
    else if (level === 'info') console.info(text);
    else if (level === 'warning' || level === 'warn') console.warn(text);
    else if (level) console.error(text);
    else {
      stderrLines.push(text);
      console.error(text);
    }
  }

  // Browsers start sound only after a gesture: every audio context the game makes resumes on the
  // first touch, click or key.
  const audioContexts = [];
  const BrowserAudioContext = window.AudioContext || window.webkitAudioContext;
  if (BrowserAudioContext) {
    window.AudioContext = class extends BrowserAudioContext {
      constructor(...args) {
        super(...args);
        audioContexts.push(this);
      }
    };
  }
  function resumeSound() {
    for (const context of audioContexts) if (context.state !== 'running') context.resume();
  }
  for (const gesture of ['pointerdown', 'touchend', 'keydown'])
    window.addEventListener(gesture, resumeSound, { capture: true, passive: true });

  // Saved progress and settings live in the browser's storage (IndexedDB); the folders are read
  // from it before the game starts and written back at the store's flush points and whenever the
  // page is hidden or left.
  const savedFolders = ['/aloft/data', '/aloft/config'];
  let storageKept = false;
  let syncing = null;
  let syncAgain = false;
  function persist() {
    if (!storageKept) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = new Promise((resolve) => {
      Module.FS.syncfs(false, (error) => {
        if (error) console.warn('Aloft: the progress could not be written to the browser storage', error);
        syncing = null;
        resolve();
        if (syncAgain) {
          syncAgain = false;
          persist();
        }
      });
    });
  }
  function openStorage(module) {
    const FS = module.FS;
    module.ENV.XDG_DATA_HOME = '/aloft/data';
    module.ENV.XDG_CONFIG_HOME = '/aloft/config';
    module.ENV.XDG_STATE_HOME = '/aloft/state';
    for (const folder of savedFolders) {
      FS.mkdirTree(folder);
      FS.mount(module.IDBFS, {}, folder);
    }
    if (!window.indexedDB) {
      console.warn('Aloft: this browser has no storage for the page; progress is not kept');
      return;
    }
    module.addRunDependency('storage');
    FS.syncfs(true, (error) => {
      if (error) console.warn('Aloft: the browser refused its storage; progress is not kept', error);
      else storageKept = true;
      module.removeRunDependency('storage');
    });
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', persist);

  let online = navigator.onLine;
  window.addEventListener('online', () => (online = true));
  window.addEventListener('offline', () => (online = false));

  function copy(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(() => copyBySelection(text));
    } else {
      copyBySelection(text);
    }
  }
  function copyBySelection(text) {
    const area = document.createElement('textarea');
    area.value = text;
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.appendChild(area);
    area.select();
    try {
      document.execCommand('copy');
    } catch (e) {
      // nothing more to try; the game still says it copied, as the text is on its own clipboard
    }
    area.remove();
  }

  // What the game asks of the page (src/app/browser_page.cpp).
  const page = {
    exitStatus: null,
    online: () => online,
    // A phone or a tablet: touch, and nothing that points finely (mouse, trackpad, pen).
    touchOnly: () => navigator.maxTouchPoints > 0 && !matchMedia('(any-pointer: fine)').matches,
    open: (address) => window.open(address, '_blank', 'noopener,noreferrer'),
    share(subject, text) {
      if (!navigator.share) return false;
      navigator.share({ title: subject, text }).catch(() => {});
      return true;
    },
    copy,
    soundContexts: audioContexts, // web/aloft-phone.js silences them while the page is hidden
    storageKept: () => storageKept,
    persist,
    // Resolves once everything asked to be written to the browser storage is written.
    async idle() {
      while (syncing) await syncing;
    },
    exited(status) {
      if (page.exitStatus !== null) return;
      page.exitStatus = status;
      console.info('Aloft: the run ended with status ' + status);
      if (status !== 0) show(stderrLines.join('\n') || 'Aloft stopped (status ' + status + ').');
    },
    // Each of the game's audio contexts: "running" once a gesture let it start.
    sound: () => audioContexts.map((context) => context.state),
    ui() {
      const line = Module.UTF8ToString(Module._aloft_ui());
      return line ? JSON.parse(line) : null;
    },
  };

  const failedDownload =
    "The game's files did not download. Check the connection, then try again.";
  window.addEventListener(
    'error',
    (event) => {
      if (!started) show(failedDownload, true);
      else if (event.error) console.error(event.error);
    },
    true
  );

  const probe = document.createElement('canvas');
  const hasWebGl2 = !!(window.WebGL2RenderingContext && probe.getContext('webgl2'));
  if (!hasWebGl2)
    show(
      'This browser cannot show Aloft: it has no WebGL2, which the game draws with. Current ' +
        'browsers on phones and computers have it; it may be turned off in this one.'
    );

  return {
    canvas,
    page,
    arguments: argumentsFrom(location.search),
    noInitialRun: !hasWebGl2,
    print: (text) => console.log(text),
    printErr,
    preRun: [openStorage],
    setStatus(text) {
      if (text && !started) loading.textContent = text;
    },
    onRuntimeInitialized() {
      started = true;
      loading.hidden = true;
    },
    onExit: (status) => page.exited(status),
    onAbort(what) {
      if (!started) show(failedDownload, true);
      else show('Aloft stopped: ' + what, true);
    },
  };
})();
