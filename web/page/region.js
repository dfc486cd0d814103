// The regional number format: which separators the user types and reads. From the address
// (?region=de-CH), else from the browser's languages; Intl knows the separators of each.

// A BCP 47 tag in canonical form, or null for anything that is not one.
export function canonicalTag(tag) {
  if (typeof tag !== "string" || tag === "" || tag.length > 64) return null;
  try {
    return Intl.getCanonicalLocales(tag)[0] ?? null;
  } catch {
    return null;
  }
}

export function regionFromAddress(search) {
  return canonicalTag(new URLSearchParams(search).get("region"));
}

// {locale, decimal, group} for a tag, or for the browser's languages when tag is null.
export function numberFormat(tag, languages) {
  const requested = tag ? [tag] : [...(languages ?? [])].filter((l) => canonicalTag(l));
  const format = new Intl.NumberFormat(requested.length ? requested : undefined, {
    useGrouping: true,
  });
  const parts = format.formatToParts(1234567.5);
  const part = (type) => parts.find((p) => p.type === type)?.value;
  let group = part("group") ?? "";
  // Newer CLDR data groups Swiss numbers with the ASCII apostrophe; the desktop program and
  // kolvaron-cli (Qt's and the C library's data) use U+2019. One separator everywhere, so that
  // a text is a number on the page exactly when it is one there; the page turns a typed
  // apostrophe into U+2019 (see app.js).
  if (group === "'") group = "\u2019";
  return {
    locale: format.resolvedOptions().locale,
    decimal: part("decimal") ?? ".",
    group,
  };
}
