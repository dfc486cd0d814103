#!/usr/bin/env python3
"""Kolvaron's text catalogue: reads texts/kolvaron.pot (the German texts, the source language) and
every texts/LANG.po beside it, checks them, and writes the tables the programs are built with.

    catalogue.py DIR --cpp FILE     the C++ tables (core/Catalogue.hpp includes them)
    catalogue.py DIR --js FILE      the page's data (web/page/catalogue.js imports it)
    catalogue.py DIR                only the checks
    --complete                      a translation that lacks an id fails (otherwise a warning)

Each entry is one text: msgctxt is its id, msgid the German text (msgid_plural its plural), and
in a LANG.po the msgstr (msgstr[0], msgstr[1], ...) its translation. Placeholders are named in
braces, {Menge}; {{ and }} are a brace itself. The checks, each a build failure with the file and
line: every language has every id of the German catalogue and no other, with the German text of
the catalogue as its msgid (a changed German text makes its translations stale: update them with
msgmerge, then translate anew), no fuzzy or empty translations, the same placeholders as the
German text, a line end at the start and end where German has one (as msgfmt -c checks), the
number of plural forms its language has and the Plural-Forms header of the rule below.

An id a translation lacks, a translation whose German text has changed since and one of an id
German no longer has are warnings while new texts are still being written (the tables hold the
German text for such an id); with --complete they fail like the others. A German entry flagged
"#, german-only" (the desktop window's texts: the window is German by design) needs no
translation: every language shows the German text, and a LANG.po that translates it anyway
fails, so that no translator's work is silently thrown away.
"""
import argparse
import pathlib
import re
import sys

SOURCE = "kolvaron.pot"
SOURCE_LANGUAGE = "de"

# The plural rules as gettext writes them (the C expression is valid C++ and JavaScript too).
# Turkish: two forms as CLDR and gettext's own msginit have it ("1 gün", "3 gün" take the same
# noun, but the two forms let a sentence differ where it needs to).
PLURAL_RULES = {
    "de": (2, "(n != 1)"),
    "en": (2, "(n != 1)"),
    "tr": (2, "(n != 1)"),
    "pl": (3, "(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)"),
    "ro": (3, "(n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2)"),
}

# A part after a dot may be a number too: Form1.Label4.0 is the window's control Label4(0).
ID = re.compile(r"[A-Za-z][A-Za-z0-9]*(\.[A-Za-z0-9]+)*\Z")
PLACEHOLDER = re.compile(r"\{\{|\}\}|\{([A-Za-z][A-Za-z0-9]*)\}|[{}]")


GERMAN_ONLY = "german-only"


class CatalogueError(Exception):
    pass


class Entry:
    def __init__(self, path, line):
        self.path, self.line = path, line
        self.context = None
        self.msgid = None
        self.plural = None
        self.forms = {}  # index -> text; msgstr alone is index 0
        self.flags = set()
        self.comments = []

    def where(self):
        return f"{self.path}:{self.line}"


def unquote(text, where):
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise CatalogueError(f"{where}: expected a quoted string, found {text}")
    body, out, i = text[1:-1], [], 0
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r"}
    while i < len(body):
        c = body[i]
        if c == "\\":
            if i + 1 >= len(body) or body[i + 1] not in escapes:
                raise CatalogueError(f"{where}: unknown escape in {text}")
            out.append(escapes[body[i + 1]])
            i += 2
            continue
        if c == '"':
            raise CatalogueError(f"{where}: unescaped quote in {text}")
        out.append(c)
        i += 1
    return "".join(out)


def parse_po(path):
    """The entries of a PO file, the header (msgid "") first."""
    entries, entry, field = [], None, None
    keywords = re.compile(r"(msgctxt|msgid_plural|msgid|msgstr(?:\[(\d+)\])?)\s+(\".*\")\Z")

    def finish():
        if entry is not None:
            if entry.msgid is None:
                raise CatalogueError(f"{entry.where()}: an entry without msgid")
            entries.append(entry)

    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        where = f"{path}:{number}"
        if not line:
            continue
        if line.startswith("#"):
            if entry is not None and entry.msgid is not None and field is not None:
                finish()
                entry, field = None, None
            if entry is None:
                entry = Entry(path, number)
            if line.startswith("#,"):
                entry.flags.update(f.strip() for f in line[2:].split(","))
            elif line.startswith("#."):
                entry.comments.append(line[2:].strip())
            elif line.startswith("#~"):
                raise CatalogueError(f"{where}: an obsolete entry (#~): remove it")
            continue
        if line.startswith('"'):
            if field is None:
                raise CatalogueError(f"{where}: a string outside an entry")
            kind, index = field
            value = unquote(line, where)
            if kind == "msgstr":
                entry.forms[index] += value
            else:
                setattr(entry, kind, getattr(entry, kind) + value)
            continue
        match = keywords.match(line)
        if not match:
            raise CatalogueError(f"{where}: cannot read {raw!r}")
        keyword, index, value = match.group(1), match.group(2), unquote(match.group(3), where)
        if keyword in ("msgctxt", "msgid") and entry is not None and entry.msgid is not None:
            finish()
            entry = None
        if entry is None:
            entry = Entry(path, number)
        if keyword.startswith("msgstr"):
            i = int(index) if index is not None else 0
            if i in entry.forms or (index is None) != (entry.plural is None):
                raise CatalogueError(f"{where}: {keyword} does not fit this entry")
            entry.forms[i] = value
            field = ("msgstr", i)
        else:
            kind = {"msgctxt": "context", "msgid": "msgid", "msgid_plural": "plural"}[keyword]
            if getattr(entry, kind) is not None:
                raise CatalogueError(f"{where}: a second {keyword} in one entry")
            setattr(entry, kind, value)
            field = (kind, None)
    finish()
    return entries


def placeholders(text, where):
    names = set()
    for match in PLACEHOLDER.finditer(text):
        token = match.group(0)
        if token in ("{{", "}}"):
            continue
        if match.group(1) is None:
            raise CatalogueError(f"{where}: a lone brace in {text!r} (write {{{{ or }}}} for one)")
        names.add(match.group(1))
    return names


def forms_of(entry):
    return [entry.msgid] if entry.plural is None else [entry.msgid, entry.plural]


def header_fields(entry):
    fields = {}
    for line in entry.forms.get(0, "").split("\n"):
        if ":" in line:
            key, value = line.split(":", 1)
            fields[key.strip()] = value.strip()
    return fields


def check_plural_header(fields, language, where):
    count, rule = PLURAL_RULES[language]
    expected = f"nplurals={count}; plural={rule};"
    got = fields.get("Plural-Forms", "")
    if re.sub(r"\s", "", got) != re.sub(r"\s", "", expected):
        raise CatalogueError(f"{where}: Plural-Forms must be {expected!r} for {language!r}, "
                             f"found {got!r}")


def read_catalogue(folder, complete=False, warn=None):
    """{language: {id: [forms]}} with German first, the ids in German's order, and the German
    entries (for their comments and plural flag), after every check. warn(text) is told of the
    ids a translation lacks (unless complete, where they fail)."""
    folder = pathlib.Path(folder)
    source = folder / SOURCE
    if not source.exists():
        raise CatalogueError(f"{source}: the German catalogue is missing")
    entries = parse_po(source)
    if not entries or entries[0].msgid != "" or entries[0].context is not None:
        raise CatalogueError(f"{source}: the first entry must be the header (msgid \"\")")
    header = header_fields(entries[0])
    check_plural_header(header, SOURCE_LANGUAGE, f"{source}:{entries[0].line}")
    german, order, info = {}, [], {}
    for e in entries[1:]:
        if e.context is None:
            raise CatalogueError(f"{e.where()}: every text needs its id as msgctxt")
        if not ID.match(e.context):
            raise CatalogueError(f"{e.where()}: {e.context!r} is no id (letters and digits, "
                                 "parts joined by dots)")
        if e.context in german:
            raise CatalogueError(f"{e.where()}: id {e.context!r} twice")
        if any(e.forms.values()):
            raise CatalogueError(f"{e.where()}: {e.context}: the German catalogue keeps its texts "
                                 "in msgid (and msgid_plural); msgstr stays empty")
        forms = [e.msgid] if e.plural is None else [e.msgid, e.plural]
        names = placeholders(e.msgid, e.where())
        if e.plural is not None and placeholders(e.plural, e.where()) != names:
            raise CatalogueError(f"{e.where()}: {e.context}: msgid and msgid_plural name different "
                                 "placeholders")
        german[e.context] = forms
        order.append(e.context)
        info[e.context] = (e, names)
    languages = {SOURCE_LANGUAGE: german}

    for path in sorted(folder.glob("*.po")):
        language = path.stem
        if language not in PLURAL_RULES or language == SOURCE_LANGUAGE:
            raise CatalogueError(f"{path}: no language Kolvaron knows the plural rule of "
                                 f"(one of {', '.join(sorted(PLURAL_RULES))}; German is {SOURCE})")
        entries = parse_po(path)
        if not entries or entries[0].msgid != "":
            raise CatalogueError(f"{path}: the first entry must be the header (msgid \"\")")
        fields = header_fields(entries[0])
        if fields.get("Language") != language:
            raise CatalogueError(f"{path}:{entries[0].line}: the header must say "
                                 f"'Language: {language}'")
        check_plural_header(fields, language, f"{path}:{entries[0].line}")
        count = PLURAL_RULES[language][0]
        texts = {}
        for e in entries[1:]:
            if e.context not in info:
                problem = f"{e.where()}: id {e.context!r} is not in {SOURCE}"
                if complete or not warn:
                    raise CatalogueError(problem)
                warn(problem + " (left out)")
                continue
            if GERMAN_ONLY in info[e.context][0].flags:
                raise CatalogueError(f"{e.where()}: {e.context} is German only (the desktop "
                                     f"window's): remove it from {path.name}")
            if e.context in texts:
                raise CatalogueError(f"{e.where()}: id {e.context!r} twice")
            source_entry, names = info[e.context]
            if e.msgid != source_entry.msgid or e.plural != source_entry.plural:
                problem = (f"{e.where()}: {e.context}: the German text has changed since this "
                           f"translation (msgmerge {path.name} {SOURCE}, then translate it anew)")
                if complete or not warn:
                    raise CatalogueError(problem)
                warn(problem + " (shown in German)")
                continue
            if "fuzzy" in e.flags:
                raise CatalogueError(f"{e.where()}: {e.context}: the translation is marked fuzzy")
            wanted = 1 if source_entry.plural is None else count
            if sorted(e.forms) != list(range(wanted)):
                raise CatalogueError(f"{e.where()}: {e.context}: {language} needs "
                                     + ("one msgstr" if wanted == 1 else f"msgstr[0] to msgstr[{wanted - 1}]"))
            forms = [e.forms[i] for i in range(wanted)]
            found = set()
            for form in forms:
                if not form:
                    raise CatalogueError(f"{e.where()}: {e.context}: an empty translation")
                here = placeholders(form, e.where())
                # Only a plural's forms may leave a placeholder out ("eine Runde" for 1).
                if here - names or (source_entry.plural is None and here != names):
                    raise CatalogueError(f"{e.where()}: {e.context}: placeholders "
                                         f"{sorted(here)} where German has {sorted(names)}")
                found |= here
                # As msgfmt -c: a line end at the start or end stays where German has it.
                for source_form in forms_of(source_entry):
                    if (form.startswith("\n") != source_form.startswith("\n")
                            or form.endswith("\n") != source_form.endswith("\n")):
                        raise CatalogueError(f"{e.where()}: {e.context}: begins or ends with a "
                                             "line end where German does not, or the other way")
            if found != names:
                raise CatalogueError(f"{e.where()}: {e.context}: placeholders {sorted(found)} "
                                     f"where German has {sorted(names)}")
            texts[e.context] = forms
        missing = [i for i in order
                   if i not in texts and GERMAN_ONLY not in info[i][0].flags]
        if missing and complete:
            raise CatalogueError(f"{path}: missing ids: {', '.join(missing)}")
        if missing and warn:
            warn(f"{path}: {len(missing)} ids not yet translated, shown in German: "
                 f"{', '.join(missing)}")
        languages[language] = {i: texts.get(i, german[i]) for i in order}
    return languages, order, info


def cpp_string(text):
    out = ['"']
    for byte in text.encode("utf-8"):
        c = chr(byte)
        if c == '"' or c == "\\":
            out.append("\\" + c)
        elif 0x20 <= byte < 0x7F and c != "?":  # "?" would start trigraph-like pairs
            out.append(c)
        else:
            out.append(f"\\{byte:03o}")
    out.append('"')
    return "".join(out)


def cpp_name(text_id):
    return text_id.replace(".", "_")


def write_cpp(languages, order, info):
    codes = list(languages)
    lines = [
        "// Generated by texts/catalogue.py from texts/*.po(t) at build time: edit those, not this.",
        "#pragma once",
        "",
        "#include <cstddef>",
        "#include <cstdint>",
        "#include <string_view>",
        "",
        "namespace kolvaron {",
        "",
        "enum class TextId : std::uint16_t {",
    ]
    for text_id in order:
        entry, names = info[text_id]
        shown = ", ".join("{" + n + "}" for n in sorted(names))
        note = (" plural" if entry.plural is not None else "") + (f" {shown}" if shown else "")
        lines.append(f"    {cpp_name(text_id)},{'  //' + note if note else ''}")
    lines += ["};", "", "enum class Language : std::uint8_t { " + ", ".join(codes) + " };", "",
              "namespace catalogue_data {", "",
              f"inline constexpr std::size_t TextCount = {len(order)};",
              f"inline constexpr std::size_t LanguageCount = {len(codes)};",
              "inline constexpr std::string_view LanguageCodes[] = {"
              + ", ".join(cpp_string(c) for c in codes) + "};", "",
              "// Where an id's forms start in Forms, and how many it has: one, or its "
              "language's plural forms.",
              "struct Span {", "    std::uint16_t first;", "    std::uint8_t count;", "};", ""]
    forms, spans = [], []
    for code in codes:
        row = []
        for text_id in order:
            texts = languages[code][text_id]
            row.append((len(forms), len(texts)))
            forms.extend(texts)
        spans.append(row)
    lines.append("inline constexpr std::string_view Forms[] = {")
    lines += [f"    {cpp_string(t)}," for t in forms]
    lines += ["};", "", f"inline constexpr Span Spans[{len(codes)}][{len(order)}] = {{"]
    for row in spans:
        lines.append("    {" + ", ".join(f"{{{a}, {b}}}" for a, b in row) + "},")
    lines += ["};", "", "// The plural form for a count: gettext's rule of each language.",
              "constexpr std::size_t PluralForm(Language language, unsigned long long n) {",
              "    switch (language) {"]
    for code in codes:
        lines.append(f"        case Language::{code}:")
        lines.append(f"            return static_cast<std::size_t>{PLURAL_RULES[code][1]};")
    lines += ["    }", "    return 0;", "}", "",
              "// Every rule Kolvaron knows, by language code, for a catalogue not yet written.",
              "constexpr std::size_t PluralFormByCode(std::string_view code, unsigned long long n) {"]
    for code, (_, rule) in PLURAL_RULES.items():
        lines.append(f"    if (code == {cpp_string(code)}) return static_cast<std::size_t>{rule};")
    lines += ["    return 0;", "}", "", "}  // namespace catalogue_data", "", "}  // namespace kolvaron", ""]
    return "\n".join(lines)


def js_string(text):
    out = ['"']
    for c in text:
        if c in '"\\':
            out.append("\\" + c)
        elif ord(c) < 0x20 or c in "\u2028\u2029":
            out.append(f"\\u{ord(c):04x}")
        else:
            out.append(c)
    out.append('"')
    return "".join(out)


def write_js(languages, order, info):
    lines = ["// Generated by texts/catalogue.py from texts/*.po(t) at build time: edit those, not this.",
             "// Each language's texts by id: a string, or the list of its plural forms.",
             "export const Texts = {"]
    for code, texts in languages.items():
        lines.append(f"  {code}: {{")
        for text_id in order:
            forms = texts[text_id]
            value = (js_string(forms[0]) if info[text_id][0].plural is None
                     else "[" + ", ".join(js_string(f) for f in forms) + "]")
            lines.append(f"    {js_string(text_id)}: {value},")
        lines.append("  },")
    lines += ["};", "", "// The plural form for a count: gettext's rule of each language.",
              "export const PluralForm = {"]
    for code, (_, rule) in PLURAL_RULES.items():
        lines.append(f"  {code}: (n) => Number{rule},")
    lines += ["};", ""]
    return "\n".join(lines)


def write_if_changed(path, text):
    path = pathlib.Path(path)
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", type=pathlib.Path)
    parser.add_argument("--cpp", type=pathlib.Path)
    parser.add_argument("--js", type=pathlib.Path)
    parser.add_argument("--complete", action="store_true")
    args = parser.parse_args()
    try:
        languages, order, info = read_catalogue(
            args.folder, complete=args.complete,
            warn=lambda text: print(f"catalogue: warning: {text}", file=sys.stderr))
    except CatalogueError as error:
        print(f"catalogue: {error}", file=sys.stderr)
        return 1
    if args.cpp:
        write_if_changed(args.cpp, write_cpp(languages, order, info))
    if args.js:
        write_if_changed(args.js, write_js(languages, order, info))
    return 0


if __name__ == "__main__":
    sys.exit(main())
