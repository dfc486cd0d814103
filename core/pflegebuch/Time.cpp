// ISO 8601 times with an offset and plain dates: read strictly, written back in the form they
// were read in. Civil-date arithmetic after Howard Hinnant's days_from_civil.
#include <cstdio>

#include "Record.hpp"

namespace kolvaron::pflegebuch {

namespace {

// Times are held as local seconds since 1970-01-01, next to nanoseconds, an offset in minutes and
// flags for the spelling. ParseTime checks the text from left to right and fills these fields, and
// FormatTime rebuilds the same spelling from them. Both rest on a pair of inverse conversions,
// DateFromCivil and CivilFromDays, between calendar dates and day counts. Malformed input gives
// nullopt and no partial result.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // C++ division truncates toward zero, so a remainder with differing signs needs one less: -1 /
    // 86400 is 0, but the second before 1970 belongs to day -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, since it indexes the table; ParseDatePart tests the month before it calls
// this.
unsigned DaysInMonth(int y, unsigned m) {
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : days[m - 1];
}

// n digits at text[at..], or -1.
int Digits(std::string_view text, std::size_t at, std::size_t n) {
    // Callers may point past the end: for "2024-05-01T12:30:" the seconds would start at 17, and
    // this gives -1 instead of reading there.
    if (at + n > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Years are counted from 1 March, which puts the leap day last, and grouped into eras of 400 years
// or 146097 days. Day 0 becomes z = 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, which
// is 1 January; the last line adds 1 for January and February and gives 1970.
void CivilFromDays(std::int64_t z, int& year, unsigned& month, unsigned& day) {
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// "JJJJ-MM-TT" at the start of text.
std::optional<Date> ParseDatePart(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const int y = Digits(text, 0, 4), m = Digits(text, 5, 2), d = Digits(text, 8, 2);
    // The month range must be tested before DaysInMonth runs. 2024-02-29 passes, 2023-02-29 does
    // not.
    if (y < 0 || m < 1 || m > 12 || d < 1 || static_cast<unsigned>(d) > DaysInMonth(y, m))
        return std::nullopt;
    return DateFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
}

}  // namespace

Date DateFromCivil(int year, unsigned month, unsigned day) {
    const int y = year - (month <= 2);
    // January of year 0 counts as year -1 here; flooring gives era -1 and yoe 399, where
    // truncation would leave a negative yoe.
    const std::int64_t era = FloorDiv(y, 400);
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return {static_cast<std::int32_t>(era * 146097 + doe - 719468)};
}

// The day on the local clock: the offset is not applied.
Date Time::localDate() const { return {static_cast<std::int32_t>(FloorDiv(localSeconds, 86400))}; }

// Offset and spelling flags are not compared themselves, so times written differently can be
// equal.
std::strong_ordering CompareInstants(const Time& a, const Time& b) {
    if (const auto c = a.utcSeconds() <=> b.utcSeconds(); c != 0) return c;
    return a.nanoseconds <=> b.nanoseconds;
}

std::optional<Date> ParseDate(std::string_view text) {
    // ParseDatePart ignores what follows the tenth character, so the exact length is required
    // here.
    if (text.size() != 10) return std::nullopt;
    return ParseDatePart(text);
}

std::string FormatDate(Date date) {
    int y;
    unsigned m, d;
    CivilFromDays(date.days, y, m, d);
    char out[48];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u", y, m, d);
    return out;
}

std::optional<Time> ParseTime(std::string_view text) {
    const auto date = ParseDatePart(text);
    if (!date || text.size() < 16 || text[10] != 'T' || text[13] != ':') return std::nullopt;
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
    Time t;
    std::size_t at = 16;
    int second = 0;
    if (at < text.size() && text[at] == ':') {
        second = Digits(text, at + 1, 2);
        if (second < 0 || second > 59) return std::nullopt;
        at += 3;
        if (at < text.size() && text[at] == '.') {
            ++at;
            std::int32_t nanos = 0;
            unsigned count = 0;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                // Nine digits reach at most 999999999, which fits 32 bits; a tenth is refused
                // before it is multiplied in.
                if (++count > 9) return std::nullopt;
                nanos = nanos * 10 + (text[at++] - '0');
            }
            if (count == 0) return std::nullopt;
            // Scales to nanoseconds: ".5" becomes 500000000, while fractionDigits stays 1 so that
            // it is written as ".5" again.
            for (unsigned k = count; k < 9; ++k) nanos *= 10;
            t.nanoseconds = nanos;
            t.fractionDigits = static_cast<std::uint8_t>(count);
        }
    } else {
        t.form |= Time::NoSeconds;
    }
    if (at == text.size()) return std::nullopt;  // no offset: its instant would be a guess
    if (text[at] == 'Z') {
        if (at + 1 != text.size()) return std::nullopt;
        t.form |= Time::Zulu;
    } else {
        // The length test comes before text[at + 3], which it keeps inside the text.
        if ((text[at] != '+' && text[at] != '-') || at + 6 != text.size() || text[at + 3] != ':')
            return std::nullopt;
        const int oh = Digits(text, at + 1, 2), om = Digits(text, at + 4, 2);
        if (oh < 0 || oh > 18 || om < 0 || om > 59 || (oh == 18 && om != 0)) return std::nullopt;
        const int offset = oh * 60 + om;
        if (text[at] == '-') {
            // An integer zero has no sign, so "-00:00" needs a flag to be written back as read.
            if (offset == 0) t.form |= Time::MinusZero;
            t.offsetMinutes = static_cast<std::int16_t>(-offset);
        } else {
            t.offsetMinutes = static_cast<std::int16_t>(offset);
        }
    }
    t.localSeconds = std::int64_t{date->days} * 86400 + hour * 3600 + minute * 60 + second;
    return t;
}

std::string FormatTime(const Time& t) {
    const std::int64_t days = FloorDiv(t.localSeconds, 86400);
    // Flooring keeps this within 0 to 86399 before 1970 too: -1 gives day -1 and 86399, or
    // 23:59:59.
    const auto seconds = static_cast<unsigned>(t.localSeconds - days * 86400);
    std::string out = FormatDate({static_cast<std::int32_t>(days)});
    char buffer[64];
    if (t.form & Time::NoSeconds) {
        std::snprintf(buffer, sizeof buffer, "T%02u:%02u", seconds / 3600, seconds / 60 % 60);
    } else {
        std::snprintf(buffer, sizeof buffer, "T%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    }
    out += buffer;
    if (t.fractionDigits > 0) {
        std::snprintf(buffer, sizeof buffer, ".%09d", static_cast<int>(t.nanoseconds));
        // Takes the point and the first fractionDigits of nine padded digits, so 50000000 with 3
        // digits gives ".050". fractionDigits must not exceed 9.
        out.append(buffer, 1 + t.fractionDigits);
    }
    if (t.form & Time::Zulu) {
        out += 'Z';
    } else {
        const int offset = t.offsetMinutes;
        const bool minus = offset < 0 || (t.form & Time::MinusZero);
        // Sign and size are split before dividing: -90 gives "-01:30", where -90 % 60 would be
        // -30.
        const int magnitude = offset < 0 ? -offset : offset;
        std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", minus ? '-' : '+', magnitude / 60,
                      magnitude % 60);
        out += buffer;
    }
    return out;
}

}  // namespace kolvaron::pflegebuch
