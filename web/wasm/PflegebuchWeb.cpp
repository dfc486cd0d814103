// The care record's door to the core, a module of its own that the page loads only when the
// record is first opened: the findings, the exchange file's reader and writer, and the merge of a
// backup, by the code kolvaron-cli runs. Documents go in as the exchange format's JSON text and
// answers come out as UTF-8 texts, each in one buffer that lives here between calls.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "Catalogue.hpp"
#include "Exchange.hpp"
#include "Findings.hpp"
#include "Merge.hpp"
#include "NumberText.hpp"
#include "Record.hpp"

namespace {

using namespace kolvaron;
using namespace kolvaron::pflegebuch;
using Json = nlohmann::ordered_json;

std::string input;
std::string output;

std::string_view Piece(std::size_t& at, std::size_t size) {
    const std::string_view all(input);
    const std::string_view piece = all.substr(std::min(at, all.size()), size);
    at += size;
    return piece;
}

std::string Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// {"Fehler": "PATH: REASON"} for a document the reader refuses.
std::string Refusal(const ReadError& error, std::string_view which) {
    Json answer = {{"Fehler", error.Message()}};
    if (!which.empty()) answer["Dokument"] = which;
    return Dump(answer);
}

// The findings as kolvaron-cli --pflegebuch --json writes them, and beside that whether a
// finding says a check is due, and for a concentration finding the refill it suggests.
std::string FindingsJson(const CareRecord& record, Date stichtag, const NumberFormat& format,
                         Language language) {
    Json machines = Json::array();
    for (const MachineFindings& m : Evaluate(record, stichtag)) {
        Json findings = Json::array();
        for (const Finding& f : m.findings) {
            Json one = {{"Art", SeverityName(f.severity)},
                        {"Pruefung", KindName(f.kind)},
                        {"Text", FindingText(f, format, language)}};
            // The overview puts machines with a check due first.
            if (f.text == TextId::Pflegebuch_Finding_DueSince ||
                f.text == TextId::Pflegebuch_Finding_DueToday ||
                f.text == TextId::Pflegebuch_Finding_NeverChecked)
                one["faellig"] = true;
            if (f.refill)
                one["Nachfuellung"] = {{"Behaeltervolumen", f.refill->Behaeltervolumen},
                                       {"Sollkonzentration", f.refill->Sollkonzentration},
                                       {"Istkonzentration", f.refill->Istkonzentration}};
            findings.push_back(std::move(one));
        }
        machines.push_back({{"id", m.machine->id},
                            {"Name", m.machine->Name},
                            {"Status", StatusName(m.status)},
                            {"Befunde", std::move(findings)}});
    }
    return Dump({{"Stichtag", FormatDate(stichtag)}, {"Maschinen", std::move(machines)}});
}

template <typename Item>
Json Conflicts(const std::vector<Conflict<Item>>& conflicts, std::string_view kind) {
    Json list = Json::array();
    for (const Conflict<Item>& c : conflicts)
        list.push_back({{"Art", kind},
                        {"id", c.kept.id},
                        {"behalten", c.keptTheirs ? "Sicherung" : "Pflegebuch"},
                        {"behaltenGeaendert", FormatTime(c.kept.geaendert)},
                        {"andereGeaendert", FormatTime(c.other.geaendert)}});
    return list;
}

}  // namespace

extern "C" {

// Room for size bytes of input; the page copies its texts in and then calls one of the below.
EMSCRIPTEN_KEEPALIVE char* pb_input(std::size_t size) {
    input.assign(size, '\0');
    return input.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t pb_output_size() { return output.size(); }

// The findings for the document in the input (its first docSize bytes), on the date that
// follows it ("JJJJ-MM-TT"), with the figures in the format of the two separators after that,
// in the language whose code comes last. {"Fehler": …} for a document the reader refuses.
EMSCRIPTEN_KEEPALIVE const char* pb_befunde(std::size_t docSize, std::size_t dateSize,
                                            std::size_t decimalSize, std::size_t groupSize,
                                            std::size_t languageSize) {
    std::size_t at = 0;
    const std::string_view doc = Piece(at, docSize);
    const std::string_view date = Piece(at, dateSize);
    NumberFormat format;
    format.decimalSeparator = std::string(Piece(at, decimalSize));
    format.groupSeparator = std::string(Piece(at, groupSize));
    const Language language = LanguageFromCode(Piece(at, languageSize)).value_or(Language::de);
    try {
        const std::optional<Date> stichtag = ParseDate(date);
        ReadResult read = ReadCareRecord(doc);
        if (!read.record)
            output = Refusal(read.error, "");
        else if (!stichtag)
            output = Dump({{"Fehler", "Stichtag"}});
        else
            output = FindingsJson(*read.record, *stichtag, format, language);
    } catch (const std::exception&) {
        output = Dump({{"Fehler", "Speicher"}});
    }
    return output.data();
}

// The exchange file of the document in the input, as the core writes it: read and written
// again, so that what the user keeps is exactly the current Version. {"Fehler": …} (which no
// file begins with) where the reader refuses it.
EMSCRIPTEN_KEEPALIVE const char* pb_schreiben(std::size_t docSize) {
    std::size_t at = 0;
    try {
        ReadResult read = ReadCareRecord(Piece(at, docSize));
        output = read.record ? WriteCareRecord(*read.record) : Refusal(read.error, "");
    } catch (const std::exception&) {
        output = Dump({{"Fehler", "Speicher"}});
    }
    return output.data();
}

// Merges the file that follows the record in the input into the record: {"Aenderungen": a file
// of what the record takes from the other (what it adds and the later versions it keeps),
// "Bericht": {counts, Konflikte}, "Andere": a file of the versions not kept, or null}, or
// {"Fehler": …, "Dokument": "Sicherung" or "Pflegebuch"}. The page writes only the changes, so
// a merge that changes little writes little.
EMSCRIPTEN_KEEPALIVE const char* pb_zusammenfuehren(std::size_t mineSize, std::size_t theirsSize) {
    std::size_t at = 0;
    const std::string_view mineText = Piece(at, mineSize);
    const std::string_view theirsText = Piece(at, theirsSize);
    try {
        ReadResult mine = ReadCareRecord(mineText);
        if (!mine.record) {
            output = Refusal(mine.error, "Pflegebuch");
            return output.data();
        }
        ReadResult theirs = ReadCareRecord(theirsText);
        if (!theirs.record) {
            output = Refusal(theirs.error, "Sicherung");
            return output.data();
        }
        MergeResult merged = Merge(*mine.record, *theirs.record);
        const MergeReport& r = merged.report;
        Json conflicts = Conflicts(r.machineConflicts, "Maschine");
        for (Json& c : Conflicts(r.checkConflicts, "Pruefung")) conflicts.push_back(std::move(c));
        // The versions the merge did not keep, as a file of their own: nothing is dropped
        // without the user having it.
        CareRecord others;
        CareRecord changes;
        for (const std::size_t i : r.addedMachines)
            changes.Maschinen.push_back(merged.record.Maschinen[i]);
        for (const std::size_t i : r.addedChecks)
            changes.Pruefungen.push_back(merged.record.Pruefungen[i]);
        for (const auto& c : r.machineConflicts) {
            others.Maschinen.push_back(c.other);
            if (c.keptTheirs) changes.Maschinen.push_back(c.kept);
        }
        for (const auto& c : r.checkConflicts) {
            others.Pruefungen.push_back(c.other);
            if (c.keptTheirs) changes.Pruefungen.push_back(c.kept);
        }
        Json answer = {{"Aenderungen", WriteCareRecord(changes)},
                       {"Bericht",
                        {{"neueMaschinen", r.addedMachines.size()},
                         {"neuePruefungen", r.addedChecks.size()},
                         {"gleicheMaschinen", r.sameMachines},
                         {"gleichePruefungen", r.sameChecks},
                         {"Konflikte", std::move(conflicts)}}},
                       {"Andere", others.Maschinen.empty() && others.Pruefungen.empty()
                                      ? Json(nullptr)
                                      : Json(WriteCareRecord(others))}};
        output = Dump(answer);
    } catch (const std::exception&) {
        output = Dump({{"Fehler", "Speicher"}});
    }
    return output.data();
}

// The concentration of a reading (°Brix) with its factor, the sample diluted 1:1 or not, by the
// core's rule for a check; NaN where the product leaves the float range.
EMSCRIPTEN_KEEPALIVE double pb_konzentration(double reading, double factor, int diluted) {
    Check check;
    check.Refraktometer = Reading{reading, factor, diluted != 0};
    const Machine machine;
    const std::optional<float> value = CheckConcentration(check, machine);
    return value ? static_cast<double>(*value) : std::numeric_limits<double>::quiet_NaN();
}
}
