// Number texts in the user's regional format. Reading goes through one recogniser (shared with
// the input check) and std::from_chars; writing through std::to_chars. Both are independent of
// the C locale, which a Qt application sets from the environment.
#include "NumberText.hpp"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace kolvaron {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWith(std::string_view text, std::size_t pos, std::string_view prefix) {
    // The first byte alone settles most calls, and all for a one-byte separator.
    if (prefix.empty() || pos >= text.size() || text[pos] != prefix[0]) return false;
    return prefix.size() == 1 || text.substr(pos, prefix.size()) == prefix;
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos;
}

// Texts as users type them: up to seven significant digits and a power of ten up to 10. Both are
// exact floats (10^10 = 2^10 * 5^10, and 5^10 < 2^24), so one float multiplication or division
// rounds correctly, as from_chars would, with no digit string built (Clinger's fast path).
std::optional<float> ReadShortNumber(const NumberTextParts& parts) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    static constexpr float PowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                            1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    constexpr int MaxPower = 10, MaxDigits = 7;
    if (parts.exponentDigits.size() > 2 || parts.fractionDigits.size() > 2 * MaxPower)
        return std::nullopt;
    std::uint32_t significand = 0;
    int digits = 0;
    const auto take = [&](char c) {
        if (significand == 0 && c == '0') return true;  // leading zeros are not significant
        significand = significand * 10 + static_cast<std::uint32_t>(c - '0');
        return ++digits <= MaxDigits;
    };
    for (char c : parts.integerDigits)
        if (IsDigit(c) && !take(c)) return std::nullopt;
    for (char c : parts.fractionDigits)
        if (!take(c)) return std::nullopt;
    if (significand == 0) return parts.negative ? -0.0f : 0.0f;

    int exponent = 0;
    for (char c : parts.exponentDigits) exponent = exponent * 10 + (c - '0');
    if (parts.exponentNegative) exponent = -exponent;
    const int scale = exponent - static_cast<int>(parts.fractionDigits.size());
    if (scale < -MaxPower || scale > MaxPower) return std::nullopt;
    float value = static_cast<float>(significand);
    value = scale < 0 ? value / PowersOfTen[-scale] : value * PowersOfTen[scale];
    return parts.negative ? -value : value;
#else
    (void)parts;
    return std::nullopt;
#endif
}

// At most seven significant digits without trailing zeros, the first at 10^exponent.
struct SignificantDigits {
    char digits[7];
    std::size_t count;
    int exponent;
};

// Seven significant digits of the exact value, rounded by to_chars (halves to even). Exact for
// every float, but to_chars at a given precision is slow.
void SevenDigitRounding(float magnitude, SignificantDigits& d) {
    char scientific[32];  // d.dddddde+XX
    const auto result = std::to_chars(scientific, scientific + sizeof scientific, double(magnitude),
                                      std::chars_format::scientific, 6);
    d.digits[0] = scientific[0];
    for (int i = 1; i < 7; ++i) d.digits[i] = scientific[i + 1];
    d.count = 7;
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    const char* e = scientific + 9;
    const bool negative = *e++ == '-';
    int exponent = 0;
    for (; e < result.ptr; ++e) exponent = exponent * 10 + (*e - '0');
    d.exponent = negative ? -exponent : exponent;
}

// The fast way for magnitudes from 0.0001 to below ten million, where nearly every result lies:
// scaled in double to seven integer digits (one rounding, an error below 10^-8 there) and
// rounded to an integer. A scaled value near a half goes the exact way, and so does one that the
// rounding error could have moved across a power of ten.
bool PositionalSevenDigits(float magnitude, SignificantDigits& d) {
    static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5,
                                             1e6, 1e7, 1e8, 1e9, 1e10};
    const double x = magnitude;
    if (!(x >= 1e-4 && x < 1e7)) return false;
    // The powers below one are not exact in double; the test on the scaled value catches that.
    static constexpr double DecadeStarts[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1,
                                              1e2,  1e3,  1e4,  1e5,  1e6};
    int exponent = 6;
    while (exponent > -4 && x < DecadeStarts[exponent + 4]) --exponent;
    const double scaled = x * PowersOfTen[6 - exponent];
    constexpr double Margin = 1e-6;
    if (!(scaled >= 1e6 + Margin && scaled < 9999999.5 - Margin)) return false;
    auto digits = static_cast<std::uint32_t>(scaled);  // positive: truncation is floor
    const double fraction = scaled - digits;
    if (std::fabs(fraction - 0.5) < Margin) return false;
    if (fraction > 0.5) ++digits;
    for (int i = 6; i >= 0; --i, digits /= 10) d.digits[i] = static_cast<char>('0' + digits % 10);
    d.count = 7;
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    d.exponent = exponent;
    return true;
}

}  // namespace

std::optional<NumberTextParts> ScanNumberText(std::string_view text, const NumberFormat& format) {
    const std::string_view decimal = format.decimalSeparator;
    // A region whose two separators coincide cannot group; the separator then is a decimal one.
    const std::string_view group = std::string_view(format.groupSeparator) == decimal
                                       ? std::string_view{}
                                       : std::string_view(format.groupSeparator);

    NumberTextParts parts;
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        parts.negative = text[pos] == '-';
        ++pos;
    }

    // Integer digits; a grouping separator counts only between two digits.
    const std::size_t integerStart = pos;
    for (;;) {
        if (pos < text.size() && IsDigit(text[pos])) {
            ++pos;
        } else if (pos > integerStart && IsDigit(text[pos - 1]) && StartsWith(text, pos, group) &&
                   pos + group.size() < text.size() && IsDigit(text[pos + group.size()])) {
            pos += group.size();
        } else {
            break;
        }
    }
    parts.integerDigits = text.substr(integerStart, pos - integerStart);

    if (StartsWith(text, pos, decimal)) {
        pos += decimal.size();
        const std::size_t fractionStart = pos;
        pos = SkipDigits(text, pos);
        parts.fractionDigits = text.substr(fractionStart, pos - fractionStart);
    }
    if (parts.integerDigits.empty() && parts.fractionDigits.empty()) return std::nullopt;

    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            parts.exponentNegative = text[pos] == '-';
            ++pos;
        }
        const std::size_t exponentStart = pos;
        pos = SkipDigits(text, pos);
        if (pos == exponentStart) return std::nullopt;
        parts.exponentDigits = text.substr(exponentStart, pos - exponentStart);
    }

    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos != text.size()) return std::nullopt;
    return parts;
}

float ReadNumberText(std::string_view text, const NumberFormat& format) {
    const auto parts = ScanNumberText(text, format);
    if (!parts) throw NotANumberText();
    return ReadNumberText(*parts);
}

float ReadNumberText(const NumberTextParts& parts) {
    if (const std::optional<float> value = ReadShortNumber(parts)) return *value;

    std::string digits;
    digits.reserve(parts.integerDigits.size() + parts.fractionDigits.size());
    for (char c : parts.integerDigits)
        if (IsDigit(c)) digits += c;
    digits += parts.fractionDigits;

    const float signedZero = parts.negative ? -0.0f : 0.0f;
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant == std::string::npos) return signedZero;  // 0E999 is still 0
    const std::string_view significant = std::string_view(digits).substr(firstSignificant);

    // The exponent saturates: anything past a billion is as good as infinite here, and the
    // arithmetic below must not overflow for an exponent of any length.
    constexpr long long exponentLimit = 1'000'000'000;
    long long exponent = 0;
    for (char c : parts.exponentDigits) {
        exponent = exponent * 10 + (c - '0');
        if (exponent > exponentLimit) {
            exponent = exponentLimit;
            break;
        }
    }
    if (parts.exponentNegative) exponent = -exponent;

    // value = significant * 10^scale, and 10^magnitude <= value < 10^(magnitude+1).
    const long long scale = exponent - static_cast<long long>(parts.fractionDigits.size());
    const long long magnitude = scale + static_cast<long long>(significant.size()) - 1;
    const auto tooLarge = [] {
        return ArithmeticError(ArithmeticError::Kind::OutOfRange,
                               "Die Zahl ist zu groß, um damit zu rechnen.");
    };
    if (magnitude > std::numeric_limits<float>::max_exponent10) throw tooLarge();
    if (magnitude < std::numeric_limits<float>::min_exponent10 - 10) return signedZero;

    std::string normalised(significant);
    normalised += 'e';
    normalised += std::to_string(scale);
    float value = 0;
    const auto [end, ec] =
        std::from_chars(normalised.data(), normalised.data() + normalised.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (magnitude > 0) throw tooLarge();
        return signedZero;
    }
    if (ec != std::errc() || end != normalised.data() + normalised.size() || !std::isfinite(value))
        throw tooLarge();
    return parts.negative ? -value : value;
}

std::string FormatNumberText(float value, const NumberFormat& format) {
    if (value == 0) return "0";
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");

    SignificantDigits d;
    if (!PositionalSevenDigits(std::fabs(value), d)) SevenDigitRounding(std::fabs(value), d);
    const char* significant = d.digits;
    const std::size_t count = d.count;
    const int exponent = d.exponent;
    const bool exponentNegative = exponent < 0;
    const int magnitude = exponentNegative ? -exponent : exponent;

    // Written into one buffer and copied out once: appending piece by piece costs more than the
    // digits themselves. The longest text, -0,000ddddddd or -d,ddddddE-45, needs 13 bytes and
    // the separator.
    const std::string_view separator = format.decimalSeparator;
    char local[48];
    std::string large;
    const std::size_t bound = 16 + separator.size();
    char* const begin = bound <= sizeof local ? local : (large.resize(bound), large.data());
    char* out = begin;
    const auto put = [&out](const char* from, std::size_t n) {
        std::memcpy(out, from, n);
        out += n;
    };
    const auto zeros = [&out](std::size_t n) {
        std::memset(out, '0', n);
        out += n;
    };
    if (value < 0) *out++ = '-';
    if (exponent >= -4 && exponent <= 6) {
        if (exponent >= 0) {
            const std::size_t integerCount = static_cast<std::size_t>(exponent) + 1;
            if (count <= integerCount) {
                put(significant, count);
                zeros(integerCount - count);
            } else {
                put(significant, integerCount);
                put(separator.data(), separator.size());
                put(significant + integerCount, count - integerCount);
            }
        } else {
            *out++ = '0';
            put(separator.data(), separator.size());
            zeros(static_cast<std::size_t>(-exponent - 1));
            put(significant, count);
        }
    } else {
        *out++ = significant[0];
        if (count > 1) {
            put(separator.data(), separator.size());
            put(significant + 1, count - 1);
        }
        *out++ = 'E';
        *out++ = exponentNegative ? '-' : '+';
        if (magnitude < 10) *out++ = '0';
        out = std::to_chars(out, begin + bound, magnitude).ptr;
    }
    return std::string(begin, out);
}

}  // namespace kolvaron
