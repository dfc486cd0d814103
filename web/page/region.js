// The regional number format: which separators the user types and reads. The region comes from
// the address (?region=de-CH), else from the browser's languages; its separators come from the
// core's region table, the one kolvaron-cli and the desktop program read (Qt's locale data), so
// that a text is a number on the page exactly when it is one there.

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

// {locale, decimal, group, unknown} for a tag, or for the browser's languages when tag is null
// or one the table does not know (unknown is then that tag); lookup is the core's regionFormat.
// Where no language is known either, the table's "en-US", which is also C's.
export function numberFormat(lookup, tag, languages) {
  const known = tag ? lookup(tag) : null;
  if (known) return { locale: tag, ...known, unknown: null };
  for (const language of [...(languages ?? []), "en-US"]) {
    const candidate = canonicalTag(language);
    const format = candidate ? lookup(candidate) : null;
    if (format) return { locale: candidate, ...format, unknown: tag ?? null };
  }
  return { locale: "en-US", decimal: ".", group: ",", unknown: tag ?? null };
}
