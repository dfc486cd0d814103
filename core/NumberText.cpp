// Number texts in the user's regional format. Reading goes through one recogniser (shared with
// the input check) and fast_float's correctly rounded from_chars; writing through exact integer
// arithmetic. Neither depends on the C locale (which a Qt application sets from the
// environment) nor on the C++ library's floating-point to_chars and from_chars, which some of
// the libraries the core is built with lack: every platform takes the same path to the same digits.
#include "NumberText.hpp"

#include <fast_float.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "Catalogue.hpp"
#include "FastNumbers.hpp"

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

// What users type for a grouping separator their keyboard lacks: the ASCII apostrophe for the
// typographic ones (de_CH's U+2019, and U+2018), the ASCII space for the no-break spaces (fr_FR's
// U+202F, de_AT's U+00A0). Only read: written numbers keep the region's own separator.
std::string_view TypedGroupSeparator(std::string_view group) {
    if (group.size() < 2) return {};  // the usual one-byte separators, at no cost
    if (group == "\u2019" || group == "\u2018") return "'";
    if (group == "\u202F" || group == "\u00A0") return " ";
    return {};
}

}  // namespace

std::optional<NumberTextParts> ScanNumberText(std::string_view text, const NumberFormat& format) {
    std::optional<NumberTextParts> parts(std::in_place);
    if (!ScanNumberText(text, format, *parts)) parts.reset();
    return parts;
}

bool ScanNumberText(std::string_view text, const NumberFormat& format, NumberTextParts& parts) {
    const std::string_view decimal = format.decimalSeparator;
    // A region whose two separators coincide cannot group; the separator then is a decimal one.
    // (Separators of one byte, the usual ones, are compared without a call.)
    const std::string_view grouping = format.groupSeparator;
    const bool same = grouping.size() == decimal.size() &&
                      (grouping.size() == 1 ? grouping[0] == decimal[0] : grouping == decimal);
    const std::string_view group = same ? std::string_view{} : grouping;
    std::string_view typedGroup = TypedGroupSeparator(group);
    if (typedGroup == decimal) typedGroup = {};

    parts.negative = false;
    parts.exponentNegative = false;
    parts.fractionDigits = {};
    parts.exponentDigits = {};
    // The digits' value on the way, for the short texts that need no second look; past seven
    // significant digits it is no use and stops growing.
    std::uint64_t significand = 0;
    const auto take = [&significand](char c) {
        if (significand < 10000000) significand = significand * 10 + static_cast<unsigned>(c - '0');
    };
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
            take(text[pos]);
            ++pos;
        } else if (pos > integerStart && IsDigit(text[pos - 1])) {
            const std::size_t length = StartsWith(text, pos, group)        ? group.size()
                                       : StartsWith(text, pos, typedGroup) ? typedGroup.size()
                                                                           : 0;
            if (length == 0 || pos + length >= text.size() || !IsDigit(text[pos + length])) break;
            pos += length;
        } else {
            break;
        }
    }
    parts.integerDigits = text.substr(integerStart, pos - integerStart);

    if (StartsWith(text, pos, decimal)) {
        pos += decimal.size();
        const std::size_t fractionStart = pos;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) take(text[pos]);
        parts.fractionDigits = text.substr(fractionStart, pos - fractionStart);
    }
    if (parts.integerDigits.empty() && parts.fractionDigits.empty()) return false;

    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            parts.exponentNegative = text[pos] == '-';
            ++pos;
        }
        const std::size_t exponentStart = pos;
        pos = SkipDigits(text, pos);
        if (pos == exponentStart) return false;
        parts.exponentDigits = text.substr(exponentStart, pos - exponentStart);
    }

    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos != text.size()) return false;
    parts.value = ShortNumberValue(parts, significand);
    return true;
}

namespace {

// Any text of number form, correctly rounded by fast_float from its digits.
float ReadLongNumber(const NumberTextParts& parts) {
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
                               std::string(Text(TextId::Number_TooLarge)));
    };
    if (magnitude > std::numeric_limits<float>::max_exponent10) throw tooLarge();
    if (magnitude < std::numeric_limits<float>::min_exponent10 - 10) return signedZero;

    std::string normalised(significant);
    normalised += 'e';
    normalised += std::to_string(scale);
    float value = 0;
    const auto [end, ec] =
        fast_float::from_chars(normalised.data(), normalised.data() + normalised.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (magnitude > 0) throw tooLarge();
        return signedZero;
    }
    if (ec != std::errc() || end != normalised.data() + normalised.size() || !std::isfinite(value))
        throw tooLarge();
    return parts.negative ? -value : value;
}

}  // namespace

float ReadNumberText(std::string_view text, const NumberFormat& format) {
    const auto parts = ScanNumberText(text, format);
    if (!parts) throw NotANumberText();
    return parts->value ? *parts->value : ReadLongNumber(*parts);
}

std::string FormatNumberText(float value, const NumberFormat& format) {
    // Written into one buffer and copied out once: appending piece by piece costs more than the
    // digits themselves.
    char local[48];
    std::string large;
    const std::size_t capacity = NumberTextCapacity(format);
    char* const begin = capacity <= sizeof local ? local : (large.resize(capacity), large.data());
    return std::string(begin, FormatNumberText(value, format, begin));
}

}  // namespace kolvaron
