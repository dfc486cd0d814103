// The long way of writing a number, exactly, for the values FastNumbers.hpp's short way does not
// take: seven significant digits of the float's exact value, halves to even, by integer
// arithmetic of the project's own (the browser build's C++ library has no floating-point
// to_chars), positionally from 0.0001 to below 10 000 000 and with an exponent beyond.
#include "FastNumbers.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kolvaron {

using number_text_detail::SevenDigitValues;
using number_text_detail::StoreWord;

namespace {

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
// rounding with no doubt left. (A quicker positional way for 0.0001 to 10 000 000 went: no figure
// of the benchmarks takes the long way, and on lines with tanks up to 10^7 L it halved the
// instructions, which no aim asks for.)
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

}  // namespace

char* FormatNumberTextTheLongWay(float value, const NumberFormat& format, char* out) {
    const auto put = [&out](const char* from, std::size_t n) {
        std::memcpy(out, from, n);
        out += n;
    };
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    SignificantDigits d{};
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

}  // namespace kolvaron
