// The findings for a care record on a reference date (Stichtag): for each machine not archived,
// the latest check of each kind up to that date, what it breaks of the limits and what is due,
// and the machine's status. Stateless: (record, date) in, findings out; the command-line tool
// and the browser page show what this gives.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Catalogue.hpp"
#include "NumberText.hpp"
#include "Record.hpp"

namespace kolvaron::pflegebuch {

enum class Severity : std::uint8_t { Grenzwert, Warnung, Hinweis };
enum class Kind : std::uint8_t { Sichtpruefung, Konzentration, pH, Nitrit };
enum class Status : std::uint8_t { InOrdnung, Hinweis, Warnung, Grenzwert };
inline constexpr std::size_t KindCount = 4;

// The names the exchange of findings uses ("Grenzwert", "Sichtpruefung", "in Ordnung").
std::string_view SeverityName(Severity severity);
std::string_view KindName(Kind kind);
std::string_view StatusName(Status status);

// What the calculator needs for the refill a concentration finding suggests; the refill amount
// is the user's.
struct RefillSuggestion {
    float Behaeltervolumen = 0;
    float Sollkonzentration = 0;
    float Istkonzentration = 0;
};

struct Finding {
    Severity severity = Severity::Warnung;
    Kind kind = Kind::Sichtpruefung;
    TextId text = TextId::Pflegebuch_Finding_NeverChecked;
    const Check* check = nullptr;     // the check it is about; none for a kind never checked
    std::array<double, 3> figures{};  // the figures the text quotes, in whole hundredths
    std::int64_t days = 0;            // FaelligSeit: days past due
    std::optional<RefillSuggestion> refill;
};

// The latest check of a kind up to the reference date, and its value in whole hundredths (for
// Konzentration the concentration given or read; for Sichtpruefung 1 when it found something).
struct Latest {
    const Check* check = nullptr;
    double hundredths = 0;
};

struct MachineFindings {
    const Machine* machine = nullptr;
    Status status = Status::InOrdnung;
    std::vector<Finding> findings;  // Grenzwert first, then Warnung, then Hinweis
    std::array<Latest, KindCount> latest{};
};

// For every machine not archived, in the record's order. The record must be one the reader
// gave (every check's machine there).
std::vector<MachineFindings> Evaluate(const CareRecord& record, Date stichtag);

// A check's concentration: Konzentration where given, else from its reading:
// RoundDecimal(float(R · F · (verduennt ? 2 : 1)), 2), R and F as floats, the product in double,
// F the reading's factor or else the machine's.
std::optional<float> CheckConcentration(const Check& check, const Machine& machine);

// A value in whole hundredths (the rules' unit): the nearest, halves to even.
double Hundredths(double value);
// A figure of whole hundredths as the regional format writes it: "4,2", "20", "0,05".
std::string FigureText(double hundredths, const NumberFormat& format);

// The finding's text with its figures in the regional format.
std::string FindingText(const Finding& finding, const NumberFormat& format,
                        Language language = Language::de);
// A kind's name as the texts say it ("Sichtprüfung", "pH-Wert").
std::string_view KindText(Kind kind, Language language = Language::de);

}  // namespace kolvaron::pflegebuch
