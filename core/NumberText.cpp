// Number texts in the user's regional format. Reading goes through one recogniser (shared with
// the input check) and std::from_chars; writing through std::to_chars. Both are independent of
// the C locale, which a Qt application sets from the environment.
#include "NumberText.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kolvaron {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWith(std::string_view text, std::size_t pos, std::string_view prefix) {
    return !prefix.empty() && text.substr(pos, prefix.size()) == prefix;
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos;
}

}  // namespace

std::optional<NumberTextParts> ScanNumberText(std::string_view text, const NumberFormat& format) {
    const std::string_view decimal = format.decimalSeparator;
    // A region whose two separators coincide cannot group; the separator then is a decimal one.
    const std::string_view group = format.groupSeparator == format.decimalSeparator
                                       ? std::string_view{}
                                       : format.groupSeparator;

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

    std::string digits;
    digits.reserve(parts->integerDigits.size() + parts->fractionDigits.size());
    for (char c : parts->integerDigits)
        if (IsDigit(c)) digits += c;
    digits += parts->fractionDigits;

    const float signedZero = parts->negative ? -0.0f : 0.0f;
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant == std::string::npos) return signedZero;  // 0E999 is still 0
    const std::string_view significant = std::string_view(digits).substr(firstSignificant);

    // The exponent saturates: anything past a billion is as good as infinite here, and the
    // arithmetic below must not overflow for an exponent of any length.
    constexpr long long exponentLimit = 1'000'000'000;
    long long exponent = 0;
    for (char c : parts->exponentDigits) {
        exponent = exponent * 10 + (c - '0');
        if (exponent > exponentLimit) {
            exponent = exponentLimit;
            break;
        }
    }
    if (parts->exponentNegative) exponent = -exponent;

    // value = significant * 10^scale, and 10^magnitude <= value < 10^(magnitude+1).
    const long long scale = exponent - static_cast<long long>(parts->fractionDigits.size());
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
    return parts->negative ? -value : value;
}

std::string FormatNumberText(float value, const NumberFormat& format) {
    if (value == 0) return "0";
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");

    // Seven significant digits, correctly rounded from the exact stored value.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(double(value)),
                                      std::chars_format::scientific, 6);
    const std::string_view scientific(buffer, result.ptr - buffer);  // d.dddddde+XX
    std::string significant;
    significant += scientific[0];
    significant += scientific.substr(2, 6);
    const std::size_t e = scientific.find('e');
    int exponent = 0;
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1),
                    scientific.data() + scientific.size(), exponent);
    while (significant.size() > 1 && significant.back() == '0') significant.pop_back();

    std::string text = value < 0 ? "-" : "";
    if (exponent >= -4 && exponent <= 6) {
        if (exponent >= 0) {
            const std::size_t integerCount = static_cast<std::size_t>(exponent) + 1;
            if (significant.size() <= integerCount) {
                text += significant;
                text.append(integerCount - significant.size(), '0');
            } else {
                text += significant.substr(0, integerCount);
                text += format.decimalSeparator;
                text += significant.substr(integerCount);
            }
        } else {
            text += '0';
            text += format.decimalSeparator;
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += significant;
        }
    } else {
        text += significant[0];
        if (significant.size() > 1) {
            text += format.decimalSeparator;
            text += significant.substr(1);
        }
        text += 'E';
        text += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) text += '0';
        text += std::to_string(magnitude);
    }
    return text;
}

}  // namespace kolvaron
