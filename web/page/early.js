// The page's input from its first paint on, before app.js and the core are there (on a slow
// line they come seconds later): Enter moves from box to box and on to "Berechnen"; a press of
// "Berechnen" is held, with a visible sign, until app.js takes it; "Löschen" and the
// refractometer switch work at once. A small classic script in the page's head, so that it runs
// before the first paint: every listener is on the document and finds the boxes as they come.
(() => {
  const root = document.documentElement;
  // The core's WebAssembly compiles as its bytes arrive (the page's preload), off the main
  // thread, while the browser still lays out the page; boot.js takes the compiled module.
  if (typeof WebAssembly === "object" && WebAssembly.compileStreaming) {
    const compiled = WebAssembly.compileStreaming(fetch("kolvaron.wasm"));
    compiled.catch(() => {});
    window.kolvaronCompiled = compiled;
  }
  const $ = (id) => document.getElementById(id);
  const MEASURED = ["tfBehälter", "tfNachfüllmenge", "tfSollkonzentration", "tfIstkonzentration"];
  const READING = ["tfBehälter", "tfNachfüllmenge", "tfSollkonzentration", "tfAblesewert", "tfFaktor"];
  const refractometer = () => $("refraktometer")?.checked === true;

  // The boxes in the window's order: in refractometer mode the reading and its factor stand
  // where the measured concentration stands.
  const order = () => (refractometer() ? READING : MEASURED);

  // Enter moves on and starts nothing; from the last box it moves to "Berechnen".
  document.addEventListener("keydown", (event) => {
    const box = event.target;
    if (event.key !== "Enter" || event.isComposing || !(box instanceof HTMLInputElement)) return;
    const ids = order();
    const at = ids.indexOf(box.id);
    if (at < 0) return;
    event.preventDefault();
    $(ids[at + 1] ?? "Command1")?.focus();
  });

  // Until app.js says it has wired its own: what the page can do without it, and the press it
  // cannot, held for it.
  const appHere = () => root.dataset.app === "1";
  document.addEventListener("click", (event) => {
    if (appHere()) return;
    const button = event.target instanceof Element ? event.target.closest("button") : null;
    if (button?.id === "Command1") {
      root.dataset.pressed = "1";
      root.dataset.busy = "1";
      root.dataset.waiting = "1";
    } else if (button?.id === "Command2") {
      for (const id of new Set([...MEASURED, ...READING]))
        if (id !== "tfFaktor" && $(id)) $(id).value = "";
      delete root.dataset.pressed;
      delete root.dataset.busy;
      delete root.dataset.waiting;
      $(MEASURED[0])?.focus();
    } else if (button?.id === "Command7") {
      window.print();
    }
  });

  // The browser may bring back the switch's state on a reload: the boxes follow it.
  const showSwitch = () => {
    if (!$("ist-gemessen")) return;
    $("ist-gemessen").hidden = refractometer();
    $("ist-refraktometer").hidden = !refractometer();
  };
  document.addEventListener("change", (event) => {
    if (event.target?.id === "refraktometer") showSwitch();
  });
  document.addEventListener("DOMContentLoaded", showSwitch);
})();
