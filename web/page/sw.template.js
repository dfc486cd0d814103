// Keeps every file of this version of the page, so that it opens and calculates with the
// network gone. The cache's name changes with any file's content (it is written when the site
// is put together): a new version installs its own cache and removes the old one.
//
// Only this version's own bytes are kept: each file's SHA-256 is listed below, and a file that
// does not match (a damaged or half-sent answer, an older copy from the HTTP cache when the
// server's dates did not change) is asked for once more past every cache; if it still does not
// match, nothing is stored and the next visit tries again. The first ask may come from the HTTP
// cache, which on a first visit holds what the page has just loaded: nothing comes twice.
const CACHE = "@CACHE@";
const FILES = [
@FILES@
];

const hex = (buffer) =>
  [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");

async function checked(name, hash) {
  for (const mode of ["default", "reload"]) {
    let response;
    try {
      response = await fetch(new Request(name, { cache: mode }));
    } catch {
      continue;
    }
    if (!response.ok || response.type !== "basic") continue;
    const body = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest("SHA-256", body)) === hash)
      return new Response(body, { status: 200, headers: response.headers });
  }
  throw new Error(`${name}: nicht die Datei dieser Version`);
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      // All files first, then the cache: a failed file leaves no half-filled cache behind.
      const responses = await Promise.all(FILES.map(([name, hash]) => checked(name, hash)));
      await caches.delete(CACHE);
      const cache = await caches.open(CACHE);
      await Promise.all(FILES.map(([name], i) => cache.put(name, responses[i])));
      await self.skipWaiting();
    })(),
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
// ?region=…, which the cached page serves as well. version.txt is the server's answer to "which
// version is there now" and always comes from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  if (url.pathname.endsWith("/version.txt")) return;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) =>
        cache.match(request, { ignoreSearch: request.mode === "navigate" }).then((hit) => hit ?? fetch(request)),
      ),
  );
});
