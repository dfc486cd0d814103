// The care record's rules at each boundary, worked out by hand: one machine (target 5 % ± 0,5,
// pH 8–9,3, intervals 1/7/7/7 days) and one check of every kind on the reference date, with the
// one value each case changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Findings.hpp"
#include "Fixtures.hpp"

namespace kolvaron::pflegebuch {
namespace {

using test::ACheck;
using test::AMachine;
using test::At;

// The same day as the fixture's default check. With nothing changed, zero days have passed, so no
// interval is due and a case sees only the effect of its own change.
const Date Stichtag = DateFromCivil(2027, 1, 4);

// Puts severity and text into one string per finding and keeps their order, so a comparison with
// the expected list checks all three at once.
std::vector<std::string> Said(const MachineFindings& m, const NumberFormat& format) {
    std::vector<std::string> texts;
    for (const Finding& f : m.findings)
        texts.push_back(std::string(SeverityName(f.severity)) + ": " + FindingText(f, format));
    return texts;
}

// One row of the boundary table: change is applied to a fresh machine and check before they are
// evaluated, and expected lists the findings in order, empty when there is nothing to report.
struct Case {
    const char* what;
    std::function<void(Machine&, Check&)> change;
    std::vector<std::string> expected;
};

// The limits themselves still pass; a finding needs a value beyond them. Days are counted between
// dates as written in the times, without conversion: 2027-01-05T00:30+01:00 is still the 4th in
// UTC, yet it lies after the reference date and is ignored, which leaves the machine with no check
// at all.
TEST(PflegebuchRules, BoundariesWorkedByHand) {
    // Measured values are compared as whole hundredths, the precision they are shown with. Nitrite
    // of 20.004 becomes 2000 and equals the limit, while 20.01 becomes 2001 and exceeds it, so a
    // message cannot say that 20 is over 20.
    const std::vector<Case> cases = {
        {"all in order", [](Machine&, Check&) {}, {}},
        {"nitrite at the limit", [](Machine&, Check& c) { c.Nitrit = 20; }, {}},
        {"nitrite a hundredth above",
         [](Machine&, Check& c) { c.Nitrit = 20.01; },
         {"Grenzwert: Nitrit 20,01 mg/l: über dem Grenzwert von 20 mg/l (TRGS 611)"}},
        {"nitrite that rounds to the limit", [](Machine&, Check& c) { c.Nitrit = 20.004; }, {}},
        {"nitrite 25",
         [](Machine&, Check& c) { c.Nitrit = 25; },
         {"Grenzwert: Nitrit 25 mg/l: über dem Grenzwert von 20 mg/l (TRGS 611)"}},
        {"pH at the minimum", [](Machine&, Check& c) { c.pH = 8.0; }, {}},
        {"pH below the minimum",
         [](Machine&, Check& c) { c.pH = 7.99; },
         {"Warnung: pH-Wert 7,99 außerhalb 8–9,3"}},
        {"pH at the maximum", [](Machine&, Check& c) { c.pH = 9.3; }, {}},
        {"pH above the maximum",
         [](Machine&, Check& c) { c.pH = 9.31; },
         {"Warnung: pH-Wert 9,31 außerhalb 8–9,3"}},
        {"pH 7,6 in the machine's own band",
         [](Machine& m, Check& c) {
             // The machine's own band replaces the default 8–9.3, both in the comparison and in
             // the text.
             m.pHMin = 8.4;
             m.pHMax = 9.2;
             c.pH = 7.6;
         },
         {"Warnung: pH-Wert 7,6 außerhalb 8,4–9,2"}},
        {"a drop of exactly 0,5",
         [](Machine& m, Check& c) {
             // 900 − 850 = 50 hundredths, and only a drop of more than 50 is reported.
             m.pHErstbefuellung = 9.0;
             c.pH = 8.5;
         },
         {}},
        // 9.1 − 8.6 is 0.4999999999999991 in double: as whole hundredths it is 50.
        {"a drop of 0,5 that double arithmetic misses",
         [](Machine& m, Check& c) {
             // 910 − 860 = 50 hundredths, the same result as in the case before.
             m.pHErstbefuellung = 9.1;
             c.pH = 8.6;
         },
         {}},
        {"a drop of 0,51",
         [](Machine& m, Check& c) {
             // 900 − 849 = 51 hundredths, the smallest drop that is reported. The pH itself is
             // within the band, so this finding stands alone.
             m.pHErstbefuellung = 9.0;
             c.pH = 8.49;
         },
         {"Warnung: pH-Wert 8,49: mehr als 0,5 unter der Erstbefüllung (9)"}},
        {"out of band and dropped, both said",
         [](Machine& m, Check& c) {
             // 7.6 is below 8, and the drop is 910 − 760 = 150 hundredths. The two checks are
             // independent, and the band is reported first.
             m.pHErstbefuellung = 9.1;
             c.pH = 7.6;
         },
         {"Warnung: pH-Wert 7,6 außerhalb 8–9,3",
          "Warnung: pH-Wert 7,6: mehr als 0,5 unter der Erstbefüllung (9,1)"}},
        {"concentration at Soll − Toleranz", [](Machine&, Check& c) { c.Konzentration = 4.5; }, {}},
        {"concentration at Soll + Toleranz", [](Machine&, Check& c) { c.Konzentration = 5.5; }, {}},
        {"concentration a hundredth below",
         [](Machine&, Check& c) { c.Konzentration = 4.49; },
         {"Hinweis: Konzentration 4,49 %: unter dem Soll von 5 % ± 0,5"}},
        {"concentration a hundredth above",
         [](Machine&, Check& c) { c.Konzentration = 5.51; },
         {"Hinweis: Konzentration 5,51 %: über dem Soll von 5 % ± 0,5"}},
        {"a tolerance of 0: only the target itself",
         [](Machine& m, Check& c) {
             // With no tolerance both edges coincide at 500 hundredths, so 501 is already above.
             m.Toleranz = 0;
             c.Konzentration = 5.01;
         },
         {"Hinweis: Konzentration 5,01 %: über dem Soll von 5 % ± 0"}},
        // A reading: R · F, doubled when the sample was diluted 1:1.
        {"a reading diluted 1:1 at the lower edge",
         [](Machine&, Check& c) {
             // The fixture's given concentration has to be removed first, because it would take
             // precedence over the reading.
             c.Konzentration.reset();
             // 2.25 · 1 · 2 = 4.5, exactly the lower edge. The factor is left empty, so the
             // machine's default of 1 applies.
             c.Refraktometer = Reading{2.25, std::nullopt, true};
         },
         {}},
        {"a reading diluted 1:1 below",
         [](Machine&, Check& c) {
             c.Konzentration.reset();
             // 2.2 · 1 · 2 = 4.4, below 4.5.
             c.Refraktometer = Reading{2.2, std::nullopt, true};
         },
         {"Hinweis: Konzentration 4,4 %: unter dem Soll von 5 % ± 0,5"}},
        {"the same reading undiluted",
         [](Machine&, Check& c) {
             c.Konzentration.reset();
             // Without the dilution flag nothing is doubled, and 2.2 stays 2.2.
             c.Refraktometer = Reading{2.2, std::nullopt, false};
         },
         {"Hinweis: Konzentration 2,2 %: unter dem Soll von 5 % ± 0,5"}},
        {"the machine's factor",
         [](Machine& m, Check& c) {
             m.Refraktometerfaktor = 1.2;
             c.Konzentration.reset();
             // 3.5 · 1.2 = 4.2: with no factor of its own, the reading uses the machine's.
             c.Refraktometer = Reading{3.5, std::nullopt, false};
         },
         {"Hinweis: Konzentration 4,2 %: unter dem Soll von 5 % ± 0,5"}},
        {"the reading's own factor before the machine's",
         [](Machine& m, Check& c) {
             m.Refraktometerfaktor = 1.2;
             c.Konzentration.reset();
             // 2.6 · 2.2 = 5.72, above the target. The machine's 1.2 would give 3.12 and a finding
             // in the other direction, so the result shows which factor was used.
             c.Refraktometer = Reading{2.6, 2.2, false};
         },
         {"Hinweis: Konzentration 5,72 %: über dem Soll von 5 % ± 0,5"}},
        {"a given concentration before the reading",
         [](Machine&, Check& c) {
             // Taken alone, this reading would give 1 % and a finding. The fixture's given 5 %
             // wins, so there is none.
             c.Refraktometer = Reading{1, std::nullopt, false};
         },
         {}},
        {"a visual check that found something",
         [](Machine&, Check& c) {
             c.Sichtpruefung = VisualCheck{true, "Schaum, Geruch"};
         },
         {"Warnung: Sichtprüfung auffällig: Schaum, Geruch"}},
        {"a visual check that found something, no remark",
         [](Machine&, Check& c) {
             // Without a remark the text ends after the word itself, with no trailing colon.
             c.Sichtpruefung = VisualCheck{true, ""};
         },
         {"Warnung: Sichtprüfung auffällig"}},
        // Due: d ≥ interval days before the reference date, said as d − interval.
        {"checked 6 days ago, weekly",
         [](Machine& m, Check& c) {
             // The daily visual check would be overdue in this case, so its interval is raised to
             // keep the expected list to the weekly kinds.
             m.Intervalle.Sichtpruefung = 30;
             c.Zeitpunkt = At("2026-12-29T08:00:00+01:00");
         },
         {}},
        {"checked on the interval's day",
         [](Machine& m, Check& c) {
             m.Intervalle.Sichtpruefung = 30;
             // Seven calendar days before the 4th, although only six days and a minute have passed
             // by the start of that day. The time of day plays no part.
             c.Zeitpunkt = At("2026-12-28T23:59:00+01:00");
         },
         {"Warnung: Konzentration heute fällig", "Warnung: pH-Wert heute fällig",
          "Warnung: Nitrit heute fällig"}},
        {"the day after",
         [](Machine& m, Check& c) {
             m.Intervalle.Sichtpruefung = 30;
             m.Intervalle.pH = 8;
             m.Intervalle.Nitrit = 9;
             // Eight days before the reference date: 8 − 7 = 1 day for the concentration, 8 − 8 =
             // 0 and so due today for pH, and nitrite with an interval of 9 is not due yet.
             c.Zeitpunkt = At("2026-12-27T00:00:00+01:00");
         },
         {"Warnung: Konzentration fällig seit 1 Tag", "Warnung: pH-Wert heute fällig"}},
        {"three days past",
         [](Machine& m, Check& c) {
             m.Intervalle = {1, 7, 30, 30};
             // Ten days back: 10 − 1 = 9 for the visual check and 10 − 7 = 3 for the
             // concentration. The intervals of 30 keep pH and nitrite out.
             c.Zeitpunkt = At("2026-12-25T08:00:00+01:00");
         },
         {"Warnung: Sichtprüfung fällig seit 9 Tagen",
          "Warnung: Konzentration fällig seit 3 Tagen"}},
        {"daily, checked yesterday",
         [](Machine&, Check& c) { c.Zeitpunkt = At("2027-01-03T08:00:00+01:00"); },
         {"Warnung: Sichtprüfung heute fällig"}},
        // The date as the time writes it, in its own offset: 23:30 in New York is the 4th there,
        // though it is the 5th in UTC.
        {"the local date of a time west of UTC",
         [](Machine&, Check& c) { c.Zeitpunkt = At("2027-01-04T23:30:00-05:00"); },
         {}},
        {"a check after the reference date does not count",
         [](Machine&, Check& c) { c.Zeitpunkt = At("2027-01-05T00:30:00+01:00"); },
         {"Warnung: Sichtprüfung noch nie geprüft", "Warnung: Konzentration noch nie geprüft",
          "Warnung: pH-Wert noch nie geprüft", "Warnung: Nitrit noch nie geprüft"}},
        {"Grenzwert first, then Warnung, then Hinweis",
         [](Machine&, Check& c) {
             // The three values go in from least to most severe, so the expected list holds only
             // if findings are sorted by severity and not by kind.
             c.Konzentration = 6;
             c.pH = 9.5;
             c.Nitrit = 30;
         },
         {"Grenzwert: Nitrit 30 mg/l: über dem Grenzwert von 20 mg/l (TRGS 611)",
          "Warnung: pH-Wert 9,5 außerhalb 8–9,3",
          "Hinweis: Konzentration 6 %: über dem Soll von 5 % ± 0,5"}},
    };
    for (const Case& c : cases) {
        CareRecord record;
        record.Maschinen.push_back(AMachine());
        record.Pruefungen.push_back(ACheck());
        // Applied to the copies already inside the record, and to new ones for each case, so no
        // change carries over into the next.
        c.change(record.Maschinen[0], record.Pruefungen[0]);
        const auto result = Evaluate(record, Stichtag);
        // A failed assertion leaves the whole test, so the remaining cases do not run; the name
        // printed here is the one that stopped it.
        ASSERT_EQ(result.size(), 1u) << c.what;
        EXPECT_EQ(Said(result[0], NumberFormat::German()), c.expected) << c.what;
        // The status must match the most severe finding. As the expected list is ordered by
        // severity, its first entry is enough to derive it, and an empty list means in order.
        const Status expected = c.expected.empty()                       ? Status::InOrdnung
                                : c.expected[0].starts_with("Grenzwert") ? Status::Grenzwert
                                : c.expected[0].starts_with("Warnung")   ? Status::Warnung
                                                                         : Status::Hinweis;
        EXPECT_EQ(result[0].status, expected) << c.what;
    }
}

TEST(PflegebuchRules, LatestOfEachKindByInstant) {
    CareRecord record;
    record.Maschinen.push_back(AMachine());
    // Written earlier on the clock, but an hour later as an instant.
    Check later = ACheck("p1", "m1", "2027-01-04T08:00:00-01:00");
    // Outside the band, so choosing the wrong check shows: p1 at 08:00-01:00 is 09:00 UTC, while
    // p2 at 09:30+01:00 is 08:30 UTC and has an unremarkable 8.8.
    later.pH = 9.5;
    Check earlier = ACheck("p2", "m1", "2027-01-04T09:30:00+01:00");
    // A nitrite-only check later still: the other kinds keep their latest.
    Check nitrite = ACheck("p3", "m1", "2027-01-04T12:00:00+01:00");
    nitrite.Sichtpruefung.reset();
    nitrite.Konzentration.reset();
    nitrite.pH.reset();
    nitrite.Nitrit = 21;
    // In the list p1 stands before the earlier p2, so taking the last entry that has a pH would be
    // wrong here.
    record.Pruefungen = {later, earlier, nitrite};
    const auto result = Evaluate(record, Stichtag);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(Said(result[0], NumberFormat::German()),
              (std::vector<std::string>{
                  "Grenzwert: Nitrit 21 mg/l: über dem Grenzwert von 20 mg/l (TRGS 611)",
                  "Warnung: pH-Wert 9,5 außerhalb 8–9,3"}));
    // The latest check is kept separately for each kind, indexed by Kind, so one machine can point
    // to different checks: p1 for pH, and p3 for nitrite.
    EXPECT_EQ(result[0].latest[std::size_t(Kind::pH)].check->id, "p1");
    EXPECT_EQ(result[0].latest[std::size_t(Kind::Nitrit)].check->id, "p3");
}

TEST(PflegebuchRules, MachinesNeverCheckedAndArchived) {
    CareRecord record;
    record.Maschinen = {AMachine("m1"), AMachine("m2"), AMachine("m3")};
    record.Maschinen[1].archiviert = true;
    record.Pruefungen = {ACheck("p1", "m1"), ACheck("p2", "m2")};
    // Far above the limit of 20, so the archived m2 would stand out as a Grenzwert if it were
    // evaluated.
    record.Pruefungen[1].Nitrit = 99;
    const auto result = Evaluate(record, Stichtag);
    // Archived machines are left out of the result altogether, so positions in it do not match
    // those in Maschinen: m3 is third in the record and second here.
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].machine->id, "m1");
    EXPECT_EQ(result[0].status, Status::InOrdnung);
    EXPECT_EQ(result[1].machine->id, "m3");
    EXPECT_EQ(result[1].status, Status::Warnung);
    // One finding for each kind of check. Having no check at all is a Warnung, not an empty and
    // therefore good result.
    EXPECT_EQ(result[1].findings.size(), 4u);
    for (const Finding& f : result[1].findings)
        EXPECT_EQ(f.text, TextId::Pflegebuch_Finding_NeverChecked);
}

TEST(PflegebuchRules, FiguresInTheRegionalFormatAndTheRefillSuggested) {
    CareRecord record;
    record.Maschinen.push_back(AMachine());
    record.Maschinen[0].pHErstbefuellung = 9.1;
    record.Pruefungen.push_back(ACheck());
    record.Pruefungen[0].pH = 7.6;
    record.Pruefungen[0].Konzentration = 4.2;
    const auto result = Evaluate(record, Stichtag);
    EXPECT_EQ(Said(result[0], NumberFormat::English()),
              (std::vector<std::string>{
                  "Warnung: pH-Wert 7.6 außerhalb 8–9.3",
                  "Warnung: pH-Wert 7.6: mehr als 0.5 unter der Erstbefüllung (9.1)",
                  "Hinweis: Konzentration 4.2 %: unter dem Soll von 5 % ± 0.5"}));
    // Hinweis is the lowest severity and sorts last, behind the two pH warnings.
    const Finding& hint = result[0].findings.back();
    ASSERT_TRUE(hint.refill);
    EXPECT_EQ(hint.refill->Behaeltervolumen, 1000.0f);
    EXPECT_EQ(hint.refill->Sollkonzentration, 5.0f);
    // The suggestion carries the figures as float, so they are compared with float literals; the
    // double 4.2 would not equal 4.2f.
    EXPECT_EQ(hint.refill->Istkonzentration, 4.2f);
    // Rounded to two places and written without a thousands separator.
    EXPECT_EQ(FigureText(Hundredths(1234567.891), NumberFormat::German()), "1234567,89");
    // 3e20 in hundredths is 3e22, far beyond a 64-bit integer, and must still produce a readable
    // figure.
    EXPECT_EQ(FigureText(Hundredths(3e20), NumberFormat::German()), "3E+20");
}

TEST(PflegebuchRules, PluralFormsForEveryCount) {
    CareRecord record;
    record.Maschinen.push_back(AMachine());
    // Only nitrite has a short interval. The other three at 1000 days stay silent for every date
    // tried, so each result has a single finding.
    record.Maschinen[0].Intervalle = {1000, 1000, 1000, 1};
    record.Pruefungen.push_back(ACheck());
    for (const auto& [days, text] :
         std::vector<std::pair<int, std::string>>{{1, "Nitrit heute fällig"},
                                                  {2, "Nitrit fällig seit 1 Tag"},
                                                  {3, "Nitrit fällig seit 2 Tagen"},
                                                  {22, "Nitrit fällig seit 21 Tagen"}}) {
        // The reference date moves while the check stays. With an interval of 1, the days overdue
        // are days − 1: 0 reads as due today, 1 takes the singular, and 2 and 21 the plural. 21 is
        // included because a plural rule that looks at the last digit would treat it like 1.
        const auto result = Evaluate(record, {Stichtag.days + days});
        ASSERT_EQ(result[0].findings.size(), 1u);
        EXPECT_EQ(FindingText(result[0].findings[0], NumberFormat::German()), text);
    }
}

}  // namespace
}  // namespace kolvaron::pflegebuch
