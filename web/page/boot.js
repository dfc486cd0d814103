// Starts loading the compiled core as soon as this file and the core's files are there, while
// the browser still parses and lays out the page: an async module, which runs when it has
// arrived, where app.js waits for the whole document. The core's WebAssembly compiles off the
// main thread. app.js imports the one load this starts.
import { loadCore } from "./core.js";

// After a failed load: the core's files asked for again past the HTTP cache, which may hold a
// damaged copy that the server's dates would keep confirming; then the core once more.
function refetchCore() {
  const files = ["kolvaron.wasm", "kolvaron.js", "core.js"];
  return Promise.allSettled(files.map((f) => fetch(f, { cache: "reload" })));
}

export const loading = loadCore(window.kolvaronCompiled ?? null).catch(() => refetchCore().then(() => loadCore()));
// Handled where it is awaited; not an unhandled rejection before app.js is there.
loading.catch(() => {});
