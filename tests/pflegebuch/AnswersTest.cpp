// The care record's JSON answers for the front ends: the findings with and without details, and
// a merge of two files with its report.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Answers.hpp"
#include "Exchange.hpp"
#include "Fixtures.hpp"

namespace kolvaron::pflegebuch {
namespace {

using test::ACheck;
using test::AMachine;
using Json = nlohmann::json;

// One machine and one check with a single value off target: 4.2 % lies below 5 − 0.5 = 4.5 %, so
// exactly one Hinweis results. The fixtures' other values raise nothing on the day of the check.
CareRecord ARecord() {
    CareRecord r;
    r.Maschinen = {AMachine("m1")};
    r.Pruefungen = {ACheck("p1", "m1")};
    r.Pruefungen[0].Konzentration = 4.2;
    return r;
}

TEST(PflegebuchAnswers, FindingsAsTheCliWritesThemAndWithDetails) {
    const Date day = DateFromCivil(2027, 1, 4);
    // Compared as parsed JSON, so key order and spacing do not matter, but an extra field does:
    // the details requested further down must not appear in this short form.
    const Json plain = Json::parse(FindingsJson(ARecord(), day, NumberFormat::German()));
    EXPECT_EQ(plain, Json::parse(R"({"Stichtag": "2027-01-04", "Maschinen": [{"id": "m1",
        "Name": "Drehzentrum DZ 3", "Status": "Hinweis", "Befunde": [{"Art": "Hinweis",
        "Pruefung": "Konzentration",
        "Text": "Konzentration 4,2 %: unter dem Soll von 5 % ± 0,5"}]}]})"));
    // Number format and language are separate arguments: the sentence stays German while the
    // decimal comma becomes a point.
    const Json detailed =
        Json::parse(FindingsJson(ARecord(), day, NumberFormat::English(), Language::de, true));
    const Json& machine = detailed["Maschinen"][0];
    EXPECT_EQ(machine["Befunde"][0]["Text"], "Konzentration 4.2 %: unter dem Soll von 5 % ± 0.5");
    EXPECT_EQ(machine["Befunde"][0]["Pruefungen_id"], "p1");
    // The refill figures must equal the double 4.2. A float 4.2f widened to double is 4.1999998…
    // and would fail here.
    EXPECT_EQ(machine["Befunde"][0]["Nachfuellung"],
              Json::parse(R"({"Behaeltervolumen": 1000, "Sollkonzentration": 5,
                  "Istkonzentration": 4.2})"));
    EXPECT_EQ(machine["Letzte"]["pH"], Json::parse(R"({"Pruefung": "p1", "Datum": "2027-01-04",
                                                      "Wert": 8.8})"));
    // An unremarkable visual check is given as the number 0; a JSON false would not compare equal
    // to it.
    EXPECT_EQ(machine["Letzte"]["Sichtpruefung"]["Wert"], 0);
}

TEST(PflegebuchAnswers, AMergeWithItsReport) {
    const CareRecord mine = ARecord();
    CareRecord theirs = mine;
    theirs.Pruefungen[0].pH = 8.1;
    // Noon is later than the 08:30 of the original p1, so their version wins and the conflict
    // below carries the losing pH of 8.8.
    theirs.Pruefungen[0].geaendert = test::At("2027-01-04T12:00:00+01:00");
    theirs.Pruefungen.push_back(ACheck("p2", "m1", "2027-01-05T08:00:00+01:00"));
    const Json answer = Json::parse(MergeJson(WriteCareRecord(mine), WriteCareRecord(theirs)));
    const Json& report = answer["Bericht"];
    EXPECT_EQ(report["Hinzugefuegt"]["Pruefungen"], Json::parse(R"(["p2"])"));
    EXPECT_EQ(report["Gleich"]["Maschinen"], 1);
    ASSERT_EQ(report["Konflikte"].size(), 1u);
    EXPECT_EQ(report["Konflikte"][0]["Liste"], "Pruefungen");
    EXPECT_EQ(report["Konflikte"][0]["Behalten"], "andere");
    EXPECT_EQ(report["Konflikte"][0]["Anderes"]["pH"], 8.8);
    // The merged document is a file as the writer writes it.
    const ReadResult merged = ReadCareRecord(answer["Pflegebuch"].dump());
    ASSERT_TRUE(merged.record);
    EXPECT_EQ(merged.record->Pruefungen.size(), 2u);
    EXPECT_EQ(merged.record->Pruefungen[0].pH, 8.1);
    // A file merged into itself: the same document, nothing added, no conflict.
    const std::string file = WriteCareRecord(mine);
    // The same text on both sides leaves only the writer's own output to compare with.
    const Json self = Json::parse(MergeJson(file, file));
    EXPECT_EQ(self["Pflegebuch"], Json::parse(file));
    EXPECT_TRUE(self["Bericht"]["Konflikte"].empty());
    // A refused file says which and why.
    const Json refused = Json::parse(MergeJson(file, R"({"Format": "x"})"));
    EXPECT_EQ(refused, Json::parse(R"({"Fehler": {"Datei": "andere", "Pfad": "$.Format",
        "Grund": "muss \"kolvaron-pflegebuch\" sein: die Datei ist kein Pflegebuch"}})"));
}

}  // namespace
}  // namespace kolvaron::pflegebuch
