// The calculator page: the desktop window's calculate command, messages and reset on the
// compiled core. The core checks, computes and writes every number; this file only shows its
// answer in the window's order, one modal message at a time, and moves the focus as the window
// does.
//
// Typing comes first: early.js takes the input from the first paint on, this file wires the
// boxes and buttons, and the compiled core, which also knows each region's separators, loads
// as this file starts; a calculation asked for before it is there waits for it.
import { loading } from "./boot.js";
import { text, textLanguage } from "./catalogue.js";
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

// Enter moves from box to box in early.js, which takes input from the first paint on.

// Keyboards type the ASCII apostrophe where Swiss numbers group with U+2019.
const allBoxes = [...Object.values(boxes), reading, factor];
function swissApostrophes(box) {
  if (format?.group !== "\u2019" || !box.value.includes("'")) return;
  const caret = box.selectionStart;
  box.value = box.value.replaceAll("'", "\u2019");
  box.setSelectionRange(caret, caret);
}
for (const box of allBoxes) box.addEventListener("input", () => swissApostrophes(box));

// The page's boxes take a number of up to 12 characters. Nothing typed or pasted is cut to a
// number: a longer text stays as it is, marked at once, and "Berechnen" says so instead of
// computing another text than the one shown. (The boxes' own bound of 64 only keeps pastes
// of whole documents out; what it cuts is still too long.)
const MAX_CHARACTERS = 12;
const characters = (box) => [...box.value].length;
function markLength(box) {
  if (characters(box) > MAX_CHARACTERS) box.setAttribute("aria-invalid", "true");
  else box.removeAttribute("aria-invalid");
}
for (const box of allBoxes) box.addEventListener("input", () => markLength(box));

function tooLong(box) {
  return text("Page.TooLong", {
    Feld: box.labels[0].textContent.trim(),
    Zeichen: `${MAX_CHARACTERS}`,
    Anzahl: `${characters(box)}`,
  });
}

// The core's message for an input failure, for the box the user sees: in refractometer mode the
// reading stands where the measured concentration stands, under its own caption.
function inputMessage(failed) {
  if (failed.field === "tfIstkonzentration" && refractometer.checked)
    if (failed.failure === "Empty" || failed.failure === "NotANumber")
      return text(`Page.Reading.${failed.failure}`);
  return failed.message;
}

// What the page shows beside the window's results and which an input error makes stale.
function clearPageExtras() {
  $("plan").hidden = true;
  $("druckzeit").textContent = "";
}

// ---- Results -------------------------------------------------------------------------------

function setCaption(name, text) {
  outputs[name].textContent = text ?? "";
}

function setOutOfRange(red) {
  for (const name of ["Konzentration", "Konzentrat", "Wasser"])
    outputs[name].classList.toggle("ausserhalb", red);
}

// Colour is never the only sign: the range is also said in words, with the range's ends as the
// core writes them (limits: {low, high}; only after a calculation).
function showRange(range, limits) {
  const note = $("bereich");
  if (range === "BelowMinimum") {
    note.textContent = text("Page.Range.Below", { Grenze: limits.low });
  } else if (range === "AboveMaximum") {
    note.textContent = text("Page.Range.Above", { Grenze: limits.high });
  }
  note.hidden = range !== "BelowMinimum" && range !== "AboveMaximum";
}

function clearResults() {
  for (const name of Object.keys(outputs)) setCaption(name, "");
  $("Istkonzentration").textContent = "";
  $("druckzeit").textContent = "";
  showRange(null);
  $("plan").hidden = true;
  $("pflegebuch-uebernehmen").hidden = true;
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

// The plan's lines as the core writes them, in its order: the rounds as a list, every other line
// a paragraph.
// The core writes the plan's sentences as the CLI prints them; on a narrow screen a figure must
// not be wrapped away from its unit ("1" / "% anmischen"), so the page binds the two.
const keepUnit = (text) => text.replace(/(\d) (?=%|L\b|min\b|°Brix)/g, "$1\u00a0");

function showPlan(lines) {
  const section = $("plan");
  if (!lines.length) {
    section.hidden = true;
    return;
  }
  const container = $("plan-zeilen");
  container.replaceChildren();
  let list = null;
  for (const line of lines) {
    if (line.kind === "Anmischvorgang") {
      if (!list) {
        list = document.createElement("ul");
        list.className = "plan-runden";
        container.append(list);
      }
      const item = document.createElement("li");
      item.textContent = keepUnit(line.text);
      list.append(item);
    } else {
      list = null;
      const paragraph = document.createElement("p");
      paragraph.className = `plan-${line.kind.toLowerCase()}`;
      paragraph.textContent = keepUnit(line.text);
      container.append(paragraph);
    }
  }
  section.hidden = false;
}

// On a phone the plan lies below the fold: the range note, which the eye reads after the press,
// leads there.
function pointToPlan() {
  const note = $("bereich");
  note.querySelector("a")?.remove();
  if (note.hidden || $("plan").hidden) return;
  const link = document.createElement("a");
  link.href = "#plan";
  link.textContent = text("Page.ToPlan");
  note.append(" ", link);
}
$("bereich").addEventListener("click", (event) => {
  if (!(event.target instanceof HTMLAnchorElement)) return;
  event.preventDefault();
  $("plan").scrollIntoView({ block: "start" });
  $("plan").focus({ preventScroll: true });
});

// The results as a whole in view after the press, where the focus alone would show only their
// top on a phone.
function showResultsWhole() {
  const box = results.getBoundingClientRect();
  if (box.bottom > window.innerHeight || box.top < 0) results.scrollIntoView({ block: "start" });
}

// ---- The calculate command -----------------------------------------------------------------

// The first step in the window's order, with the shown mixing concentration (its text), its
// range class and the range warning: for a low mix the message comes first and then the caption
// and the red; for a high mix the red first, then the message, then the caption.
async function mixingStep(mixing, range, warning) {
  if (range === "BelowMinimum") {
    await showMessage(warning);
    setCaption("Konzentration", mixing);
    setOutOfRange(true);
  } else if (range === "AboveMaximum") {
    setOutOfRange(true);
    await showMessage(warning);
    setCaption("Konzentration", mixing);
  } else {
    setCaption("Konzentration", mixing);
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
      if (!core) document.documentElement.dataset.waiting = "1";
      await ready();
      delete document.documentElement.dataset.waiting;
    } catch {
      await showMessage(text("Page.Core.Failed"));
      return;
    }
    const texts = currentTexts();
    const options = {
      plan: true,
      factor: refractometer.checked ? factor.value : null,
      language: textLanguage(),
    };
    // One call: the answer and everything the page shows beside it.
    const reply = core.calculate(texts, format, options);
    const answer = reply.answer;

    // A text too long for a number, unless a box before it fails the check first.
    const order = inputOrder();
    const long = order.find((box) => characters(box) > MAX_CHARACTERS);
    const failed = answer.Eingabefehler;
    if (long && (!failed || order.indexOf(boxFor(failed.field)) > order.indexOf(long))) {
      clearPageExtras();
      await showMessage(tooLong(long));
      long.focus();
      return;
    }
    if (failed) {
      const box = boxFor(failed.field);
      clearPageExtras();
      await showMessage(inputMessage(failed));
      if (failed.failure === "NotANumber") box.value = "";
      box.focus();
      return;
    }
    // The check passed: the focus goes to the results, where the window puts it on its
    // evaluation button.
    $("druckzeit").textContent = text("Page.CalculatedAt", {
      Zeitpunkt: new Intl.DateTimeFormat("de-DE", {
        dateStyle: "medium",
        timeStyle: "short",
      }).format(new Date()),
    });
    results.focus();

    if (answer.Rechenfehler) {
      // The first step may have run and warned before a later one failed.
      const range = reply.range;
      if (range && range !== "InRange") await mixingStep(reply.mixing, range, reply.warnings[0].text);
      await showMessage(answer.Rechenfehler);
      clearResults();
      boxFor(reply.failure?.field).focus();
      return;
    }

    if (answer.Istkonzentration !== undefined)
      $("Istkonzentration").textContent = answer.Istkonzentration;
    const range = answer.Konzentrationsbereich;
    // The range's warning and the overflow's come in their steps; any others (a refractometer
    // reading beyond the scales) are shown once the results are.
    const stepWarnings = ["LowConcentration", "HighConcentration", "Overflow"];
    const laterWarnings = reply.warnings.filter((w) => !stepWarnings.includes(w.code));
    await mixingStep(answer.Mischkonzentration, range, reply.warnings[0]?.text);
    setCaption("Konzentrat", answer.Konzentratmenge);
    setCaption("Wasser", answer.Wassermenge);
    showRange(range, reply.limits);

    if (answer.Ueberlauf) {
      // The window empties itself, shows the warning over the empty window, and empties itself
      // again: the user types all inputs anew.
      reset();
      await showMessage(reply.warnings.find((w) => w.code === "Overflow").text);
      reset();
      for (const warning of laterWarnings) await showMessage(warning.text);
      return;
    }
    setCaption("Menge", answer.Gesamtmenge);
    setCaption("Dauer", answer.Anmischdauer);
    showPlan(reply.planLines);
    $("pflegebuch-uebernehmen").hidden = false;
    pointToPlan();
    for (const warning of laterWarnings) await showMessage(warning.text);
    results.focus();
    showResultsWhole();
  } finally {
    busy = false;
    delete document.documentElement.dataset.busy;
    delete document.documentElement.dataset.waiting;
  }
}

calculateButton.addEventListener("click", () => calculate());
clearButton.addEventListener("click", () => reset());
$("Command7").addEventListener("click", () => window.print());
// The printout always carries a date: the calculation's, or the printing's before any.
window.addEventListener("beforeprint", () => {
  const stamp = $("druckzeit");
  if (stamp.textContent === "")
    stamp.textContent = text("Page.PrintedAt", {
      Zeitpunkt: new Intl.DateTimeFormat("de-DE", {
        dateStyle: "medium",
        timeStyle: "short",
      }).format(new Date()),
    });
});

// early.js shows the switch's boxes.
refractometer.addEventListener("change", () => clearResults());
// Results already shown keep their numbers but not their words: another language clears them,
// as the switch does, and the next calculation shows them in it.
document.addEventListener("kolvaron:language", () => {
  clearResults();
  // The lines the page wrote itself, again in the new language.
  if (core) formatFromAddress();
  const status = $("offline-stand");
  const offline = document.documentElement.dataset.offline;
  if (document.documentElement.dataset.core === "failed")
    status.textContent = text("Page.Core.FailedShort");
  else if (offline === "ready") status.textContent = text("Page.Offline.Ready");
  else if (offline === "failed") status.textContent = text("Page.Offline.Unavailable");
});

// ---- Regional format -----------------------------------------------------------------------

const formatChoice = $("zahlenformat");

// The page's own texts about the format, by id.
// Looked up at each use, so that a language change redraws the note in the new language.
const formatTexts = {
  none: () => text("Page.Format.None"),
  apostrophe: () => text("Page.Format.Apostrophe"),
  space: () => text("Page.Format.Space"),
  quoted: (s) => text("Page.Format.Quoted", { Zeichen: s }),
  separators: (locale, decimal, group) =>
    text("Page.Format.Separators", { Region: locale, Dezimal: decimal, Gruppe: group }),
  unknownRegion: (region) => text("Page.Format.UnknownRegion", { Region: region }),
};

// The format for a region (or the browser's languages), from the core's table.
function formatFor(tag) {
  return numberFormat(core.regionFormat, tag, navigator.languages);
}

// The page's format is known only once the core has loaded: until then the choice below says
// nothing and a typed apostrophe stays as it is (the calculation waits for the core).
// unknownText: the region the address asked for, where the table does not know it.
function applyFormat(tag, unknownText = null) {
  if (!core) return;
  format = formatFor(tag);
  const shown = (s) =>
    s === ""
      ? formatTexts.none()
      : s === "\u2019"
        ? formatTexts.apostrophe()
        : s === "\u00a0" || s === "\u202f"
          ? formatTexts.space()
          : formatTexts.quoted(s);
  const unknown = unknownText ?? format.unknown;
  $("format-hinweis").textContent =
    (unknown ? formatTexts.unknownRegion(unknown) : "") +
    formatTexts.separators(format.locale, shown(format.decimal), shown(format.group));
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

// The region the address names; one the table does not know (or no tag at all) leaves the
// choice at the browser's setting and is named beside it.
function formatFromAddress() {
  const asked = new URLSearchParams(location.search).get("region");
  const tag = regionFromAddress(location.search);
  if (tag && core.regionFormat(tag)) {
    if (![...formatChoice.options].some((o) => o.value === tag)) {
      const option = document.createElement("option");
      option.value = tag;
      option.textContent = tag;
      formatChoice.append(option);
    }
    formatChoice.value = tag;
    applyFormat(tag);
  } else {
    formatChoice.value = "";
    applyFormat(null, asked ? asked.slice(0, 64) : null);
  }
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
  // boot.js began loading the core before this file ran.
  // Where the browser gave no autofocus (it may skip it, as in a frame of another site).
  if (document.activeElement === document.body) boxes.tfBehälter.focus();
  core = await loading;
  // The separators come from the core's region table.
  formatFromAddress();
  showSettings(core.settings);
  document.documentElement.dataset.ready = "1";
  performance.mark("kolvaron-interactive");
  // The test tools and the benchmark call the calculation as the page does.
  window.kolvaron = {
    calculateText: (texts, tag, options) =>
      core.calculateText(texts, tag ? formatFor(canonicalTag(tag)) : format, options),
    format: (tag) => formatFor(canonicalTag(tag)),
  };
}

let started = null;
// Once, as this file starts.
function ready() {
  started ??= start();
  return started;
}

// ---- The care record: its own module, loaded when it is first opened ------------------------

// It reads and writes numbers in the page's format, which is known once the core is there.
const record = (what) =>
  ready()
    .catch(() => {})
    .then(() => import("./pflegebuch.js"))
    .then((m) => m.open(what, format));
$("pflegebuch-oeffnen").addEventListener("click", () => record());
$("pflegebuch-uebernehmen").addEventListener("click", () => record("nachfuellung"));
if (location.hash.startsWith("#pflegebuch")) record();

// The first box has the focus from the page's autofocus, and early.js has taken the input since
// the first paint. The core starts loading at once: its WebAssembly compiles off the main thread,
// so nothing the user does waits for it, and it is there the sooner.
performance.mark("kolvaron-typing");
ready().catch(() => {
  document.documentElement.dataset.core = "failed";
  $("offline-stand").textContent = text("Page.Core.FailedShort");
});

// The version the server has now, asked past every cache (null offline or from an older
// server): a server that judges sw.js by its date and size may call a new one unchanged.
async function serverVersion() {
  try {
    const response = await fetch("version.txt", { cache: "no-store" });
    const text = response.ok ? (await response.text()).trim() : "";
    return /^kolvaron-[\w.+-]{1,80}$/.test(text) ? text : null;
  } catch {
    return null;
  }
}

// The worker's address names the version, so that a new version is a new address to the
// browser, which then always loads it afresh. The same address on every visit of one version:
// another would make the browser check the worker again.
async function keepOffline(status) {
  const version = await serverVersion();
  const registration = version
    ? await navigator.serviceWorker.register(`sw.js?v=${encodeURIComponent(version)}`)
    : await navigator.serviceWorker.getRegistration();
  if (!registration) throw new Error("offline, never installed");
  // A worker that does not install (a file that is not this version's) leaves the page as it is;
  // the next visit tries again.
  const installing = registration.installing;
  installing?.addEventListener("statechange", () => {
    if (installing.state === "redundant" && !registration.active) notOffline(status);
  });
  await navigator.serviceWorker.ready;
  document.documentElement.dataset.offline = "ready";
  if (status.textContent === text("Page.Offline.Loading"))
    status.textContent = text("Page.Offline.Ready");
}

function notOffline(status) {
  document.documentElement.dataset.offline = "failed";
  if (status.textContent === text("Page.Offline.Loading"))
    status.textContent = text("Page.Offline.Unavailable");
}

// From here on this file answers the buttons; a press early.js held before is answered now.
document.documentElement.dataset.app = "1";
if (document.documentElement.dataset.pressed) {
  delete document.documentElement.dataset.pressed;
  calculate();
}

if ("serviceWorker" in navigator) {
  const status = $("offline-stand");
  // A new version took over the offline copy while this page runs the old one: say so, and
  // offer the reload (nothing typed is lost without the user's choosing).
  const hadController = !!navigator.serviceWorker.controller;
  // The notice stays in view wherever the page is scrolled, above everything but a message.
  navigator.serviceWorker.addEventListener("controllerchange", () => {
    if (!hadController) return;
    status.textContent = text("Page.NewVersion");
    $("neue-version").hidden = false;
  });
  $("neu-laden").addEventListener("click", () => location.reload());
  // After the page's own files: on a first visit the worker then finds them in the HTTP cache.
  const offline = () =>
    keepOffline(status).catch(() => notOffline(status));
  if (document.readyState === "complete") offline();
  else window.addEventListener("load", offline, { once: true });
} else {
  $("offline-stand").textContent = "";
}
