// The page's language: which of the catalogue's five it shows, and the page's fixed texts in it.
//
// The language is "?lang=" in the address if it names one of the five, else the one chosen on
// the page before (kept in this browser), else the first of the browser's languages
// (navigator.languages) that is one of them, else German. It changes the texts only: numbers
// follow the region ("?region=", "Zahlenformat"), so Turkish texts with German numbers are right.
//
// A fixed text of the page names its catalogue id in the element: data-text="Id" for its text,
// data-text-title, data-text-aria-label, data-text-alt, data-text-content for those attributes.
// Other modules take their texts with text(id) from catalogue.js, which answers in this language,
// and hear of a change by the document's "kolvaron:language" event.
import { languages, setTextLanguage, text } from "./catalogue.js";

const STORE = "kolvaron.sprache";
// Each language named in itself, in the order the choice lists them.
export const LANGUAGE_NAMES = { de: "Deutsch", en: "English", tr: "Türkçe", pl: "Polski", ro: "Română" };

function known(code) {
  const primary = String(code ?? "").toLowerCase().split(/[-_]/)[0];
  return languages.includes(primary) ? primary : null;
}

function stored() {
  try {
    return localStorage.getItem(STORE);
  } catch {
    return null; // storage refused (a private window's settings): the choice lasts this visit
  }
}

export function chosenLanguage(address = location.href, browser = navigator.languages ?? []) {
  const asked = known(new URL(address).searchParams.get("lang"));
  if (asked) return asked;
  const kept = known(stored());
  if (kept) return kept;
  for (const tag of browser) {
    const found = known(tag);
    if (found) return found;
  }
  return "de";
}

const ATTRIBUTES = { textTitle: "title", textAriaLabel: "aria-label", textAlt: "alt", textContent: "content" };

// The fixed texts under root in the current language.
export function applyTexts(root = document) {
  for (const element of root.querySelectorAll("[data-text]")) element.textContent = text(element.dataset.text);
  for (const [key, attribute] of Object.entries(ATTRIBUTES)) {
    const selector = `[data-${key.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`)}]`;
    for (const element of root.querySelectorAll(selector))
      element.setAttribute(attribute, text(element.dataset[key]));
  }
}

let current = "de";
export const pageLanguage = () => current;

export function setPageLanguage(code, { keep = false } = {}) {
  current = known(code) ?? "de";
  setTextLanguage(current);
  document.documentElement.lang = current;
  applyTexts();
  const choice = document.getElementById("sprache");
  if (choice) choice.value = current;
  if (keep) {
    try {
      localStorage.setItem(STORE, current);
    } catch {
      // kept for this visit only
    }
  }
  document.dispatchEvent(new CustomEvent("kolvaron:language", { detail: current }));
}

// The choice on the page: each language in itself; a choice is kept, and an address's ?lang=
// that it overrides leaves the address, so that a reload shows what was chosen.
function wireChoice() {
  const choice = document.getElementById("sprache");
  if (!choice) return;
  choice.replaceChildren(
    ...Object.entries(LANGUAGE_NAMES)
      .filter(([code]) => languages.includes(code))
      .map(([code, name]) => {
        const option = new Option(name, code);
        option.lang = code;
        return option;
      }),
  );
  choice.value = current;
  choice.addEventListener("change", () => {
    const address = new URL(location.href);
    if (address.searchParams.has("lang")) {
      address.searchParams.delete("lang");
      history.replaceState(history.state, "", address);
    }
    setPageLanguage(choice.value, { keep: true });
  });
}

current = chosenLanguage();
setTextLanguage(current);
if (current !== "de") setPageLanguage(current);
else document.documentElement.lang = "de";
wireChoice();
