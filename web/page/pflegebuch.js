// The care record: a second view of the page, loaded only when it is first opened, so that the
// calculator starts as fast without it. Machines and their checks live in the browser's database
// (pflegebuch-store.js); the findings, the backup file and the merge come from the record's core
// in WebAssembly (pflegebuch-kern.js), the code kolvaron-cli uses. This file shows, asks and
// stores: it decides no limit itself.
//
// Everything a user typed reaches the page as text nodes only, never as markup.
import { openStore, plainCheck, StoreError } from "./pflegebuch-store.js";
import { loadKern } from "./pflegebuch-kern.js";
import { t } from "./pflegebuch-texte.js";
import { chart } from "./pflegebuch-verlauf.js";
import { csvOfChecks } from "./pflegebuch-csv.js";

const $ = (id) => document.getElementById(id);
const KINDS = ["Sichtpruefung", "Konzentration", "pH", "Nitrit"];
const DEFAULTS = { Toleranz: 0.5, Refraktometerfaktor: 1, pHMin: 8.0, pHMax: 9.3 };
const INTERVALS = { Sichtpruefung: 1, Konzentration: 7, pH: 7, Nitrit: 7 };

let store = null;
let storeFailure = null;
let kern = null;
let kernFailure = null;
let format = null;
let root = null;
let content = null;
let statusLine = null;
let route = null;

// ---- Small helpers -------------------------------------------------------------------------

// An element with attributes and children; strings become text nodes, never markup.
function el(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value === null || value === undefined || value === false) continue;
    if (name.startsWith("on")) node.addEventListener(name.slice(2), value);
    else if (name === "text") node.textContent = value;
    else node.setAttribute(name, value === true ? "" : value);
  }
  for (const child of children.flat(Infinity)) {
    if (child === null || child === undefined || child === false) continue;
    node.append(typeof child === "string" ? document.createTextNode(child) : child);
  }
  return node;
}

const button = (label, onclick, attributes = {}) =>
  el("button", { type: "button", onclick, ...attributes }, label);

// A number as the region writes it (JSON numbers in, text out); empty for none.
export function shown(value) {
  if (value === null || value === undefined || value === "") return "";
  return String(value).replace(".", format.decimal);
}

// The text of a field as a number in the region's format: digits with at most one decimal
// separator, an optional sign, grouping separators only between groups of three.
function readNumber(text) {
  const s = text.trim().replaceAll("\u00a0", " ");
  if (s === "") return null;
  const d = format.decimal.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  const g = format.group ? format.group.replace(/[.*+?^${}()|[\]\\]/g, "\\$&") : null;
  const whole = g ? `(?:\\d{1,3}(?:${g}\\d{3})+|\\d+)` : "\\d+";
  const match = new RegExp(`^([+-]?)(${whole})(?:${d}(\\d+))?$`).exec(s);
  if (!match) return Number.NaN;
  const digits = match[2].split(format.group || "\u0000").join("");
  return Number(`${match[1]}${digits}.${match[3] ?? "0"}`);
}

function pad(n, width = 2) {
  return String(n).padStart(width, "0");
}

// Local date and time with its UTC offset, as the exchange format writes a time; with
// milliseconds where the moment is the save's own, so that two saves in one second keep their
// order.
export function localTime(date, precise = false) {
  const offset = -date.getTimezoneOffset();
  const sign = offset < 0 ? "-" : "+";
  const abs = Math.abs(offset);
  return (
    `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}` +
    `T${pad(date.getHours())}:${pad(date.getMinutes())}:${pad(date.getSeconds())}` +
    (precise ? `.${pad(date.getMilliseconds(), 3)}` : "") +
    `${sign}${pad(Math.floor(abs / 60))}:${pad(abs % 60)}`
  );
}

const today = () => localTime(new Date()).slice(0, 10);

// "04.01.2027 08:30" from the check's own written time (its own offset, as the findings read it).
function shownTime(zeitpunkt) {
  const m = /^(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d)/.exec(zeitpunkt ?? "");
  return m ? `${m[3]}.${m[2]}.${m[1]} ${m[4]}:${m[5]}` : (zeitpunkt ?? "");
}
const shownDate = (zeitpunkt) => shownTime(zeitpunkt).slice(0, 10);

function newId() {
  if (crypto.randomUUID) return crypto.randomUUID();
  const b = crypto.getRandomValues(new Uint8Array(16));
  b[6] = (b[6] & 0x0f) | 0x40;
  b[8] = (b[8] & 0x3f) | 0x80;
  const h = [...b].map((x) => x.toString(16).padStart(2, "0")).join("");
  return `${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20)}`;
}

// ---- Messages ------------------------------------------------------------------------------

let dialog = null;

// One modal message with its buttons; resolves with the label of the one chosen (Esc: null).
function ask(text, labels = ["OK"]) {
  return new Promise((resolve) => {
    dialog.replaceChildren(
      el("p", { text }),
      el(
        "div",
        { class: "pb-knoepfe" },
        labels.map((label) =>
          button(label, () => {
            dialog.returnValue = label;
            dialog.close();
          }),
        ),
      ),
    );
    dialog.returnValue = "";
    dialog.dataset.shown = `${Number(dialog.dataset.shown ?? 0) + 1}`;
    dialog.addEventListener("close", () => resolve(dialog.returnValue || null), { once: true });
    dialog.showModal();
    dialog.querySelector("button").focus();
  });
}

// A short note in the status line (announced), with an optional action beside it.
function say(text, action = null) {
  statusLine.replaceChildren(el("span", { text }), action ?? "");
  statusLine.hidden = false;
}

function storeMessage(error) {
  const kind = error instanceof StoreError ? error.kind : "fehler";
  if (kind === "voll") return t("speicher-voll");
  if (kind === "fehlt") return t("speicher-fehlt");
  if (kind === "alt") return t("speicher-alt");
  return t("speicher-fehler", { grund: error?.cause?.name ?? error?.name ?? "unbekannt" });
}

// The store, opened once; a failure is kept and said where a view needs the store.
async function needStore() {
  if (store) return store;
  if (storeFailure) throw storeFailure;
  try {
    store = await openStore();
    store.onChange((change) => {
      if (change.stale) say(t("speicher-alt"));
      // Another tab saved: the lists show it; an open form keeps what is typed.
      else if (route && !route.form) render();
    });
  } catch (error) {
    storeFailure = error;
    throw error;
  }
  return store;
}

// The browser is asked once, at the first save, to keep the record even when space runs short;
// a refusal is said, since the backup is then the only safe copy.
async function askPersistence() {
  try {
    if (!(await store.meta("ersteSpeicherung"))) await store.setMeta("ersteSpeicherung", today());
    if (!navigator.storage?.persist || (await navigator.storage.persisted())) return;
    const granted = await navigator.storage.persist();
    await store.setMeta("persistGefragt", true);
    if (!granted) $("pb-persist").textContent = t("persist-abgelehnt");
  } catch {
    // Asking is a courtesy; the save itself has already been made.
  }
}

// Said again on every visit after a refusal, until the browser grants it (it may later, e.g.
// once the page is installed).
async function persistenceNote(s) {
  try {
    if (!navigator.storage?.persisted || (await navigator.storage.persisted())) return;
    if (await s.meta("persistGefragt")) $("pb-persist").textContent = t("persist-abgelehnt");
  } catch {
    // Nothing to say where the browser cannot tell.
  }
}

// ---- Findings from the core ----------------------------------------------------------------

async function needKern() {
  if (kern) return kern;
  if (kernFailure) return null;
  try {
    kern = await loadKern();
  } catch (error) {
    kernFailure = error;
    return null;
  }
  return kern;
}

// Which kinds of value a check holds (for choosing the checks that findings depend on).
function kindsOf(check) {
  const kinds = [];
  if (check.Sichtpruefung) kinds.push("Sichtpruefung");
  if (check.Konzentration !== null && check.Konzentration !== undefined) kinds.push("Konzentration");
  else if (check.Refraktometer) kinds.push("Konzentration");
  if (check.pH !== null && check.pH !== undefined) kinds.push("pH");
  if (check.Nitrit !== null && check.Nitrit !== undefined) kinds.push("Nitrit");
  return kinds;
}

// The walk of the overview's cursor over one machine's checks, from the newest back: it may
// stop once each kind has a check dated on or before the day and every check within 28 hours
// before the oldest of those is read (two offsets differ by at most 28 hours, so the core's
// choice of the latest among them is among what it gets). One walker per machine; it is told
// each row in turn and says whether that was enough.
function walkUntilEnough(day) {
  return () => {
    const found = {};
    let missing = KINDS.length;
    let oldest = Infinity;
    return (row) => {
      if (missing > 0 && row.Zeitpunkt.slice(0, 10) <= day)
        for (const k of kindsOf(row))
          if (!(k in found)) {
            found[k] = row._t;
            oldest = Math.min(oldest, row._t);
            missing--;
          }
      return missing === 0 && row._t < oldest - 28 * 3600 * 1000;
    };
  };
}

// {id: {Status, Befunde}} for the machines, from the core; null where it is not there.
async function findings(machines, checks, day = today()) {
  const k = await needKern();
  if (!k) return null;
  try {
    const result = k.befunde(machines, checks.map(plainCheck), day, format);
    return Object.fromEntries(result.Maschinen.map((m) => [m.id, m]));
  } catch {
    return null;
  }
}

// ---- Views ---------------------------------------------------------------------------------

const STATUS_CLASS = {
  "in Ordnung": "ok",
  Hinweis: "hinweis",
  Warnung: "warnung",
  Grenzwert: "grenzwert",
};

// The status's word in the page's language (the core names it in the exchange's German).
const STATUS_TEXT = {
  "in Ordnung": "status-in-ordnung",
  Hinweis: "status-hinweis",
  Warnung: "status-warnung",
  Grenzwert: "status-grenzwert",
};
const statusWord = (status) => t(STATUS_TEXT[status] ?? "status-unbekannt");

function statusBadge(status) {
  const word = statusWord(status);
  return el("span", { class: `pb-status pb-${STATUS_CLASS[status] ?? "offen"}` }, word);
}

const isDue = (befund) => befund.faellig === true;

async function viewOverview() {
  const s = await needStore();
  const machines = (await s.machines()).filter((m) => !m.archiviert);
  const day = today();
  const recent = await s.recentChecks(
    machines.map((m) => m.id),
    walkUntilEnough(day),
  );
  const found = await findings(machines, recent.flat(), day);
  const rank = { Grenzwert: 0, Warnung: 1, Hinweis: 2, "in Ordnung": 3 };
  const rows = machines.map((m) => {
    const f = found?.[m.id];
    return { m, f, due: f ? f.Befunde.some(isDue) : false };
  });
  rows.sort(
    (a, b) =>
      Number(b.due) - Number(a.due) ||
      (rank[a.f?.Status] ?? 4) - (rank[b.f?.Status] ?? 4) ||
      a.m.Name.localeCompare(b.m.Name, "de"),
  );
  const list = el(
    "ul",
    { class: "pb-liste", "aria-label": t("maschinen") },
    rows.map(({ m, f }) =>
      el(
        "li",
        { class: "pb-zeile" },
        button(m.Name, () => go(`maschine/${m.id}`), { class: "pb-name" }),
        statusBadge(f?.Status),
        el("span", { class: "pb-befund" }, f ? (f.Befunde[0]?.Text ?? "") : t("befunde-fehlen")),
      ),
    ),
  );
  const backup = await backupNote(s);
  persistenceNote(s);
  return [
    el("h2", { text: t("uebersicht") }),
    backup,
    machines.length ? list : el("p", { text: t("keine-maschinen") }),
    el("div", { class: "pb-knoepfe" }, button(t("neue-maschine"), () => go("neu"))),
  ];
}

// After 30 days without a backup (or 30 days after the first save, when there has never been
// one), the overview says so: the backup is the copy that survives the browser's data.
async function backupNote(s) {
  const last = (await s.meta("letzteSicherung")) ?? null;
  const since = last ?? (await s.meta("ersteSpeicherung"));
  if (!since) return null;
  const days = Math.floor((Date.parse(today()) - Date.parse(since.slice(0, 10))) / 86400000);
  if (days < 30) return null;
  return el("p", { class: "pb-mahnung", text: last ? t("letzte-sicherung", { n: days }) : t("noch-keine-sicherung") });
}

function machineData(m) {
  const rows = [
    [t("f-nummer"), m.Nummer],
    [t("f-kss"), m.Kuehlschmierstoff],
    [t("f-volumen"), `${shown(m.Behaeltervolumen)} L`],
    [t("f-soll"), `${shown(m.Sollkonzentration)} % ± ${shown(m.Toleranz)}`],
    [t("f-faktor"), shown(m.Refraktometerfaktor)],
    ["pH", `${shown(m.pHMin)} – ${shown(m.pHMax)}`],
    [t("f-ph-erst"), shown(m.pHErstbefuellung)],
    [t("f-verantwortlich"), m.Verantwortlich],
  ];
  return el(
    "dl",
    { class: "pb-daten", "aria-label": t("maschine-daten") },
    rows.filter(([, v]) => v !== "" && v !== null && v !== undefined).map(([k, v]) => [
      el("dt", { text: k }),
      el("dd", { text: v }),
    ]),
  );
}

// The columns of the table, the CSV and the printed sheet.
function checkCells(c, m) {
  const r = c.Refraktometer;
  const refr = r
    ? `${shown(r.Ablesung)} × ${shown(r.Faktor ?? m.Refraktometerfaktor)}${r.verduennt ? ` (${t("f-verduennt")})` : ""}`
    : "";
  const s = c.Sichtpruefung;
  const sicht = s ? (s.auffaellig ? t("auffaellig") : t("unauffaellig")) : "";
  const n = c.Nachfuellung;
  return [
    shownTime(c.Zeitpunkt),
    c.Pruefer ?? "",
    s?.Bemerkung ? `${sicht}: ${s.Bemerkung}` : sicht,
    refr,
    concentrationOf(c, m),
    shown(c.pH),
    shown(c.Nitrit),
    n ? `${shown(n.Liter)} L, ${shown(n.Mischkonzentration)} %` : "",
    c.Bemerkung ?? "",
  ];
}
const COLUMNS = ["k-datum", "k-pruefer", "k-sicht", "k-refr", "k-konz", "k-ph", "k-nitrit", "k-nachf", "k-bem"];
// The columns whose text is a date or figures: kept on one line, a number never split from its
// unit or decimals.
const FIGURES = new Set(["k-datum", "k-refr", "k-konz", "k-ph", "k-nitrit", "k-nachf"]);

// The concentration a check stands for, as the core works it out; its figure in the region's
// format (empty where the check has none).
function concentrationOf(c, m) {
  const value = kern?.konzentration(c, m) ?? c.Konzentration;
  return value === null || value === undefined ? "" : shown(value);
}

// Each cell carries its column's name in data-label: on a phone, where the rows become cards
// without the head, the style sheet shows it before the value (outside the cell's text).
function checkTable(m, checks, withActions) {
  const cell = (v, i) => {
    const attributes = { text: v, "data-label": t(COLUMNS[i]), class: FIGURES.has(COLUMNS[i]) ? "pb-zahl" : null };
    return i === 0 ? el("th", { scope: "row", ...attributes }) : el("td", attributes);
  };
  return el(
    "div",
    { class: "pb-tabelle-rahmen" },
    el(
      "table",
      { class: "pb-tabelle", "aria-label": t("pruefungen"), id: "pb-pruefungen" },
      el(
        "thead",
        {},
        el("tr", {}, COLUMNS.map((c) => el("th", { scope: "col", text: t(c) })), withActions ? el("th", {}) : null),
      ),
      el(
        "tbody",
        {},
        checks.map((c) =>
          el(
            "tr",
            {},
            checkCells(c, m).map(cell),
            withActions
              ? el("td", {}, button(t("loeschen"), () => deleteCheck(c), { class: "pb-klein", "aria-label": `${t("loeschen")} ${shownTime(c.Zeitpunkt)}` }))
              : null,
          ),
        ),
      ),
    ),
  );
}

async function viewMachine(id) {
  const s = await needStore();
  const m = await s.machine(id);
  if (!m) return viewOverview();
  const checks = await s.checksOf(id);
  const found = m.archiviert ? null : (await findings([m], checks))?.[id];
  const befunde = found
    ? found.Befunde.length
      ? found.Befunde.map((b) => el("li", { class: `pb-b-${STATUS_CLASS[b.Art] ?? "offen"}` }, el("strong", { text: `${statusWord(b.Art)}: ` }), b.Text))
      : [el("li", { text: t("keine-befunde") })]
    : [el("li", { text: m.archiviert ? t("archiviert-meldung", { name: m.Name }) : t("befunde-fehlen") })];
  return [
    el("h2", {}, m.Name, " ", m.archiviert ? null : statusBadge(found?.Status)),
    // What needs doing comes first, where a phone shows it without scrolling.
    el("ul", { class: "pb-befunde", "aria-label": t("befunde") }, befunde),
    el("div", { class: "pb-knoepfe" },
      m.archiviert
        ? button(t("wiederherstellen"), () => restoreMachine(m))
        : [
            button(t("neue-pruefung"), () => go(`pruefung/${id}`), { class: "pb-haupt" }),
            button(t("nachfuellung-berechnen"), () => refillInCalculator(m, checks)),
            button(t("bearbeiten"), () => go(`bearbeiten/${id}`)),
            button(t("prueferblatt"), () => go(`druck/${id}`)),
            button(t("archivieren"), () => archiveMachine(m)),
          ],
    ),
    el("h3", { text: t("maschine-daten") }),
    machineData(m),
    el("h3", { text: t("verlauf") }),
    chart(m, checks, { shown, t, concentration: (c) => kern?.konzentration(c, m) ?? c.Konzentration ?? null }),
    el("h3", { text: t("pruefungen") }),
    checks.length ? checkTable(m, checks, !m.archiviert) : el("p", { text: t("keine-pruefungen") }),
  ];
}

async function deleteCheck(c) {
  const answer = await ask(t("pruefung-loeschen-frage", { datum: shownTime(c.Zeitpunkt) }), [t("loeschen"), t("abbrechen")]);
  if (answer !== t("loeschen")) return;
  let row;
  try {
    row = await store.deleteCheck(c.id);
  } catch (error) {
    await ask(storeMessage(error));
    return;
  }
  await render();
  if (row)
    say(
      t("pruefung-geloescht"),
      button(t("rueckgaengig"), async () => {
        try {
          await store.restoreCheck(row);
          say(t("gespeichert"));
          await render();
        } catch (error) {
          await ask(storeMessage(error));
        }
      }),
    );
}

async function archiveMachine(m) {
  const answer = await ask(t("archivieren-frage", { name: m.Name }), [t("archivieren"), t("abbrechen")]);
  if (answer !== t("archivieren")) return;
  await saveMachineChange({ ...m, archiviert: true }, m.geaendert, () => {
    go("");
    say(t("archiviert-meldung", { name: m.Name }));
  });
}

async function restoreMachine(m) {
  await saveMachineChange({ ...m, archiviert: false }, m.geaendert, () => {
    say(t("gespeichert"));
    render();
  });
}

async function saveMachineChange(machine, basis, then) {
  try {
    await store.saveMachine({ ...machine, geaendert: localTime(new Date(), true) }, basis);
  } catch (error) {
    await ask(error.kind === "anderswo" ? t("anderswo-geaendert", { name: machine.Name }) : storeMessage(error));
    return false;
  }
  then();
  return true;
}

async function viewArchive() {
  const s = await needStore();
  const machines = (await s.machines()).filter((m) => m.archiviert);
  machines.sort((a, b) => a.Name.localeCompare(b.Name, "de"));
  return [
    el("h2", { text: t("archiv") }),
    machines.length
      ? el(
          "ul",
          { class: "pb-liste", "aria-label": t("archiv") },
          machines.map((m) =>
            el("li", { class: "pb-zeile" },
              button(m.Name, () => go(`maschine/${m.id}`), { class: "pb-name" }),
              button(t("wiederherstellen"), () => restoreMachine(m), { "aria-label": `${t("wiederherstellen")}: ${m.Name}` }),
            ),
          ),
        )
      : el("p", { text: t("keine-archivierten") }),
  ];
}

// ---- Forms ---------------------------------------------------------------------------------

let fieldCount = 0;

// A labelled field; kind "zahl" asks for the decimal keypad.
function field(label, { kind = "text", value = "", attributes = {} } = {}) {
  const id = `pb-f${++fieldCount}`;
  const input =
    kind === "textarea"
      ? el("textarea", { id, rows: 2, ...attributes })
      : el("input", {
          id,
          type: kind === "zahl" || kind === "ganz" ? "text" : kind,
          inputmode: kind === "zahl" ? "decimal" : kind === "ganz" ? "numeric" : null,
          autocomplete: "off",
          spellcheck: kind === "text" ? null : "false",
          ...attributes,
        });
  if (kind === "checkbox") input.checked = !!value;
  else input.value = value;
  const wrapper =
    kind === "checkbox"
      ? el("div", { class: "pb-feld pb-haken" }, input, el("label", { for: id, text: label }))
      : el("div", { class: "pb-feld" }, el("label", { for: id, text: label }), input);
  return { input, wrapper, label };
}

class FieldError extends Error {
  constructor(f, text) {
    super(text);
    this.field = f;
  }
}

// The value of a number field, checked: null when empty and optional.
function numberOf(f, { required = false, rule = null, whole = false } = {}) {
  const value = readNumber(f.input.value);
  if (value === null) {
    if (required) throw new FieldError(f, t("m-fehlt", { feld: f.label }));
    return null;
  }
  if (Number.isNaN(value) || !Number.isFinite(value)) throw new FieldError(f, t("m-zahl", { feld: f.label }));
  if (whole && (!Number.isInteger(value) || value < 1)) throw new FieldError(f, t("m-ganz", { feld: f.label }));
  if (rule === ">0" && !(value > 0)) throw new FieldError(f, t("m-groesser-0", { feld: f.label }));
  if (rule === ">=0" && !(value >= 0)) throw new FieldError(f, t("m-min-0", { feld: f.label }));
  if (rule === "faktor" && !(value > 0 && value <= 10)) throw new FieldError(f, t("m-faktor", { feld: f.label }));
  if (rule === "ph" && !(value >= 0 && value <= 14)) throw new FieldError(f, t("m-ph", { feld: f.label }));
  return value;
}

// A new or changed entry read by the core's reader as a backup would hold it: its refusal
// (with the field its JSON path names, or the fallback) stops the save before anything is
// written. Without the core (its module failed to load) the save goes ahead: keeping what was
// typed comes first.
function coreCheck(machines, checks, fieldOf, fallback) {
  if (!kern) return;
  const refusal = kern.pruefen(machines, checks);
  if (!refusal) return;
  const [, path = "", reason = refusal] = /^(\$[^:]*): (.*)$/s.exec(refusal) ?? [];
  const f = fieldOf(path) ?? fallback;
  throw new FieldError(f, t("m-kern", { feld: f.label, grund: reason }));
}

// Runs the form's check and save; a bad field gets its message and the focus, and whatever was
// typed stays where it was.
async function submit(form, work) {
  if (form.dataset.busy) return;
  form.dataset.busy = "1";
  try {
    await needKern();
    await work();
  } catch (error) {
    if (error instanceof FieldError) {
      await ask(error.message);
      error.field.input.focus();
    } else {
      await ask(error.kind === "anderswo" ? error.message : storeMessage(error));
    }
  } finally {
    delete form.dataset.busy;
  }
}

// Saves the form with the work given, on Enter as on its "Speichern" button.
function onSubmit(form, work) {
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    submit(form, work);
  });
}

// The buttons every form ends with.
const saveOrCancel = () =>
  el("div", { class: "pb-knoepfe" }, el("button", { type: "submit", class: "pb-haupt" }, t("speichern")), button(t("abbrechen"), () => history.back()));

async function viewMachineForm(id) {
  // A new machine's form opens without the store too: its message then comes with "Speichern",
  // over the values typed.
  const m = id ? await (await needStore()).machine(id) : null;
  if (id && !m) return viewOverview();
  const v = (x) => (x === null || x === undefined ? "" : shown(x));
  const f = {
    Name: field(t("f-name"), { value: m?.Name ?? "", attributes: { maxlength: 60, required: true } }),
    Nummer: field(t("f-nummer"), { value: m?.Nummer ?? "" }),
    Behaeltervolumen: field(t("f-volumen"), { kind: "zahl", value: v(m?.Behaeltervolumen) }),
    Kuehlschmierstoff: field(t("f-kss"), { value: m?.Kuehlschmierstoff ?? "" }),
    Sollkonzentration: field(t("f-soll"), { kind: "zahl", value: v(m?.Sollkonzentration) }),
    Toleranz: field(t("f-toleranz"), { kind: "zahl", value: v(m?.Toleranz ?? DEFAULTS.Toleranz) }),
    Refraktometerfaktor: field(t("f-faktor"), { kind: "zahl", value: v(m?.Refraktometerfaktor ?? DEFAULTS.Refraktometerfaktor) }),
    pHMin: field(t("f-ph-von"), { kind: "zahl", value: v(m?.pHMin ?? DEFAULTS.pHMin) }),
    pHMax: field(t("f-ph-bis"), { kind: "zahl", value: v(m?.pHMax ?? DEFAULTS.pHMax) }),
    pHErstbefuellung: field(t("f-ph-erst"), { kind: "zahl", value: v(m?.pHErstbefuellung) }),
    Verantwortlich: field(t("f-verantwortlich"), { value: m?.Verantwortlich ?? "" }),
  };
  const intervalLabels = { Sichtpruefung: "f-int-sicht", Konzentration: "f-int-konz", pH: "f-int-ph", Nitrit: "f-int-nitrit" };
  const intervals = Object.fromEntries(
    KINDS.map((k) => [k, field(t(intervalLabels[k]), { kind: "ganz", value: String(m?.Intervalle?.[k] ?? INTERVALS[k]) })]),
  );
  const form = el("form", { class: "pb-formular", novalidate: true });
  onSubmit(form, async () => {
    const name = f.Name.input.value.trim();
    if (name === "") throw new FieldError(f.Name, t("m-fehlt", { feld: f.Name.label }));
    if ([...name].length > 60) throw new FieldError(f.Name, t("m-name-lang"));
    const machine = {
      id: m?.id ?? newId(),
      Name: name,
      Nummer: f.Nummer.input.value.trim(),
      Kuehlschmierstoff: f.Kuehlschmierstoff.input.value.trim(),
      Verantwortlich: f.Verantwortlich.input.value.trim(),
      Behaeltervolumen: numberOf(f.Behaeltervolumen, { required: true, rule: ">0" }),
      Sollkonzentration: numberOf(f.Sollkonzentration, { required: true, rule: ">0" }),
      Toleranz: numberOf(f.Toleranz, { required: true, rule: ">=0" }),
      Refraktometerfaktor: numberOf(f.Refraktometerfaktor, { required: true, rule: "faktor" }),
      pHMin: numberOf(f.pHMin, { required: true, rule: "ph" }),
      pHMax: numberOf(f.pHMax, { required: true, rule: "ph" }),
      pHErstbefuellung: numberOf(f.pHErstbefuellung, { rule: "ph" }),
      Intervalle: Object.fromEntries(KINDS.map((k) => [k, numberOf(intervals[k], { required: true, whole: true })])),
      archiviert: m?.archiviert ?? false,
      geaendert: localTime(new Date(), true),
    };
    if (!(machine.pHMin < machine.pHMax)) throw new FieldError(f.pHMin, t("m-ph-band"));
    // The core's reader has the last word: what it would refuse in a backup is not stored.
    coreCheck([machine], [], (path) => {
      const [, group, key] = /\.Maschinen\[0\]\.(Intervalle\.)?(\w+)/.exec(path) ?? [];
      return group ? intervals[key] : f[key];
    }, f.Name);
    try {
      await (await needStore()).saveMachine(machine, m ? m.geaendert : null);
    } catch (error) {
      if (error.kind === "anderswo") throw Object.assign(new Error(t("anderswo-geaendert", { name: machine.Name })), { kind: "anderswo" });
      throw error;
    }
    go(`maschine/${machine.id}`, { replace: true });
    say(t("gespeichert"));
    askPersistence();
  });
  form.append(
    ...Object.values(f).map((x) => x.wrapper),
    el("fieldset", { class: "pb-intervalle" }, el("legend", { text: "Intervalle" }), Object.values(intervals).map((x) => x.wrapper)),
    saveOrCancel(),
  );
  return [el("h2", { text: m ? `${t("bearbeiten")}: ${m.Name}` : t("neue-maschine") }), form];
}

// The datetime-local text of a moment (local, to the minute).
const localInput = (date) => localTime(date).slice(0, 16);

async function viewCheckForm(id) {
  const s = await needStore();
  const m = await s.machine(id);
  if (!m) return viewOverview();
  const lastTester = (await s.meta("letzterPruefer")) ?? "";
  const f = {
    Datum: field(t("f-datum"), { kind: "datetime-local", value: localInput(new Date()), attributes: { step: 60 } }),
    Pruefer: field(t("f-pruefer"), { value: lastTester, attributes: { autocomplete: "name" } }),
    Ablesung: field(t("f-refraktometer"), { kind: "zahl" }),
    verduennt: field(t("f-verduennt"), { kind: "checkbox" }),
    Konzentration: field(t("f-konzentration"), { kind: "zahl" }),
    pH: field(t("f-ph"), { kind: "zahl" }),
    Nitrit: field(t("f-nitrit"), { kind: "zahl" }),
    auffaellig: field(t("f-sicht"), { kind: "checkbox" }),
    Bemerkung: field(t("f-bemerkung"), { kind: "textarea" }),
  };
  // The concentration follows the reading until the user types one of their own.
  const konz = f.Konzentration.input;
  konz.addEventListener("input", () => {
    konz.dataset.eigen = konz.value.trim() === "" ? "" : "1";
  });
  const follow = () => {
    if (konz.dataset.eigen) return;
    let reading = null;
    try {
      reading = numberOf(f.Ablesung, { rule: ">=0" });
    } catch {
      reading = null;
    }
    const value = reading === null ? null : kern?.konzentration({ Refraktometer: { Ablesung: reading, Faktor: m.Refraktometerfaktor, verduennt: f.verduennt.input.checked } });
    konz.value = value === null || value === undefined ? "" : shown(value);
    konz.dataset.auto = konz.value;
  };
  f.Ablesung.input.addEventListener("input", follow);
  f.verduennt.input.addEventListener("change", follow);
  needKern().then(follow);

  // Left at its default, the date is the moment of saving.
  f.Datum.input.addEventListener("input", () => {
    f.Datum.input.dataset.eigen = "1";
  });
  const form = el("form", { class: "pb-formular", novalidate: true });
  onSubmit(form, async () => {
    const typed = !!f.Datum.input.dataset.eigen;
    const when = typed ? new Date(f.Datum.input.value) : new Date();
    if (f.Datum.input.value === "" || Number.isNaN(when.getTime())) throw new FieldError(f.Datum, t("m-datum"));
    const reading = numberOf(f.Ablesung, { rule: ">=0" });
    const ownKonz = konz.dataset.eigen ? numberOf(f.Konzentration, { rule: ">=0" }) : null;
    const pH = numberOf(f.pH, { rule: "ph" });
    const nitrit = numberOf(f.Nitrit, { rule: ">=0" });
    const note = f.Bemerkung.input.value.trim();
    const remarkable = f.auffaellig.input.checked;
    if (reading === null && ownKonz === null && pH === null && nitrit === null && !remarkable && note === "")
      throw new FieldError(f.Ablesung, t("m-leer"));
    const tester = f.Pruefer.input.value.trim();
    const check = {
      id: newId(),
      Maschine: id,
      Zeitpunkt: localTime(when, !typed),
      Pruefer: tester,
      // A check made at the machine is a look at it too; what it saw goes with it.
      Sichtpruefung: { auffaellig: remarkable, Bemerkung: remarkable ? note : "" },
      Refraktometer: reading === null ? null : { Ablesung: reading, Faktor: m.Refraktometerfaktor, verduennt: f.verduennt.input.checked },
      Konzentration: ownKonz,
      pH,
      Nitrit: nitrit,
      Nitrat: null,
      Haerte: null,
      Keimzahl: null,
      Nachfuellung: null,
      Bemerkung: remarkable ? null : note || null,
      geaendert: localTime(new Date(), true),
    };
    const keys = { Zeitpunkt: "Datum", Ablesung: "Ablesung", Faktor: "Ablesung", Bemerkung: "Bemerkung" };
    coreCheck([m], [check], (path) => {
      const key = /\.Pruefungen\[0\](?:\.\w+)*\.(\w+)$/.exec(path)?.[1];
      return f[keys[key] ?? key];
    }, f.Ablesung);
    await store.saveCheck(check, { letzterPruefer: tester });
    go(`maschine/${id}`, { replace: true });
    say(t("gespeichert"));
    askPersistence();
  });
  form.append(
    ...Object.values(f).map((x) => x.wrapper),
    saveOrCancel(),
  );
  return [el("h2", {}, `${t("neue-pruefung")}: `, m.Name), form];
}

// ---- The calculator and the record ---------------------------------------------------------

function refillInCalculator(m, checks) {
  const latest = checks.map((c) => kern?.konzentration(c, m) ?? c.Konzentration).find((v) => v !== null && v !== undefined);
  const refractometer = $("refraktometer");
  if (refractometer.checked) refractometer.click();
  const boxes = { tfBehälter: m.Behaeltervolumen, tfNachfüllmenge: null, tfSollkonzentration: m.Sollkonzentration, tfIstkonzentration: latest };
  for (const [boxId, value] of Object.entries(boxes)) $(boxId).value = value === null || value === undefined ? "" : shown(value);
  close();
  $("tfNachfüllmenge").focus();
}

// The refill the calculator last answered, recorded on a machine the user picks.
async function viewRefill() {
  const s = await needStore();
  const litres = readNumber($("Menge")?.textContent ?? "");
  const mix = readNumber($("Konzentration")?.textContent ?? "");
  const machines = (await s.machines()).filter((m) => !m.archiviert).sort((a, b) => a.Name.localeCompare(b.Name, "de"));
  if (!Number.isFinite(litres) || litres === null || !Number.isFinite(mix) || mix === null) return viewOverview();
  const volume = readNumber($("tfBehälter")?.value ?? "");
  const choice = el("select", { id: "pb-wahl" },
    el("option", { value: "", text: "–" }),
    machines.map((m) => el("option", { value: m.id, text: m.Nummer ? `${m.Name} (${m.Nummer})` : m.Name })),
  );
  const guess = machines.filter((m) => m.Behaeltervolumen === volume);
  if (guess.length === 1) choice.value = guess[0].id;
  const form = el("form", { class: "pb-formular", novalidate: true });
  onSubmit(form, async () => {
    if (!choice.value) {
      await ask(t("m-maschine"));
      choice.focus();
      return;
    }
    const m = machines.find((x) => x.id === choice.value);
    const check = {
      id: newId(), Maschine: m.id, Zeitpunkt: localTime(new Date(), true), Pruefer: (await s.meta("letzterPruefer")) ?? "",
      Sichtpruefung: null, Refraktometer: null, Konzentration: null, pH: null, Nitrit: null, Nitrat: null, Haerte: null, Keimzahl: null,
      Nachfuellung: { Liter: litres, Mischkonzentration: mix }, Bemerkung: null, geaendert: localTime(new Date(), true),
    };
    await s.saveCheck(check);
    go(`maschine/${m.id}`, { replace: true });
    say(t("nachfuellung-eingetragen", { liter: shown(litres), mischung: shown(mix), name: m.Name }));
    askPersistence();
  });
  form.append(
    el("p", { text: `${t("f-liter")}: ${shown(litres)} · ${t("f-mischung")}: ${shown(mix)}` }),
    el("div", { class: "pb-feld" }, el("label", { for: "pb-wahl", text: t("nachfuellung-auf") }), choice),
    saveOrCancel(),
  );
  return [el("h2", { text: t("ins-pflegebuch") }), form];
}

// ---- Backup, CSV and print -----------------------------------------------------------------

function download(name, type, parts) {
  const url = URL.createObjectURL(new Blob(parts, { type }));
  const a = el("a", { href: url, download: name });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

const everything = (s) => s.everything();

async function viewBackup() {
  const s = await needStore();
  const last = await s.meta("letzteSicherung");
  const report = el("div", { id: "pb-bericht", class: "pb-bericht", role: "status" });
  const fileInput = el("input", { type: "file", id: "pb-laden", accept: ".json,application/json" });
  fileInput.addEventListener("change", async () => {
    const file = fileInput.files?.[0];
    fileInput.value = "";
    if (file) await loadBackup(file, report);
  });
  return [
    el("h2", { text: t("sicherung") }),
    el("p", { text: last ? `${t("letzte-sicherung", { n: Math.floor((Date.parse(today()) - Date.parse(last.slice(0, 10))) / 86400000) })}` : t("noch-keine-sicherung") }),
    el("div", { class: "pb-knoepfe" },
      button(t("sicherung-speichern"), () => saveBackup()),
      // The file input inside its label, which looks like the buttons beside it and shows the
      // keyboard focus the input has.
      el("label", { for: "pb-laden", class: "pb-datei" }, t("sicherung-laden"), fileInput),
      button(t("tabelle-csv"), () => saveCsv()),
    ),
    report,
  ];
}

async function saveBackup() {
  try {
    const k = await needKern();
    if (!k) throw new Error(t("kern-fehlt"));
    const { machines, checks } = await everything(store);
    const text = k.schreiben(machines, checks);
    download(`pflegebuch-${today()}.json`, "application/json", [text]);
    await store.setMeta("letzteSicherung", localTime(new Date()));
    say(t("gespeichert"));
  } catch (error) {
    await ask(error instanceof StoreError ? storeMessage(error) : error.message);
  }
}

async function loadBackup(file, report) {
  try {
    const k = await needKern();
    if (!k) throw new Error(t("kern-fehlt"));
    const text = await file.text();
    let refused = null;
    const merged = await store.mergeWith((machines, checks) => {
      const answer = k.zusammenfuehren(machines, checks, text);
      if (answer.Fehler) {
        refused = answer;
        return null;
      }
      const doc = JSON.parse(answer.Aenderungen);
      return { machines: doc.Maschinen, checks: doc.Pruefungen, answer };
    });
    if (refused) {
      report.replaceChildren(
        el("p", { class: "pb-fehler", role: "alert", text: refused.Dokument === "Pflegebuch" ? t("sicherung-eigenes", { grund: refused.Fehler }) : t("sicherung-abgelehnt", { grund: refused.Fehler }) }),
      );
      return;
    }
    const b = merged.answer.Bericht;
    const all = b.Konflikte.length ? await everything(store) : null;
    const conflicts = b.Konflikte.map((c) => {
      const check = c.Art === "Pruefung" ? all.checks.find((p) => p.id === c.id) : null;
      const m = all.machines.find((x) => x.id === (check ? check.Maschine : c.id));
      return t(c.Art === "Maschine" ? "konflikt-maschine" : "konflikt-pruefung", {
        name: m?.Name ?? "",
        datum: check ? shownTime(check.Zeitpunkt) : "",
        quelle: c.behalten === "Sicherung" ? t("aus-sicherung") : t("aus-pflegebuch"),
        behalten: shownTime(c.behaltenGeaendert),
        andere: shownTime(c.andereGeaendert),
      });
    });
    report.replaceChildren(
      ...[
      el("p", {
        text: t("sicherung-bericht", {
          maschinen: b.neueMaschinen,
          pruefungen: b.neuePruefungen,
          gleich: b.gleicheMaschinen + b.gleichePruefungen,
          konflikte: b.Konflikte.length,
        }),
      }),
      conflicts.length ? el("ul", { "aria-label": t("konflikte") }, conflicts.map((c) => el("li", { text: c }))) : null,
      merged.answer.Andere
        ? button(t("andere-speichern"), () => download(`pflegebuch-abweichend-${today()}.json`, "application/json", [merged.answer.Andere]))
        : null,
      ].filter(Boolean),
    );
  } catch (error) {
    await ask(error instanceof StoreError ? storeMessage(error) : error.message);
  }
}

async function saveCsv() {
  try {
    const { machines, checks } = await everything(store);
    const byId = new Map(machines.map((m) => [m.id, m]));
    const sorted = checks.sort((a, b) => (byId.get(a.Maschine)?.Name ?? "").localeCompare(byId.get(b.Maschine)?.Name ?? "", "de") || Date.parse(a.Zeitpunkt) - Date.parse(b.Zeitpunkt));
    const head = [t("k-maschine"), t("k-nummer"), ...COLUMNS.map((c) => t(c))];
    const rows = sorted.map((c) => {
      const m = byId.get(c.Maschine);
      return [m?.Name ?? "", m?.Nummer ?? "", ...checkCells(c, m)];
    });
    download(`pflegebuch-${today()}.csv`, "text/csv;charset=utf-8", [csvOfChecks(head, rows)]);
  } catch (error) {
    await ask(storeMessage(error));
  }
}

async function viewPrint(id) {
  const s = await needStore();
  const m = await s.machine(id);
  if (!m) return viewOverview();
  const all = await s.checksOf(id);
  const end = today();
  const start = new Date(Date.parse(end));
  start.setMonth(start.getMonth() - 3);
  const from = field(t("zeitraum-von"), { kind: "date", value: start.toISOString().slice(0, 10) });
  const to = field(t("zeitraum-bis"), { kind: "date", value: end });
  const sheet = el("div", { class: "pb-blatt", id: "pb-blatt" });
  const fill = () => {
    const checks = all.filter((c) => {
      const d = c.Zeitpunkt.slice(0, 10);
      return (!from.input.value || d >= from.input.value) && (!to.input.value || d <= to.input.value);
    });
    sheet.replaceChildren(
      el("h2", {}, `${t("pruefblatt")}: `, m.Name),
      el("p", { class: "pb-zeitraum", text: `${from.input.value ? shownDate(from.input.value + "T00:00") : ""} – ${to.input.value ? shownDate(to.input.value + "T00:00") : ""}` }),
      machineData(m),
      chart(m, [...checks], { shown, t, concentration: (c) => kern?.konzentration(c, m) ?? c.Konzentration ?? null }),
      checkTable(m, [...checks].reverse(), false),
    );
  };
  from.input.addEventListener("change", fill);
  to.input.addEventListener("change", fill);
  await needKern();
  fill();
  return [
    el("div", { class: "pb-druckwahl" }, from.wrapper, to.wrapper, button(t("drucken"), () => window.print(), { class: "pb-haupt" })),
    sheet,
  ];
}

// ---- Routing -------------------------------------------------------------------------------

// The view from the address's #pflegebuch/…, so that a reload or the back button keeps it.
function parse(hash) {
  const [, rest = ""] = /^#pflegebuch\/?(.*)$/.exec(hash) ?? [];
  const [name, id] = rest.split("/");
  const id_ = id ? decodeURIComponent(id) : null;
  switch (name) {
    case "maschine": return { view: () => viewMachine(id_) };
    case "pruefung": return { view: () => viewCheckForm(id_), form: true };
    case "neu": return { view: () => viewMachineForm(null), form: true };
    case "bearbeiten": return { view: () => viewMachineForm(id_), form: true };
    case "archiv": return { view: () => viewArchive() };
    case "sicherung": return { view: () => viewBackup() };
    case "druck": return { view: () => viewPrint(id_), print: true };
    case "nachfuellung": return { view: () => viewRefill(), form: true };
    default: return { view: () => viewOverview() };
  }
}

function go(path, { replace = false } = {}) {
  statusLine.hidden = true;
  const hash = `#pflegebuch${path ? `/${path}` : ""}`;
  if (replace) history.replaceState(null, "", hash);
  else history.pushState(null, "", hash);
  render();
}

let renderCount = 0;
let shownHash = null;
async function render() {
  const mine = ++renderCount;
  route = parse(location.hash);
  const newView = shownHash !== location.hash;
  shownHash = location.hash;
  document.documentElement.dataset.druck = route.print ? "pruefblatt" : "";
  let nodes;
  try {
    nodes = await route.view();
  } catch (error) {
    nodes = [el("p", { class: "pb-fehler", role: "alert", text: storeFailure ? storeMessage(storeFailure) : storeMessage(error) })];
  }
  if (mine !== renderCount) return; // a later view has already been asked for
  content.replaceChildren(...[nodes].flat().filter(Boolean));
  if (newView) window.scrollTo(0, 0);
  document.documentElement.dataset.pflegebuch = String(renderCount);
  const heading = content.querySelector("h2");
  if (heading && route.form) content.querySelector("input, select, textarea")?.focus();
  else if (heading) {
    heading.tabIndex = -1;
    heading.focus({ preventScroll: true });
  }
}

function build() {
  const css = el("link", { rel: "stylesheet", href: "pflegebuch.css" });
  document.head.append(css);
  dialog = el("dialog", { id: "pb-meldung", class: "pb-meldung", "aria-label": t("titel") });
  statusLine = el("p", { class: "pb-meldezeile", role: "status", id: "pb-status", hidden: true });
  content = el("div", { class: "pb-inhalt", id: "pb-inhalt" });
  root = el(
    "section",
    { id: "pflegebuch", class: "pflegebuch", "aria-label": t("titel"), hidden: true },
    el("nav", { class: "pb-nav", "aria-label": t("titel") },
      button(t("zurueck-rechner"), () => close(), { class: "pb-zurueck" }),
      button(t("uebersicht"), () => go("")),
      button(t("neue-maschine"), () => go("neu")),
      button(t("sicherung"), () => go("sicherung")),
      button(t("archiv"), () => go("archiv")),
    ),
    statusLine,
    el("p", { class: "pb-persist", id: "pb-persist", role: "status" }),
    content,
  );
  document.querySelector("main").after(root, dialog);
  // The printed sheet's "Seite n von m" comes from the catalogue too: its words around the two
  // numbers as CSS strings for the page's margin box.
  const [before, between, after] = t("seite", { n: "\u0000", m: "\u0000" }).split("\u0000");
  const cssText = (part) => JSON.stringify(part ?? "");
  document.documentElement.style.setProperty("--pb-seite-vor", cssText(before));
  document.documentElement.style.setProperty("--pb-seite-von", cssText(between));
  document.documentElement.style.setProperty("--pb-seite-nach", cssText(after));
  // The page's language chosen anew: the record's texts follow (a form keeps what is typed).
  document.addEventListener("kolvaron:language", () => {
    if (!root.hidden && route && !route.form) render();
  });
  addEventListener("hashchange", () => {
    if (location.hash.startsWith("#pflegebuch")) show();
    else hide();
  });
  addEventListener("popstate", () => {
    if (location.hash.startsWith("#pflegebuch")) render();
  });
}

function show() {
  document.querySelector("main").hidden = true;
  root.hidden = false;
  document.documentElement.dataset.ansicht = "pflegebuch";
  return render();
}

function hide() {
  root.hidden = true;
  document.querySelector("main").hidden = false;
  document.documentElement.dataset.ansicht = "";
  document.documentElement.dataset.druck = "";
}

function close() {
  history.pushState(null, "", location.pathname + location.search);
  hide();
}

// The browser's own separators, where the page could not say its format (its core failed).
function browserFormat() {
  const parts = new Intl.NumberFormat(navigator.languages, { useGrouping: true }).formatToParts(1234.5);
  return {
    decimal: parts.find((p) => p.type === "decimal")?.value ?? ".",
    group: parts.find((p) => p.type === "group")?.value ?? "",
  };
}

// Opens the record (at the address's view, or at what: "nachfuellung" for the refill the
// calculator has just answered), with the page's number format {decimal, group}.
export async function open(what = null, pageFormat = null) {
  format = pageFormat ?? browserFormat();
  if (!root) build();
  if (what === "nachfuellung") history.pushState(null, "", "#pflegebuch/nachfuellung");
  else if (!location.hash.startsWith("#pflegebuch")) history.pushState(null, "", "#pflegebuch");
  needKern();
  await show();
}
