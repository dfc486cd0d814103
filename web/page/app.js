// The calculator page: the desktop window's calculate command, messages and reset on the
// compiled core. The core checks, computes and writes every number; this file only shows its
// answer in the window's order, one modal message at a time, and moves the focus as the window
// does.
//
// Typing comes first: this file itself only wires the boxes and buttons, so the page takes
// input as soon as it is painted. The browser's number-format data (the first use of Intl costs
// tens of milliseconds) and the compiled core load after the first paint; a calculation asked
// for before then waits for them.
import { canonicalTag, numberFormat, regionFromAddress } from "./region.js";

const $ = (id) => document.getElementById(id);

const boxes = {
  tfBehälter: $("tfBehälter"),
  tfNachfüllmenge: $("tfNachfüllmenge"),
  tfSollkonzentration: $("tfSollkonzentration"),
  tfIstkonzentration: $("tfIstkonzentration"),
};
const reading = $("tfAblesewert");
const factor = $("tfFaktor");
const refractometer = $("refraktometer");
const calculateButton = $("Command1");
const clearButton = $("Command2");
const results = $("ergebnis");
const outputs = {
  Konzentration: $("Konzentration"),
  Menge: $("Menge"),
  Wasser: $("Wasser"),
  Konzentrat: $("Konzentrat"),
  Dauer: $("Dauer"),
};
const dialog = $("meldung");

let core = null;
let format = null;
let busy = false;

// ---- Messages ----------------------------------------------------------------------------

// One modal message; resolves when OK (or Esc) has closed it.
function showMessage(text) {
  return new Promise((resolve) => {
    $("meldung-text").textContent = text;
    // Counted, so that a test tool can tell the next message from the one just closed.
    dialog.dataset.shown = `${Number(dialog.dataset.shown ?? 0) + 1}`;
    dialog.addEventListener("close", () => resolve(), { once: true });
    dialog.showModal();
    $("meldung-ok").focus();
  });
}
$("meldung-ok").addEventListener("click", () => dialog.close());

// ---- The boxes in their order --------------------------------------------------------------

// The boxes whose texts are checked, in the window's order: in refractometer mode the reading
// stands where the measured concentration stands.
function inputOrder() {
  return refractometer.checked
    ? [boxes.tfBehälter, boxes.tfNachfüllmenge, boxes.tfSollkonzentration, reading, factor]
    : [boxes.tfBehälter, boxes.tfNachfüllmenge, boxes.tfSollkonzentration, boxes.tfIstkonzentration];
}

function boxFor(field) {
  if (field === "tfIstkonzentration" && refractometer.checked) return reading;
  if (field === "Refraktometerfaktor") return factor;
  return boxes[field] ?? boxes.tfNachfüllmenge;
}

// Enter moves from box to box and from the last to "Berechnen", starting nothing.
for (const box of [...Object.values(boxes), reading, factor]) {
  box.addEventListener("keydown", (event) => {
    if (event.key !== "Enter" || event.isComposing) return;
    event.preventDefault();
    const order = inputOrder();
    const next = order[order.indexOf(box) + 1] ?? calculateButton;
    next.focus();
  });
}

// Keyboards type the ASCII apostrophe where Swiss numbers group with U+2019.
const allBoxes = [...Object.values(boxes), reading, factor];
function swissApostrophes(box) {
  if (format?.group !== "\u2019" || !box.value.includes("'")) return;
  const caret = box.selectionStart;
  box.value = box.value.replaceAll("'", "\u2019");
  box.setSelectionRange(caret, caret);
}
for (const box of allBoxes) box.addEventListener("input", () => swissApostrophes(box));

// ---- Results -------------------------------------------------------------------------------

function setCaption(name, text) {
  outputs[name].textContent = text ?? "";
}

function setOutOfRange(red) {
  for (const name of ["Konzentration", "Konzentrat", "Wasser"])
    outputs[name].classList.toggle("ausserhalb", red);
}

// Colour is never the only sign: the range is also said in words.
function showRange(range) {
  const note = $("bereich");
  if (range === "BelowMinimum") {
    // Only after a calculation, when the format is known ("Löschen" may come before it is).
    const low = `0${format.decimal}5`;
    note.textContent = `Außerhalb des Bereichs: nötig wären unter ${low}\u00a0%. Gemischt wird mit ${low}\u00a0%, die Sollkonzentration wird so nicht erreicht.`;
  } else if (range === "AboveMaximum") {
    note.textContent = `Außerhalb des Bereichs: nötig wären über 15\u00a0%, mehr als der Tavelo 3 anmischt.`;
  }
  note.hidden = range !== "BelowMinimum" && range !== "AboveMaximum";
}

function clearResults() {
  for (const name of Object.keys(outputs)) setCaption(name, "");
  $("Istkonzentration").textContent = "";
  $("druckzeit").textContent = "";
  showRange(null);
  $("plan").hidden = true;
}

// The window's reset: every box and result empty, the focus in the first box. The text colours
// stay, as in the window. The refractometer factor belongs to the fluid, not to one reading,
// and stays too.
function reset() {
  for (const box of Object.values(boxes)) box.value = "";
  reading.value = "";
  clearResults();
  boxes.tfBehälter.focus();
}

// ---- The plan ------------------------------------------------------------------------------

function cell(row, text) {
  const td = document.createElement("td");
  td.textContent = text;
  row.append(td);
}

function showPlan(plan, range, texts) {
  const section = $("plan");
  if (!plan) {
    section.hidden = true;
    return;
  }
  const low = `0${format.decimal}5`;
  const [, refill, target] = texts.map((t) => t.trim());
  const why =
    range === "BelowMinimum"
      ? `dafür müsste unter ${low}\u00a0% gemischt werden`
      : "dafür müsste stärker als 15\u00a0% gemischt werden, mehr als der Tavelo 3 kann";
  $("plan-einleitung").textContent =
    `Mit einer Nachfüllung ist die Sollkonzentration von ${target}\u00a0% nicht zu erreichen: ${why}. ` +
    `So erreichen Sie sie in mehreren Runden: Jede Runde füllt ${refill}\u00a0L nach, sobald der Behälter wieder so viel verloren hat.`;
  $("plan-titel").textContent = "Runden der Nachfüllung";
  const body = $("plan-runden");
  body.replaceChildren();
  plan.Runden.forEach((round, i) => {
    const row = document.createElement("tr");
    const th = document.createElement("th");
    th.scope = "row";
    th.textContent = `${i + 1}`;
    row.append(th);
    cell(row, `${round.Mischkonzentration} %`);
    cell(row, `${round.Konzentratmenge} L`);
    cell(row, `${round.Wassermenge} L`);
    cell(row, `${round.Konzentration} %`);
    body.append(row);
  });
  const n = plan.Runden.length;
  const rounds = n === 1 ? "1 Runde" : `${n} Runden`;
  $("plan-ergebnis").textContent = plan.erreicht
    ? `Nach ${rounds} ist die Sollkonzentration erreicht.`
    : `Auch nach ${rounds} ist die Sollkonzentration nicht erreicht. Schneller geht es mit Ablassen.`;
  const drain = plan.Ablassen;
  $("plan-ablassen").textContent = drain
    ? `Erst ${drain.Liter}\u00a0L aus dem Behälter ablassen, dann ${drain.Nachfuellmenge}\u00a0L mit ${drain.Mischkonzentration}\u00a0% anmischen: ${drain.Konzentratmenge}\u00a0L Konzentrat und ${drain.Wassermenge}\u00a0L Wasser. Dann ist die Sollkonzentration mit einer Nachfüllung erreicht.`
    : "Auch mit Ablassen ist die Sollkonzentration mit einer Nachfüllung nicht zu erreichen.";
  section.hidden = false;
}

// ---- The calculate command -----------------------------------------------------------------

// The range warning of the first step in the window's order: for a low mix the message comes
// first and then the caption and the red; for a high mix the red first, then the message, then
// the caption.
async function mixingStep(answer, range, warning) {
  if (range === "BelowMinimum") {
    await showMessage(warning);
    setCaption("Konzentration", answer.Mischkonzentration);
    setOutOfRange(true);
  } else if (range === "AboveMaximum") {
    setOutOfRange(true);
    await showMessage(warning);
    setCaption("Konzentration", answer.Mischkonzentration);
  } else {
    setCaption("Konzentration", answer.Mischkonzentration);
    setOutOfRange(false);
  }
  results.focus();
}

function currentTexts() {
  return [
    boxes.tfBehälter.value,
    boxes.tfNachfüllmenge.value,
    boxes.tfSollkonzentration.value,
    refractometer.checked ? reading.value : boxes.tfIstkonzentration.value,
  ];
}

async function calculate() {
  if (busy) return;
  busy = true;
  document.documentElement.dataset.busy = "1";
  try {
    // Pressed before the core has loaded: it loads now, if it has not begun, and the texts are
    // the ones in the boxes when it is there.
    try {
      await ready();
    } catch {
      await showMessage("Der Rechenkern konnte nicht geladen werden. Bitte die Seite neu laden.");
      return;
    }
    const texts = currentTexts();
    const options = { plan: true, factor: refractometer.checked ? factor.value : null };
    const answer = core.calculate(texts, format, options);

    if (answer.Eingabefehler) {
      const failed = answer.Eingabefehler;
      const box = boxFor(failed.field);
      await showMessage(failed.message);
      if (failed.failure === "NotANumber") box.value = "";
      box.focus();
      return;
    }
    // The check passed: the focus goes to the results, where the window puts it on its
    // evaluation button.
    $("druckzeit").textContent = `Berechnet am ${new Intl.DateTimeFormat("de-DE", {
      dateStyle: "medium",
      timeStyle: "short",
    }).format(new Date())}`;
    results.focus();

    if (answer.Rechenfehler) {
      const detail = core.failureDetail() ?? {};
      const range = detail.Konzentrationsbereich;
      if (range && range !== "InRange")
        await mixingStep(detail, range, rangeWarnings[range]);
      await showMessage(answer.Rechenfehler);
      clearResults();
      boxFor(detail.Feld).focus();
      return;
    }

    if (answer.Istkonzentration !== undefined)
      $("Istkonzentration").textContent = answer.Istkonzentration;
    const range = answer.Konzentrationsbereich;
    // The range's warning and the overflow's come first; any after them (a refractometer
    // reading beyond the scales) are shown once the results are.
    const ownWarnings = (range !== "InRange" ? 1 : 0) + (answer.Ueberlauf ? 1 : 0);
    const laterWarnings = answer.Warnungen.slice(ownWarnings);
    await mixingStep(answer, range, answer.Warnungen[0]);
    setCaption("Konzentrat", answer.Konzentratmenge);
    setCaption("Wasser", answer.Wassermenge);
    showRange(range);

    if (answer.Ueberlauf) {
      // The window empties itself, shows the warning over the empty window, and empties itself
      // again: the user types all inputs anew.
      reset();
      await showMessage(answer.Warnungen[ownWarnings - 1]);
      reset();
      for (const warning of laterWarnings) await showMessage(warning);
      return;
    }
    setCaption("Menge", answer.Gesamtmenge);
    setCaption("Dauer", answer.Anmischdauer);
    showPlan(answer.Plan, range, texts);
    for (const warning of laterWarnings) await showMessage(warning);
    results.focus();
  } finally {
    busy = false;
    delete document.documentElement.dataset.busy;
  }
}

// The warnings a Rechenfehler does not carry, from a calculation of the same mix that stays in
// range of the float: filled once the core is loaded.
const rangeWarnings = {};

calculateButton.addEventListener("click", () => calculate());
clearButton.addEventListener("click", () => reset());
$("Command7").addEventListener("click", () => window.print());
// The printout always carries a date: the calculation's, or the printing's before any.
window.addEventListener("beforeprint", () => {
  const stamp = $("druckzeit");
  if (stamp.textContent === "")
    stamp.textContent = `Gedruckt am ${new Intl.DateTimeFormat("de-DE", {
      dateStyle: "medium",
      timeStyle: "short",
    }).format(new Date())}`;
});

refractometer.addEventListener("change", () => {
  $("ist-gemessen").hidden = refractometer.checked;
  $("ist-refraktometer").hidden = !refractometer.checked;
  clearResults();
});

// ---- Regional format -----------------------------------------------------------------------

const formatChoice = $("zahlenformat");

// The page's format is known only once Intl has loaded: until then the choice below says
// nothing and a typed apostrophe stays as it is (the calculation waits for both).
function applyFormat(tag) {
  format = numberFormat(tag, navigator.languages);
  const shown = (s) =>
    s === ""
      ? "keines"
      : s === "\u2019"
        ? "’ (Apostroph)"
        : s === "\u00a0" || s === "\u202f"
          ? "Leerzeichen"
          : `„${s}“`;
  $("format-hinweis").textContent =
    `${format.locale}: Dezimaltrennzeichen ${shown(format.decimal)}, Tausendertrennzeichen ${shown(format.group)}`;
  document.documentElement.dataset.region = format.locale;
  // What was typed before the format was known.
  for (const box of allBoxes) swissApostrophes(box);
}

formatChoice.addEventListener("change", () => {
  const tag = canonicalTag(formatChoice.value);
  const address = new URL(location.href);
  if (tag) address.searchParams.set("region", tag);
  else address.searchParams.delete("region");
  history.replaceState(null, "", address);
  applyFormat(tag);
  clearResults();
});

function formatFromAddress() {
  const tag = regionFromAddress(location.search);
  if (tag) {
    if (![...formatChoice.options].some((o) => o.value === tag)) {
      const option = document.createElement("option");
      option.value = tag;
      option.textContent = tag;
      formatChoice.append(option);
    }
    formatChoice.value = tag;
  }
  applyFormat(tag);
}

// ---- Start ---------------------------------------------------------------------------------

function showSettings(s) {
  for (const link of document.querySelectorAll("a[data-link]"))
    link.href = s.website + link.dataset.link;
  $("imp-company").textContent = s.company;
  $("imp-street").textContent = s.street;
  $("imp-town").textContent = s.town;
  $("imp-phone").textContent = `Telefon: ${s.phone}`;
  $("imp-fax").textContent = `Telefax: ${s.fax}`;
  $("imp-mail").textContent = `Mail: ${s.mail}`;
  $("imp-host").textContent = s.host;
  $("copyright").textContent = s.copyright;
  $("version").textContent = s.version;
}

async function start() {
  // The core's WebAssembly compiles off the main thread while Intl loads on it: the compiling
  // begins in loadCore, before the browser's number-format data holds the main thread.
  const { loadCore } = await import("./core.js");
  const loading = loadCore();
  formatFromAddress();
  // Where the browser gave no autofocus (it may skip it, as in a frame of another site).
  if (document.activeElement === document.body) boxes.tfBehälter.focus();
  core = await loading;
  // The two range warnings as the core words them, for the rare failure after the first step.
  const sample = (soll) =>
    core.calculate(["1000", "100", soll, "5"], { decimal: ".", group: "," }, { plan: false });
  rangeWarnings.AboveMaximum = sample("7").Warnungen[0];
  rangeWarnings.BelowMinimum = sample("4").Warnungen[0];
  showSettings(core.settings);
  document.documentElement.dataset.ready = "1";
  performance.mark("kolvaron-interactive");
  // The test tools and the benchmark call the calculation as the page does.
  window.kolvaron = {
    calculateText: (texts, tag, options) =>
      core.calculateText(texts, tag ? numberFormat(canonicalTag(tag)) : format, options),
  };
}

let started = null;
// Once: after the first paint, or at once when a calculation is asked for first.
function ready() {
  started ??= start();
  return started;
}

// A frame's callback runs before its paint, a task queued from it after; a page loaded in a
// hidden tab gets no frames and starts on the timer.
function afterFirstPaint(then) {
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    then();
  };
  requestAnimationFrame(() => setTimeout(once, 0));
  setTimeout(once, 500);
}

// The first box has the focus from the page's autofocus, which the browser gives with the first
// paint, without a layout of its own before it.
performance.mark("kolvaron-typing");
afterFirstPaint(() =>
  ready().catch(() => {
    $("offline-stand").textContent = "Der Rechenkern konnte nicht geladen werden.";
  }),
);

if ("serviceWorker" in navigator) {
  const status = $("offline-stand");
  // A new version took over the offline copy while this page runs the old one: say so, and
  // offer the reload (nothing typed is lost without the user's choosing).
  const hadController = !!navigator.serviceWorker.controller;
  navigator.serviceWorker.addEventListener("controllerchange", () => {
    if (!hadController) return;
    const reload = document.createElement("button");
    reload.type = "button";
    reload.textContent = "Neu laden";
    reload.addEventListener("click", () => location.reload());
    status.replaceChildren("Eine neue Version ist geladen. ", reload);
  });
  navigator.serviceWorker
    .register("sw.js")
    .then(() => navigator.serviceWorker.ready)
    .then(() => {
      if (status.textContent === "Wird geladen …") status.textContent = "Auch ohne Netz verfügbar.";
    })
    .catch(() => {
      status.textContent = "Ohne Netz nicht verfügbar.";
    });
} else {
  $("offline-stand").textContent = "";
}
