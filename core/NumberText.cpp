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

namespace kolvaron {

using number_text_detail::SevenDigitValues;
using number_text_detail::StoreWord;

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

// 1 000 000 <= digits < 10 000 000, the first at 10^exponent.
void StoreSevenDigits(std::uint32_t digits, int exponent, SignificantDigits& d) {
    // The zero digits at the end are the zero bytes at the top, less the one past the seventh.
    const std::uint64_t values = SevenDigitValues(digits);
    d.count = 8 - static_cast<std::size_t>(std::countl_zero(values) / 8);
    d.digits = values + 0x00303030'30303030;
    d.exponent = exponent;
}

// An unsigned integer of up to 192 bits, for the exact seven-digit rounding of any float: a
// float's value times a power of ten, or over one, stays below 2^143 here.
class WideInteger {
  public:
    explicit WideInteger(std::uint32_t value) : limbs_{value} {}

    void MultiplyByPowerOfFive(int power) {
        for (; power >= 13; power -= 13) Multiply(1220703125);  // 5^13, the largest below 2^32
        std::uint32_t factor = 1;
        for (; power > 0; --power) factor *= 5;
        Multiply(factor);
    }
    void ShiftLeft(int count) {
        const int whole = count / 32, bits = count % 32;
        for (int i = Limbs - 1; i >= 0; --i) {
            const int from = i - whole;
            std::uint64_t value = from >= 0 ? std::uint64_t{limbs_[from]} << bits : 0;
            if (from >= 1 && bits != 0) value |= limbs_[from - 1] >> (32 - bits);
            limbs_[i] = static_cast<std::uint32_t>(value);
        }
    }
    friend int Compare(const WideInteger& a, const WideInteger& b) {
        for (int i = Limbs - 1; i >= 0; --i)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }
    void Subtract(const WideInteger& other) {
        std::uint64_t borrow = 0;
        for (int i = 0; i < Limbs; ++i) {
            const std::uint64_t difference = std::uint64_t{limbs_[i]} - other.limbs_[i] - borrow;
            limbs_[i] = static_cast<std::uint32_t>(difference);
            borrow = difference >> 63;
        }
    }
    // The quotient by divisor, below 2^27, by shifts and subtractions; the remainder stays.
    std::uint32_t DivideBy(const WideInteger& divisor) {
        std::uint32_t quotient = 0;
        for (int bit = 26; bit >= 0; --bit) {
            WideInteger shifted = divisor;
            shifted.ShiftLeft(bit);
            if (Compare(*this, shifted) >= 0) {
                Subtract(shifted);
                quotient |= std::uint32_t{1} << bit;
            }
        }
        return quotient;
    }

  private:
    static constexpr int Limbs = 6;
    void Multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
    }
    std::uint32_t limbs_[Limbs];  // the lowest first
};

// Seven significant digits of the exact value of any finite nonzero magnitude (given by its
// bits), halves to even: the value is an integer times a power of two, so scaled by a power of
// ten it is a ratio of two integers, whose quotient and remainder settle the digits and the
// rounding with no doubt left. Slower than the positional way, and needed only outside it.
void SevenDigitRounding(std::uint32_t bits, SignificantDigits& d) {
    const int field = static_cast<int>(bits >> 23);
    const std::uint32_t significand = field == 0 ? bits & 0x7FFFFF : (bits & 0x7FFFFF) | 0x800000;
    const int binaryExponent = field == 0 ? -149 : field - 150;  // value = significand * 2^this
    // value < 2^(binaryExponent + bit width), so this decade is at or above the value's own (and
    // at most two above it, which the loop walks down).
    const int width = static_cast<int>(std::bit_width(significand));  // unsigned in some libraries
    int exponent = (((binaryExponent + width) * 1233) >> 12) + 1;
    for (;;) {
        // digits = value / 10^(exponent - 6) = numerator / denominator
        WideInteger numerator(significand), denominator(1);
        const int scale = exponent - 6;
        if (scale < 0)
            numerator.MultiplyByPowerOfFive(-scale);
        else
            denominator.MultiplyByPowerOfFive(scale);
        const int twos = binaryExponent - scale;
        if (twos >= 0)
            numerator.ShiftLeft(twos);
        else
            denominator.ShiftLeft(-twos);
        std::uint32_t digits = numerator.DivideBy(denominator);
        if (digits < 1000000) {
            --exponent;
            continue;
        }
        numerator.ShiftLeft(1);  // twice the remainder, against the denominator: past a half?
        const int half = Compare(numerator, denominator);
        digits += half > 0 || (half == 0 && (digits & 1) != 0);
        if (digits == 10000000) {  // 9 999 999.5 and the like round up into the next decade
            digits = 1000000;
            ++exponent;
        }
        StoreSevenDigits(digits, exponent, d);
        return;
    }
}

// The fast way for magnitudes from 0.0001 to below ten million, where nearly every result lies,
// and exact: a float there is a 24-bit integer over a power of two up to 2^37, so scaled to seven
// integer digits it is an integer product over that power, and the digits and the rest of the
// division are whole numbers that round halves to even with no doubt left near a half.
// The bits of the first float at or above a power of ten: floats compare as their bits do.
constexpr std::uint32_t FirstFloatFrom(double power) {
    // (__builtin_bit_cast: not every C++ library the core is built with has std::bit_cast yet)
    const auto bits = __builtin_bit_cast(std::uint32_t, static_cast<float>(power));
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

    StoreSevenDigits(static_cast<std::uint32_t>(digits), exponent, d);
    return true;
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
    parts.value = ShortValue(parts, significand);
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

HundredthsWords::HundredthsWords(char separator) {
    const std::string_view text(&separator, 1);
    for (std::uint32_t k = 0; k < Count; ++k) {
        char digits[16];
        const auto length = static_cast<std::uint64_t>(
            number_text_detail::SmallHundredthsText(k, text, digits) - digits);
        std::uint64_t word = length << 56;
        for (std::uint64_t i = 0; i < length; ++i)
            word |= std::uint64_t{static_cast<unsigned char>(digits[i])} << (8 * i);
        words_[k] = word;
    }
}

const HundredthsWords* HundredthsWords::For(const NumberFormat& format) {
    if (format.decimalSeparator == ",") {
        static const HundredthsWords comma(',');
        return &comma;
    }
    if (format.decimalSeparator == ".") {
        static const HundredthsWords point('.');
        return &point;
    }
    return nullptr;
}

char* FormatNumberTextTheLongWay(float value, const NumberFormat& format, char* out) {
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
        SevenDigitRounding(bits & 0x7FFFFFFF, d);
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
