// The care record's JSON answers, with nlohmann/json for the escaping and the numbers.
#include "Answers.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "Exchange.hpp"
#include "Merge.hpp"
#include "Translation.hpp"

namespace kolvaron::pflegebuch {

namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A float as the calculator writes it (seven significant digits), as a JSON number: 4.2, not
// the float's 4.199999809265137.
// (Read by nlohmann, which does not depend on the C library's locale as strtod alone would.)
Json Figure(float value) { return Json::parse(FormatNumberText(value, NumberFormat::English())); }

// A kind without a check becomes JSON null. Otherwise the stored hundredths are divided as a
// double, so 425 is written as 4.25.
Json LatestJson(const Latest& latest) {
    if (!latest.check) return nullptr;
    return {{"Pruefung", latest.check->id},
            {"Datum", FormatDate(latest.check->Zeitpunkt.localDate())},
            {"Wert", latest.hundredths / 100.0}};
}

}  // namespace

// Evaluates the record first and hands the findings to the overload below, so both forms give the
// same JSON.
std::string FindingsJson(const CareRecord& record, Date stichtag, const NumberFormat& format,
                         Language language, bool details) {
    return FindingsJson(Evaluate(record, stichtag), stichtag, format, language, details);
}

std::string FindingsJson(const std::vector<MachineFindings>& all, Date stichtag,
                         const NumberFormat& format, Language language, bool details) {
    Json machines = Json::array();
    for (const MachineFindings& m : all) {
        // Starts as an explicit array so that a machine without findings gets [] and not null.
        Json findings = Json::array();
        for (const Finding& f : m.findings) {
            // A braced list whose elements are all pairs starting with a string becomes an object
            // in nlohmann/json. The ordered type keeps the keys in the order written here.
            Json finding = {{"Art", SeverityName(f.severity)},
                            {"Pruefung", KindName(f.kind)},
                            {"Text", FindingText(f, format, language)}};
            if (details) {
                // The key is present even without a check, then as null. Both branches are wrapped
                // in Json to give the conditional one type.
                finding["Pruefungen_id"] = f.check ? Json(f.check->id) : Json(nullptr);
                // Unlike Pruefungen_id, this key is left out when there is no refill, so a reader
                // must test for its presence.
                if (f.refill)
                    finding["Nachfuellung"] = {
                        {"Behaeltervolumen", Figure(f.refill->Behaeltervolumen)},
                        {"Sollkonzentration", Figure(f.refill->Sollkonzentration)},
                        {"Istkonzentration", Figure(f.refill->Istkonzentration)}};
            }
            findings.push_back(std::move(finding));
        }
        Json machine = {{"id", m.machine->id},
                        {"Name", m.machine->Name},
                        {"Status", StatusName(m.status)},
                        {"Befunde", std::move(findings)}};
        if (details) {
            Json latest = Json::object();
            // Takes the index as the Kind, so latest must be ordered like the enum, whose values
            // must run from 0 to KindCount - 1. A kind never checked still gets its key, with
            // null.
            for (std::size_t k = 0; k < KindCount; ++k)
                latest[std::string(KindName(static_cast<Kind>(k)))] = LatestJson(m.latest[k]);
            machine["Letzte"] = std::move(latest);
        }
        machines.push_back(std::move(machine));
    }
    return Dump({{"Stichtag", FormatDate(stichtag)}, {"Maschinen", std::move(machines)}});
}

// The reading order decides which error is reported: when both files are bad, only the one in mine
// is named.
std::string MergeJson(std::string_view mine, std::string_view theirs, Language language) {
    const ReadResult a = ReadCareRecord(mine);
    // The second file is read only if the first was accepted; otherwise an empty result stands in
    // its place.
    const ReadResult b = a.record ? ReadCareRecord(theirs) : ReadResult{};
    if (!a.record || !b.record) {
        // If the first record exists, the second must be the one that failed; the Datei value
        // below follows the same test.
        const ReadError& e = a.record ? b.error : a.error;
        return Dump({{"Fehler",
                      {{"Datei", a.record ? "andere" : "eigene"},
                       {"Pfad", e.path},
                       {"Grund", Translated(e.reason, language)}}}});
    }
    const MergeResult merged = Merge(*a.record, *b.record);
    const MergeReport& r = merged.report;
    Json addedMachines = Json::array(), addedChecks = Json::array(), conflicts = Json::array();
    // The report holds indexes into the merged lists, not into either input, so merged.record must
    // not be reordered before the ids are read.
    for (const std::size_t i : r.addedMachines)
        addedMachines.push_back(merged.record.Maschinen[i].id);
    for (const std::size_t i : r.addedChecks) addedChecks.push_back(merged.record.Pruefungen[i].id);
    // The version not kept is written by the exchange writer and parsed again, so it nests as an
    // object instead of an escaped string.
    for (const auto& c : r.machineConflicts)
        conflicts.push_back({{"Liste", "Maschinen"},
                             {"id", c.kept.id},
                             {"Behalten", c.keptTheirs ? "andere" : "eigene"},
                             {"Anderes", Json::parse(WriteMachine(c.other))}});
    for (const auto& c : r.checkConflicts)
        conflicts.push_back({{"Liste", "Pruefungen"},
                             {"id", c.kept.id},
                             {"Behalten", c.keptTheirs ? "andere" : "eigene"},
                             {"Anderes", Json::parse(WriteCheck(c.other))}});
    // The merged document goes in as the writer writes it, whose bytes are the file's.
    std::string out = "{\"Pflegebuch\":";
    // Inserted as text because parsing and dumping it again could change its layout. Only the
    // trailing newlines are dropped, so that the next key follows directly.
    std::string document = WriteCareRecord(merged.record);
    while (!document.empty() && document.back() == '\n') document.pop_back();
    out += document;
    out += ",\"Bericht\":";
    out +=
        Dump({{"Hinzugefuegt",
               {{"Maschinen", std::move(addedMachines)}, {"Pruefungen", std::move(addedChecks)}}},
              {"Gleich", {{"Maschinen", r.sameMachines}, {"Pruefungen", r.sameChecks}}},
              {"Konflikte", std::move(conflicts)}});
    // Closes the outer object opened by hand before Pflegebuch; Dump closed only the report's own
    // braces.
    out += '}';
    return out;
}

}  // namespace kolvaron::pflegebuch
