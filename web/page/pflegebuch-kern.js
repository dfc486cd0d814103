// The page's side of the care record's compiled core: the record's own WebAssembly module,
// apart from the calculator's so that the calculator never loads it. Every rule is the core's:
// the findings, the exchange file as it is written and read, the merge of a backup; this file
// only moves texts across.
import PflegebuchKern from "./pflegebuchkern.js";
import { textLanguage } from "./catalogue.js";

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The exchange document of machines and checks as the format names them.
export function documentText(machines, checks) {
  return JSON.stringify({ Format: "kolvaron-pflegebuch", Version: 1, Maschinen: machines, Pruefungen: checks });
}

export async function loadKern() {
  const module = await PflegebuchKern({
    locateFile: (name) => new URL(name, import.meta.url).href,
    print: () => {},
    printErr: () => {},
  });

  // Copies the texts into the core's input buffer; returns their sizes in bytes.
  function put(...texts) {
    const pieces = texts.map((t) => encoder.encode(t));
    const at = module._pb_input(pieces.reduce((sum, p) => sum + p.length, 0));
    // The heap may have grown in pb_input: look at it only afterwards.
    let offset = at;
    for (const piece of pieces) {
      module.HEAPU8.set(piece, offset);
      offset += piece.length;
    }
    return pieces.map((p) => p.length);
  }
  const result = (pointer) => decoder.decode(module.HEAPU8.subarray(pointer, pointer + module._pb_output_size()));

  // The concentration a check stands for: the one given, else the reading's by the core's rule;
  // null for a check without either. A reading without its own factor takes the machine's, as
  // the exchange file has it.
  function konzentration(check, machine) {
    if (check.Konzentration !== null && check.Konzentration !== undefined) return check.Konzentration;
    const r = check.Refraktometer;
    if (!r) return null;
    const value = module._pb_konzentration(r.Ablesung, r.Faktor ?? machine?.Refraktometerfaktor ?? 1, r.verduennt ? 1 : 0);
    // A float's value with the seven significant digits the core writes numbers with.
    return Number.isNaN(value) ? null : Number(value.toPrecision(7));
  }

  return {
    konzentration,
    // {Stichtag, Maschinen: [{id, Name, Status, Befunde: [{Art, Pruefung, Text}]}]} as
    // kolvaron-cli --pflegebuch --json answers (the texts in the page's language), or {Fehler}.
    befunde(machines, checks, day, format) {
      const sizes = put(documentText(machines, checks), day, format.decimal, format.group, textLanguage());
      return JSON.parse(result(module._pb_befunde(...sizes)));
    },
    // The backup file's text, or throws with the reader's reason.
    schreiben(machines, checks) {
      const text = result(module._pb_schreiben(...put(documentText(machines, checks))));
      if (text.startsWith('{"Fehler"')) throw new Error(JSON.parse(text).Fehler);
      return text;
    },
    // Null when the reader takes these machines and checks as a file would hold them, else its
    // reason with the JSON path.
    pruefen(machines, checks) {
      const text = result(module._pb_schreiben(...put(documentText(machines, checks))));
      return text.startsWith('{"Fehler"') ? JSON.parse(text).Fehler : null;
    },
    // The record merged with a backup's text: {Dokument: text, Bericht, Andere} or {Fehler}.
    zusammenfuehren(machines, checks, backup) {
      return JSON.parse(result(module._pb_zusammenfuehren(...put(documentText(machines, checks), backup))));
    },
  };
}
