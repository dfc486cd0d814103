// Number texts in the user's regional format. Reading goes through one recogniser (shared with
// the input check) and std::from_chars; writing through std::to_chars. Both are independent of
// the C locale, which a Qt application sets from the environment.
#include "NumberText.hpp"

#include <bit>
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
// significand holds the digits read so far, and stops growing once it has more than seven.
std::optional<float> ShortValue(const NumberTextParts& parts, std::uint64_t significand) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    static constexpr float PowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                            1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    constexpr int MaxPower = 10;
    if (significand >= 10000000 || parts.exponentDigits.size() > 2 ||
        parts.fractionDigits.size() > 2 * MaxPower)
        return std::nullopt;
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
    (void)significand;
    return std::nullopt;
#endif
}

// At most seven significant digits without trailing zeros, the first at 10^exponent. The
// digits are the bytes of one word, the first digit in the lowest byte, the zeros after the last
// significant one included: a text takes them in one store, whatever their count.
struct SignificantDigits {
    std::uint64_t digits;  // seven ASCII digits in bytes 0 to 6, byte 7 zero
    std::size_t count;
    int exponent;
};

// Byte k of the word goes to out[k]: one store where the lowest byte comes first in memory.
void StoreWord(char* out, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &word, sizeof word);
    } else {
        for (int k = 0; k < 8; ++k) out[k] = static_cast<char>(word >> (8 * k));
    }
}

// Seven significant digits of the exact value, rounded by to_chars (halves to even). Exact for
// every float, but to_chars at a given precision is slow.
void SevenDigitRounding(float magnitude, SignificantDigits& d) {
    char scientific[32];  // d.dddddde+XX
    const auto result = std::to_chars(scientific, scientific + sizeof scientific, double(magnitude),
                                      std::chars_format::scientific, 6);
    char digits[7];
    digits[0] = scientific[0];
    for (int i = 1; i < 7; ++i) digits[i] = scientific[i + 1];
    d.count = 7;
    while (d.count > 1 && digits[d.count - 1] == '0') --d.count;
    d.digits = 0;
    for (int i = 6; i >= 0; --i) d.digits = d.digits << 8 | static_cast<unsigned char>(digits[i]);
    const char* e = scientific + 9;
    const bool negative = *e++ == '-';
    int exponent = 0;
    for (; e < result.ptr; ++e) exponent = exponent * 10 + (*e - '0');
    d.exponent = negative ? -exponent : exponent;
}

// The decimal digits of 1 000 000 <= value < 10 000 000, one in each byte of a word (the first
// in the lowest), worked out side by side: the value is split into two lanes of four digits,
// each lane into two of two digits, and those into single digits, dividing by multiplying.
std::uint64_t SevenDigitValues(std::uint32_t value) {
    // x / 100 is (x * 10486) >> 20 for x < 10 000, and x / 10 is (x * 103) >> 10 for x < 100;
    // no lane's product reaches the next lane.
    std::uint64_t x = std::uint64_t{value / 10000} | std::uint64_t{value % 10000} << 32;
    const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F'0000007F;
    x = hundreds | (x - hundreds * 100) << 16;
    const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F'000F000F;
    x = tens | (x - tens * 10) << 8;
    return x >> 8;  // eight digits with a leading 0: drop it
}

// The fast way for magnitudes from 0.0001 to below ten million, where nearly every result lies,
// and exact: a float there is a 24-bit integer over a power of two up to 2^37, so scaled to seven
// integer digits it is an integer product over that power, and the digits and the rest of the
// division are whole numbers that round halves to even with no doubt left near a half.
// The bits of the first float at or above a power of ten: floats compare as their bits do.
constexpr std::uint32_t FirstFloatFrom(double power) {
    const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(power));
    return static_cast<double>(static_cast<float>(power)) >= power ? bits : bits + 1;
}

bool PositionalSevenDigits(std::uint32_t bits, SignificantDigits& d) {
    static constexpr std::uint64_t PowersOfTen[] = {
        1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000};
    // The magnitude's bits: from 0.0001 to below ten million, nothing else (zero, infinities and
    // NaN lie outside).
    constexpr std::uint32_t From = FirstFloatFrom(1e-4), To = FirstFloatFrom(1e7);
    if (bits - From >= To - From) return false;
    // From 2^e <= x < 2^(e+1), x lies in the decade floor(e * log10 2) or the next one up
    // (1233 / 4096 is log10 2 closely enough for these e); one comparison tells which. Every
    // magnitude here is a normal float, so e is its exponent field less the bias.
    static constexpr std::uint32_t DecadeStarts[] = {
        FirstFloatFrom(1e-4), FirstFloatFrom(1e-3), FirstFloatFrom(1e-2), FirstFloatFrom(1e-1),
        FirstFloatFrom(1e0),  FirstFloatFrom(1e1),  FirstFloatFrom(1e2),  FirstFloatFrom(1e3),
        FirstFloatFrom(1e4),  FirstFloatFrom(1e5),  FirstFloatFrom(1e6)};
    const int biasedExponent = static_cast<int>(bits >> 23);
    int exponent = ((biasedExponent - 127) * 1233) >> 12;
    if (exponent < -4) exponent = -4;
    if (exponent < 6 && bits >= DecadeStarts[exponent + 5]) ++exponent;

    // magnitude = significand / 2^shift, shift from 0 (below 2^24) to 37 (above 2^-14); the
    // product stays below 2^24 * 10^10 < 2^58.
    const std::uint64_t significand = (bits & 0x7FFFFF) | 0x800000;
    const int shift = 150 - biasedExponent;
    const std::uint64_t scaled = significand * PowersOfTen[6 - exponent];
    std::uint64_t digits = scaled >> shift;
    if (digits < 1000000 || digits >= 10000000) return false;  // a decade misjudged: the slow way
    const std::uint64_t rest = scaled - (digits << shift);
    const std::uint64_t half =
        (std::uint64_t{1} << shift) >> 1;  // 0 when shift is 0, and so is rest
    digits += rest > half || (rest == half && rest != 0 && (digits & 1) != 0);
    if (digits == 10000000) {  // 9 999 999.5 and the like round up into the next decade
        digits = 1000000;
        ++exponent;
    }

    // The zero digits at the end are the zero bytes at the top, less the one past the seventh.
    const std::uint64_t values = SevenDigitValues(static_cast<std::uint32_t>(digits));
    d.count = 8 - static_cast<std::size_t>(std::countl_zero(values) / 8);
    d.digits = values + 0x00303030'30303030;
    d.exponent = exponent;
    return true;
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
    parts.value = ShortValue(parts, significand);
    return true;
}

namespace {

// Any text of number form, correctly rounded by from_chars from its digits.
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

}  // namespace

float ReadNumberText(std::string_view text, const NumberFormat& format) {
    const auto parts = ScanNumberText(text, format);
    if (!parts) throw NotANumberText();
    return parts->value ? *parts->value : ReadLongNumber(*parts);
}

char* FormatNumberText(float value, const NumberFormat& format, char* out) {
    const auto put = [&out](const char* from, std::size_t n) {
        std::memcpy(out, from, n);
        out += n;
    };
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    SignificantDigits d{};
    if (!PositionalSevenDigits(bits & 0x7FFFFFFF, d)) {
        if (value == 0) {
            *out++ = '0';
            return out;
        }
        if (!std::isfinite(value)) {
            const std::string_view text = std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
            put(text.data(), text.size());
            return out;
        }
        SevenDigitRounding(std::fabs(value), d);
    }
    const int exponent = d.exponent;

    // The digits always go out as a block of eight bytes (the zeros after the last significant
    // one included) and the end moves on only past the ones that belong: a store of a fixed size
    // costs next to nothing, a copy of a counted size a call. So the text may use up to
    // NumberTextCapacity bytes, though the longest, -0,000ddddddd and -d,ddddddE-45, end after
    // 12 bytes and the separator.
    const std::string_view separator = format.decimalSeparator;
    const auto putSeparator = [&] {
        if (separator.size() == 1)
            *out++ = separator[0];
        else
            put(separator.data(), separator.size());
    };
    const auto putDigits = [&](std::size_t from, std::size_t count) {
        StoreWord(out, d.digits >> (8 * from));
        out += count;
    };
    if (value < 0) *out++ = '-';
    if (exponent >= 0 && exponent <= 6) {
        const auto integerCount = static_cast<std::size_t>(exponent) + 1;
        putDigits(0, integerCount);
        if (separator.size() == 1) {
            // The separator and the fraction digits go out in any case and are kept only when
            // there are any: whether a number has a fraction is too varied to guess ahead.
            *out = separator[0];
            StoreWord(out + 1, d.digits >> (8 * integerCount));
            out += d.count > integerCount ? 1 + d.count - integerCount : 0;
        } else if (d.count > integerCount) {
            putSeparator();
            putDigits(integerCount, d.count - integerCount);
        }
    } else if (exponent < 0 && exponent >= -4) {
        *out++ = '0';
        putSeparator();
        std::memcpy(out, "000", 3);
        out += -exponent - 1;  // at most three
        putDigits(0, d.count);
    } else {
        *out++ = static_cast<char>(d.digits);
        if (d.count > 1) {
            putSeparator();
            putDigits(1, d.count - 1);
        }
        // A float's decimal exponent lies between -45 and 38: always two digits.
        const int magnitude = exponent < 0 ? -exponent : exponent;
        *out++ = 'E';
        *out++ = exponent < 0 ? '-' : '+';
        *out++ = static_cast<char>('0' + magnitude / 10);
        *out++ = static_cast<char>('0' + magnitude % 10);
    }
    return out;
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
