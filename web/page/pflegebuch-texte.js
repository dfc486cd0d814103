// The care record's texts, from the one catalogue (texts/kolvaron.pot, "Page.Pflegebuch.*"):
// t("neue-maschine") is the text of Page.Pflegebuch.NeueMaschine, its {names} filled in.
import { text } from "./catalogue.js";

const camel = (id) =>
  id
    .split("-")
    .map((part) => part[0].toUpperCase() + part.slice(1))
    .join("");

export function t(id, values = {}) {
  return text(`Page.Pflegebuch.${camel(id)}`, values);
}
