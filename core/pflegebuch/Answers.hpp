// The care record's answers as JSON texts, written here once for every front end: the findings
// that kolvaron-cli --pflegebuch --json prints (and, with details, what the browser page shows),
// and a merge of two exchange files with its report. Text in, text out, so that a binding (the
// page's WebAssembly module) is one call each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Catalogue.hpp"
#include "Findings.hpp"
#include "NumberText.hpp"
#include "Record.hpp"

namespace kolvaron::pflegebuch {

// {"Stichtag": "JJJJ-MM-TT", "Maschinen": [{"id", "Name", "Status", "Befunde": [{"Art",
// "Pruefung", "Text"}]}]}, the texts in the language and format given. With details, each
// machine also has "Letzte": {kind: {"Pruefung": check id, "Datum": "JJJJ-MM-TT", "Wert":
// number} or null} (Sichtpruefung's Wert is 1 when it found something, else 0), and each finding
// "Pruefungen_id" (the check's id or null) and, for a concentration outside its band,
// "Nachfuellung": {"Behaeltervolumen", "Sollkonzentration", "Istkonzentration"} as numbers.
std::string FindingsJson(const CareRecord& record, Date stichtag, const NumberFormat& format,
                         Language language = Language::de, bool details = false);
// The same for findings Evaluate gave.
std::string FindingsJson(const std::vector<MachineFindings>& findings, Date stichtag,
                         const NumberFormat& format, Language language = Language::de,
                         bool details = false);

// Both files read, then merged: {"Pflegebuch": the merged document, "Bericht": {"Hinzugefuegt":
// {"Maschinen": [ids], "Pruefungen": [ids]}, "Gleich": {"Maschinen": n, "Pruefungen": n},
// "Konflikte": [{"Liste": "Maschinen" or "Pruefungen", "id", "Behalten": "eigene" or "andere",
// "Anderes": the version not kept}]}}; or, when a file is refused, {"Fehler": {"Datei": "eigene"
// or "andere", "Pfad", "Grund"}} (the reason in the language given).
std::string MergeJson(std::string_view mine, std::string_view theirs,
                      Language language = Language::de);

}  // namespace kolvaron::pflegebuch
