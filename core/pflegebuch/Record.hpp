// The care record (Pflegebuch) of a plant's machines: each machine's target values and check
// intervals, and the checks made on it, as plain values. The fields carry the exchange format's
// names (docs/pflegebuch.md); numbers are kept as the file writes them (double), so that a file
// read and written again says exactly what it said. Standard library only.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvaron::pflegebuch {

// A calendar date as a count of days since 1970-01-01 (negative before).
struct Date {
    std::int32_t days = 0;
    auto operator<=>(const Date&) const = default;
};

// A local date and time with its UTC offset, as ISO 8601 writes it ("2027-01-04T08:30:00+01:00").
// The form it was written in is kept, so that it is written back byte for byte.
struct Time {
    std::int64_t localSeconds = 0;  // the local date and time, in seconds since 1970-01-01T00:00
    std::int32_t nanoseconds = 0;
    std::int16_t offsetMinutes = 0;
    std::uint8_t fractionDigits = 0;  // as written; 0 for none
    std::uint8_t form = 0;            // a combination of the flags below

    static constexpr std::uint8_t Zulu = 1;       // "Z" for the offset
    static constexpr std::uint8_t NoSeconds = 2;  // "08:30+01:00"
    static constexpr std::uint8_t MinusZero = 4;  // "-00:00"

    std::int64_t utcSeconds() const { return localSeconds - std::int64_t{offsetMinutes} * 60; }
    // The date as the time writes it, in its own offset.
    Date localDate() const;
    bool operator==(const Time&) const = default;
};
// Earlier or later as instants, whatever the offsets.
std::strong_ordering CompareInstants(const Time& a, const Time& b);

// Reads "JJJJ-MM-TTTHH:MM[:SS[.f…]](Z|±HH:MM)"; none for anything else, an offset-less time
// included (its instant would be a guess).
std::optional<Time> ParseTime(std::string_view text);
std::string FormatTime(const Time& time);
// Reads "JJJJ-MM-TT" (a real date of the years 0000 to 9999).
std::optional<Date> ParseDate(std::string_view text);
std::string FormatDate(Date date);
Date DateFromCivil(int year, unsigned month, unsigned day);

// Check intervals in days.
struct Intervals {
    std::int32_t Sichtpruefung = 1;
    std::int32_t Konzentration = 7;
    std::int32_t pH = 7;
    std::int32_t Nitrit = 7;
    bool operator==(const Intervals&) const = default;
};

struct Machine {
    std::string id;
    std::string Name;  // 1 to 60 characters
    std::string Nummer, Kuehlschmierstoff, Verantwortlich;
    double Behaeltervolumen = 0;   // litres, > 0
    double Sollkonzentration = 0;  // percent, > 0
    double Toleranz = 0.5;         // percentage points, >= 0
    double Refraktometerfaktor = 1;
    double pHMin = 8.0, pHMax = 9.3;
    std::optional<double> pHErstbefuellung;
    Intervals Intervalle;
    bool archiviert = false;
    Time geaendert;
    bool operator==(const Machine&) const = default;
};

struct VisualCheck {
    bool auffaellig = false;
    std::string Bemerkung;
    bool operator==(const VisualCheck&) const = default;
};

struct Reading {
    double Ablesung = 0;           // °Brix
    std::optional<double> Faktor;  // none: the machine's Refraktometerfaktor
    bool verduennt = false;        // the sample was diluted 1:1
    bool operator==(const Reading&) const = default;
};

struct RefillRecord {
    double Liter = 0;
    double Mischkonzentration = 0;
    bool operator==(const RefillRecord&) const = default;
};

struct Check {
    std::string id;
    std::string Maschine;  // the machine's id
    Time Zeitpunkt;
    std::string Pruefer;
    std::optional<VisualCheck> Sichtpruefung;
    std::optional<Reading> Refraktometer;
    std::optional<double> Konzentration;  // percent
    std::optional<double> pH;
    std::optional<double> Nitrit;    // mg/l
    std::optional<double> Nitrat;    // mg/l
    std::optional<double> Haerte;    // °dH
    std::optional<double> Keimzahl;  // KBE/ml
    std::optional<RefillRecord> Nachfuellung;
    std::string Bemerkung;
    Time geaendert;
    bool operator==(const Check&) const = default;
};

struct CareRecord {
    std::vector<Machine> Maschinen;
    std::vector<Check> Pruefungen;
    bool operator==(const CareRecord&) const = default;
};

// The format's name and the newest version this program reads and writes.
inline constexpr std::string_view FormatName = "kolvaron-pflegebuch";
inline constexpr int CurrentVersion = 1;

}  // namespace kolvaron::pflegebuch
