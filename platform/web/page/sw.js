// The page's service worker: it keeps the page's own files, as this build
// made them, so that the game starts with no network. The build writes the
// list and the version (cmake/WebWorker.cmake); a new build is a new worker,
// which fetches its files anew and drops the old build's.
//
// Only the page's own files, from its own origin, are kept or answered:
// every other request goes to the network as if there were no worker.
"use strict";

const CACHE = "kelvo-@KELVO_VERSION@";
const FILES = [@KELVO_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("kelvo-") && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
