// The offline copy of the game. Each build's files are kept together in a cache named after the
// build (the build writes VERSION, a hash of every file, and FILES below), and every request is
// answered from that one cache, so a page never mixes two builds. A new build installs beside the
// one in use and takes over on the next visit (the page asks it to, before the game starts); the
// old cache goes once the new one is in charge.
'use strict';

const VERSION = '@VERSION@';
const FILES = [@FILES@];
const CACHE = 'aloft-' + VERSION;

self.addEventListener('install', (event) => {
  // Straight from the network: a copy in the browser's HTTP cache may be the last build's.
  event.waitUntil(
    caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((n) => n.startsWith('aloft-') && n !== CACHE).map((n) => caches.delete(n)))
      )
      .then(() => self.clients.claim())
  );
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// The page's options are its query string: any query is the same index.html.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const navigation = request.mode === 'navigate';
  event.respondWith(
    caches.open(CACHE).then(async (cache) => {
      const kept =
        (await cache.match(request, { ignoreSearch: navigation })) ||
        (navigation ? await cache.match('index.html') : undefined);
      return kept || fetch(request);
    })
  );
});
