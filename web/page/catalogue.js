// The page's texts by id, from the one catalogue (texts/kolvaron.pot in German, texts/LANG.po
// for the other languages) that the build compiles into texts.js, the same texts kolvaron-cli
// and the window take theirs from.
//
//   text("Warning.Overflow")                         the German text
//   text("Cli.Usage.UnknownRegion", {Name: "x"})     its {Name} filled in
//   pluralText("Plan.Reached", 3, {Runden: "3"})     the form for the count, by the language's rule
//
// The language is the last argument (the page's language when left out, see language.js); a
// language without a catalogue falls back to German.
import { PluralForm, Texts } from "./texts.js";

export const languages = Object.keys(Texts);

// The language text() and pluralText() answer in when none is given: the page's (language.js
// sets it), German until then.
let current = "de";
export const textLanguage = () => current;
export function setTextLanguage(language) {
  current = Object.hasOwn(Texts, language) ? language : "de";
}

function catalogueOf(language) {
  return Texts[language] ?? Texts.de;
}

// {Name} by its value, {{ and }} as one brace; a placeholder without a value is a fault here.
export function fill(pattern, values = {}) {
  return pattern.replace(/\{\{|\}\}|\{([A-Za-z][A-Za-z0-9]*)\}/g, (token, name) => {
    if (name === undefined) return token[0];
    if (!Object.hasOwn(values, name)) throw new Error(`no value for the placeholder {${name}}`);
    return String(values[name]);
  });
}

function entry(id, language) {
  const found = catalogueOf(language)[id];
  if (found === undefined) throw new Error(`no text ${id}`);
  return found;
}

export function text(id, values = {}, language = current) {
  const found = entry(id, language);
  return fill(Array.isArray(found) ? found[0] : found, values);
}

export function pluralText(id, n, values = {}, language = current) {
  const found = entry(id, language);
  if (!Array.isArray(found)) return fill(found, values);
  const rule = PluralForm[Texts[language] ? language : "de"];
  return fill(found[Math.min(rule(n), found.length - 1)], values);
}
