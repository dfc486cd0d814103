// The rules of the care record. Every comparison is on values rounded to whole hundredths, so
// that 9,0 − 8,5 is exactly 0,5 and a limit is met exactly where a user reads it.
#include "Findings.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Refill.hpp"

namespace kolvaron::pflegebuch {

namespace {

// Both limits are in hundredths, as Hundredths gives values, and both are compared with a strict
// greater-than: a Nitrit of 20,00 becomes 2000 and passes, 20,01 becomes 2001 and is a finding.
constexpr double NitritLimit = 2000;  // 20 mg/l (TRGS 611)
constexpr double PhDropLimit = 50;    // 0,5 below the first fill

// Later by Zeitpunkt; for the same instant the later change, then the greater id, so that the
// choice does not depend on the order of the file.
bool Later(const Check& a, const Check& b) {
    // A positive result means that a is the later one. The next tie-breaker is consulted where
    // this one gives zero, so two checks with different ids are always put in an order.
    if (const auto c = CompareInstants(a.Zeitpunkt, b.Zeitpunkt); c != 0) return c > 0;
    if (const auto c = CompareInstants(a.geaendert, b.geaendert); c != 0) return c > 0;
    return a.id > b.id;
}

// Replaces the holder when the new check is later, whatever the order in which checks arrive. It
// stores the check's address, so the record must stay in place for as long as the result is used.
void Consider(Latest& latest, const Check& check, double hundredths) {
    if (!latest.check || Later(check, *latest.check)) latest = {&check, hundredths};
}

// Leaves days at 0 and refill empty; Judge sets them afterwards where they apply. The order of
// figures is a contract with FindingText, which reads them back by position for the same TextId.
Finding Make(Severity severity, Kind kind, TextId text, const Check* check,
             std::array<double, 3> figures = {}) {
    Finding f;
    f.severity = severity;
    f.kind = kind;
    f.text = text;
    f.check = check;
    f.figures = figures;
    return f;
}

// Expects Evaluate to have filled latest for this machine. Findings are pushed limits first and
// due dates second, then sorted by severity, and the status is read off the first one. One check
// can give several findings, for example a value outside its range that is also overdue.
void Judge(MachineFindings& out, Date stichtag) {
    const Machine& m = *out.machine;
    std::vector<Finding>& findings = out.findings;
    const auto& latest = out.latest;
    if (const Latest& n = latest[std::size_t(Kind::Nitrit)]; n.check && n.hundredths > NitritLimit)
        findings.push_back(Make(Severity::Grenzwert, Kind::Nitrit,
                                TextId::Pflegebuch_Finding_NitriteLimit, n.check,
                                {n.hundredths, NitritLimit}));
    if (const Latest& p = latest[std::size_t(Kind::pH)]; p.check) {
        // Both ends of the range are allowed values: with pHMin 8,5 and pHMax 9,5, a reading of
        // 8,50 passes and 8,49 is reported.
        const double min = Hundredths(m.pHMin), max = Hundredths(m.pHMax);
        if (p.hundredths < min || p.hundredths > max)
            findings.push_back(Make(Severity::Warnung, Kind::pH,
                                    TextId::Pflegebuch_Finding_PhOutside, p.check,
                                    {p.hundredths, min, max}));
        if (m.pHErstbefuellung) {
            const double first = Hundredths(*m.pHErstbefuellung);
            // Judged apart from the range above, so one reading can give both pH findings. With a
            // first fill of 9,20, a reading of 8,70 differs by 50 and passes; 8,69 differs by 51
            // and is reported.
            if (first - p.hundredths > PhDropLimit)
                findings.push_back(Make(Severity::Warnung, Kind::pH,
                                        TextId::Pflegebuch_Finding_PhDrop, p.check,
                                        {p.hundredths, PhDropLimit, first}));
        }
    }
    if (const Latest& c = latest[std::size_t(Kind::Konzentration)]; c.check) {
        const double target = Hundredths(m.Sollkonzentration), tolerance = Hundredths(m.Toleranz);
        // The band includes its edges: a target of 8 with a tolerance of 1 accepts 700 to 900, so
        // 6,99 is below and 9,01 is above. The flag then also picks the text.
        const bool below = c.hundredths < target - tolerance;
        if (below || c.hundredths > target + tolerance) {
            Finding f = Make(Severity::Hinweis, Kind::Konzentration,
                             below ? TextId::Pflegebuch_Finding_ConcentrationBelow
                                   : TextId::Pflegebuch_Finding_ConcentrationAbove,
                             c.check, {c.hundredths, target, tolerance});
            // Volume and target go over as the machine holds them, while the actual concentration
            // is the rounded one: 725 hundredths become 7,25, the same figure that the text
            // quotes.
            f.refill = RefillSuggestion{static_cast<float>(m.Behaeltervolumen),
                                        static_cast<float>(m.Sollkonzentration),
                                        static_cast<float>(c.hundredths / 100.0)};
            findings.push_back(f);
        }
    }
    // The value here is a mark and not a measurement: 1 for a visual check that found something, 0
    // for one that did not. Evaluate enters a check under this kind when its Sichtpruefung is set,
    // which is why it can be dereferenced below.
    if (const Latest& s = latest[std::size_t(Kind::Sichtpruefung)]; s.check && s.hundredths != 0)
        findings.push_back(Make(Severity::Warnung, Kind::Sichtpruefung,
                                s.check->Sichtpruefung->Bemerkung.empty()
                                    ? TextId::Pflegebuch_Finding_VisualCheck
                                    : TextId::Pflegebuch_Finding_VisualCheckRemark,
                                s.check));
    // Must follow the order of the Kind enum, because the loop below uses one k for the kind, its
    // interval and its latest check.
    const std::array<std::int32_t, KindCount> intervals = {m.Intervalle.Sichtpruefung,
                                                           m.Intervalle.Konzentration,
                                                           m.Intervalle.pH, m.Intervalle.Nitrit};
    for (std::size_t k = 0; k < KindCount; ++k) {
        const Kind kind = static_cast<Kind>(k);
        const Check* check = latest[k].check;
        if (!check) {
            findings.push_back(
                Make(Severity::Warnung, kind, TextId::Pflegebuch_Finding_NeverChecked, nullptr));
            // Without a check there is no date to count from, so the kind is reported once and the
            // interval is not looked at.
            continue;
        }
        // Counts calendar days in the check's local date, not spans of 24 hours. It cannot be
        // negative, because Evaluate leaves out checks dated after the Stichtag.
        const std::int64_t d = std::int64_t{stichtag.days} - check->Zeitpunkt.localDate().days;
        // With an interval of 7 days, a check 6 days old gives nothing, one 7 days old is due
        // today with days 0, and one 9 days old is due since 2 days.
        if (d < intervals[k]) continue;
        Finding f = Make(Severity::Warnung, kind,
                         d == intervals[k] ? TextId::Pflegebuch_Finding_DueToday
                                           : TextId::Pflegebuch_Finding_DueSince,
                         check);
        f.days = d - intervals[k];
        findings.push_back(f);
    }
    // Severity is declared with the worst first, so ascending order puts Grenzwert at the front.
    // The stable sort keeps the order of pushing within a severity, so the output is the same on
    // each run.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.severity < b.severity; });
    out.status = Status::InOrdnung;
    if (!findings.empty()) {
        // Severity and Status list their names in opposite orders, so the value is mapped case by
        // case; a cast would turn Grenzwert into InOrdnung.
        switch (findings.front().severity) {
            case Severity::Grenzwert:
                out.status = Status::Grenzwert;
                break;
            case Severity::Warnung:
                out.status = Status::Warnung;
                break;
            case Severity::Hinweis:
                out.status = Status::Hinweis;
                break;
        }
    }
}

}  // namespace

// This and the two functions below index by the enum's value, so each list must keep the order of
// its enum. The views point at string literals and stay valid after the local array is gone.
std::string_view SeverityName(Severity severity) {
    constexpr std::string_view names[] = {"Grenzwert", "Warnung", "Hinweis"};
    return names[static_cast<std::size_t>(severity)];
}
std::string_view KindName(Kind kind) {
    constexpr std::string_view names[] = {"Sichtpruefung", "Konzentration", "pH", "Nitrit"};
    return names[static_cast<std::size_t>(kind)];
}
std::string_view StatusName(Status status) {
    constexpr std::string_view names[] = {"in Ordnung", "Hinweis", "Warnung", "Grenzwert"};
    return names[static_cast<std::size_t>(status)];
}

// A decimal value times 100 is often a hair off in binary, such as 434,99999999999994 for 4,35.
// Rounding makes it the whole number 435, and whole numbers of this size compare and subtract
// exactly in a double.
double Hundredths(double value) { return std::nearbyint(value * 100.0); }

// Builds the text from whole digits, so no binary remainder can show. 420 gives 4 and a fraction
// of 20, written as one digit "2"; 5 gives 0 and a fraction of 5, written as "05"; 2000 has no
// fraction and no separator.
std::string FigureText(double hundredths, const NumberFormat& format) {
    const double magnitude = std::fabs(hundredths);
    // Written as a negated comparison so that NaN takes this way out too. From 1e9 hundredths on,
    // a value of ten million, the general number text is used, which keeps the cast below within
    // std::int64_t.
    if (!(magnitude < 1e9)) return FormatNumberText(static_cast<float>(hundredths / 100.0), format);
    const auto k = static_cast<std::int64_t>(magnitude);
    std::string out = hundredths < 0 ? "-" : "";
    out += std::to_string(k / 100);
    if (const auto fraction = k % 100; fraction != 0) {
        out += format.decimalSeparator;
        out += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) out += static_cast<char>('0' + fraction % 10);
    }
    return out;
}

// A given Konzentration wins over a reading in the same check. With neither there is no value, and
// Evaluate then leaves the check out for this kind.
std::optional<float> CheckConcentration(const Check& check, const Machine& machine) {
    if (check.Konzentration) return static_cast<float>(*check.Konzentration);
    if (!check.Refraktometer) return std::nullopt;
    const Reading& r = *check.Refraktometer;
    const auto reading = static_cast<float>(r.Ablesung);
    const auto factor = static_cast<float>(r.Faktor.value_or(machine.Refraktometerfaktor));
    // A diluted sample counts double: a reading of 3,2 with factor 1,5 gives 4,8, or 9,6 when
    // verduennt is set. The widths of the steps are part of the result, since a changed one can
    // tip a value that lies near a rounding edge.
    const auto product = static_cast<float>(double(reading) * factor * (r.verduennt ? 2 : 1));
    return RoundDecimal(product, 2);
}

// One pass over the machines, one over the checks, then a verdict for each machine. The result
// points into the record, which must outlive it and must not be changed meanwhile.
std::vector<MachineFindings> Evaluate(const CareRecord& record, Date stichtag) {
    std::vector<MachineFindings> result;
    std::unordered_map<std::string_view, std::size_t> index;
    index.reserve(record.Maschinen.size());
    for (const Machine& m : record.Maschinen) {
        // An archived machine gets no index entry, so its checks find nothing below and are passed
        // over.
        if (m.archiviert) continue;
        // The size before the new entry is added is that entry's position. Positions are kept here
        // because result may still move its elements while it grows.
        index.emplace(m.id, result.size());
        result.emplace_back().machine = &m;
    }
    // The file keeps a machine's checks together, mostly: the last look-up is tried first.
    const Check* previous = nullptr;
    // A pointer into result is sound from here on, as nothing is added to it any more.
    MachineFindings* current = nullptr;
    for (const Check& c : record.Pruefungen) {
        // A null current is remembered as well: a run of checks for an archived machine costs one
        // look-up.
        if (!previous || previous->Maschine != c.Maschine) {
            const auto found = index.find(c.Maschine);
            current = found == index.end() ? nullptr : &result[found->second];
        }
        previous = &c;
        // Checks dated on the Stichtag itself still count. previous is set before this line, so a
        // check skipped here leaves the remembered machine right for the next one.
        if (!current || c.Zeitpunkt.localDate() > stichtag) continue;
        auto& latest = current->latest;
        // A visual check that found nothing is entered too, with 0; being later, it clears an
        // earlier one that did find something.
        if (c.Sichtpruefung)
            Consider(latest[std::size_t(Kind::Sichtpruefung)], c, c.Sichtpruefung->auffaellig);
        if (const auto concentration = CheckConcentration(c, *current->machine))
            Consider(latest[std::size_t(Kind::Konzentration)], c, Hundredths(*concentration));
        if (c.pH) Consider(latest[std::size_t(Kind::pH)], c, Hundredths(*c.pH));
        if (c.Nitrit) Consider(latest[std::size_t(Kind::Nitrit)], c, Hundredths(*c.Nitrit));
    }
    // Has to wait for the whole list, since the checks need not stand in order of time.
    for (MachineFindings& machine : result) Judge(machine, stichtag);
    return result;
}

std::string_view KindText(Kind kind, Language language) {
    constexpr TextId texts[] = {TextId::Pflegebuch_Kind_VisualCheck,
                                TextId::Pflegebuch_Kind_Concentration, TextId::Pflegebuch_Kind_Ph,
                                TextId::Pflegebuch_Kind_Nitrite};
    return Text(texts[static_cast<std::size_t>(kind)], language);
}

// Takes the finding's own TextId as the switch, and the figures in the positions in which Judge
// stored them.
std::string FindingText(const Finding& f, const NumberFormat& format, Language language) {
    const auto figure = [&](std::size_t i) { return FigureText(f.figures[i], format); };
    const std::string_view kind = KindText(f.kind, language);
    switch (f.text) {
        case TextId::Pflegebuch_Finding_NitriteLimit:
            return Formatted(f.text, {{"Wert", figure(0)}, {"Grenzwert", figure(1)}}, language);
        case TextId::Pflegebuch_Finding_PhOutside:
            return Formatted(f.text, {{"Wert", figure(0)}, {"Min", figure(1)}, {"Max", figure(2)}},
                             language);
        case TextId::Pflegebuch_Finding_PhDrop:
            return Formatted(
                f.text, {{"Wert", figure(0)}, {"Abfall", figure(1)}, {"Erstbefuellung", figure(2)}},
                language);
        case TextId::Pflegebuch_Finding_ConcentrationBelow:
        case TextId::Pflegebuch_Finding_ConcentrationAbove:
            return Formatted(f.text,
                             {{"Wert", figure(0)}, {"Soll", figure(1)}, {"Toleranz", figure(2)}},
                             language);
        case TextId::Pflegebuch_Finding_VisualCheckRemark:
            return Formatted(f.text, {{"Bemerkung", f.check->Sichtpruefung->Bemerkung}}, language);
        case TextId::Pflegebuch_Finding_DueSince:
            // The count is passed a second time outside the arguments to choose between singular
            // and plural. It is at least 1 here, because 0 days past due has its own text,
            // DueToday.
            return FormattedPlural(f.text, static_cast<unsigned long long>(f.days),
                                   {{"Pruefung", kind}, {"Tage", std::to_string(f.days)}},
                                   language);
        case TextId::Pflegebuch_Finding_DueToday:
        case TextId::Pflegebuch_Finding_NeverChecked:
            return Formatted(f.text, {{"Pruefung", kind}}, language);
        // Texts without figures or names to fill in, such as the visual check without a remark.
        default:
            return std::string(Text(f.text, language));
    }
}

}  // namespace kolvaron::pflegebuch
