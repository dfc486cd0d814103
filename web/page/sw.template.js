// Keeps every file of this version of the page, so that it opens and calculates with the
// network gone. The cache's name changes with any file's content (it is written when the site
// is put together): a new version installs its own cache and removes the old one.
const CACHE = "@CACHE@";
const FILES = [
@FILES@
];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) =>
        Promise.all(keys.filter((k) => k.startsWith("kolvaron-") && k !== CACHE).map((k) => caches.delete(k))),
      )
      .then(() => self.clients.claim()),
  );
});

// From the cache first: the files of one version never change. The page's address may carry
// ?region=…, which the cached page serves as well.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) =>
        cache.match(request, { ignoreSearch: request.mode === "navigate" }).then((hit) => hit ?? fetch(request)),
      ),
  );
});
