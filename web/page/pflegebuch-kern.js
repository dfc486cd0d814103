// The page's side of the care record's compiled core: the record's own WebAssembly module,
// apart from the calculator's so that the calculator never loads it. Every rule is the core's;
// this file only moves texts and numbers across.
import PflegebuchKern from "./pflegebuchkern.js";

export async function loadKern() {
  const module = await PflegebuchKern({
    locateFile: (name) => new URL(name, import.meta.url).href,
    print: () => {},
    printErr: () => {},
  });
  const missing = () => {
    throw new Error("Der Pflegebuch-Kern kann das noch nicht.");
  };

  // The concentration a check stands for: the one given, else the reading's by the core's rule;
  // null for a check without either.
  function konzentration(check) {
    if (check.Konzentration !== null && check.Konzentration !== undefined) return check.Konzentration;
    const r = check.Refraktometer;
    if (!r) return null;
    const value = module._pb_konzentration(r.Ablesung, r.Faktor, r.verduennt ? 1 : 0);
    // A float's value with the seven significant digits the core writes numbers with.
    return Number.isNaN(value) ? null : Number(value.toPrecision(7));
  }

  return {
    konzentration,
    befunde: missing,
    schreiben: missing,
    zusammenfuehren: missing,
  };
}
