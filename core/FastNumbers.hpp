// The speed room: the tricks that make reading and writing numbers fast, behind two calls,
//
//   char* FormatNumberText(float value, const NumberFormat& format, char* out)
//   std::optional<float> ShortNumberValue(const NumberTextParts& parts, std::uint64_t significand)
//
// the first writing FormatNumberText(value, format)'s text into the caller's buffer (for callers
// that write many numbers: the JSON lines, the reports), the second the scanner's value of a short
// number text.
// Each trick gives the bytes of the plain way it replaces, and a test walks its whole domain.
//
// The aims (bench/): plain `kolvaron-cli --batch` at its speed (bench/cli-batch.sh), and
// `--batch --plan` within 3 times `--batch` on bench/cli-plan.sh's mixed lines; inside them the
// simpler code wins. A trick stays only with its gain beside it, measured against the build
// without it: time as the median of back-to-back pairs, and instruction counts (callgrind) of a
// RelWithDebInfo kolvaron-cli on 50 000 lines of each benchmark.
//
// Gone, as neither aim needs them: the rounding by adding 2^52, the quotient by a multiplication
// with a check for halfway points, the table of hundredths' texts and the plan's own JSON writer
// (--plan at 2.05 times --batch with all four, 2.5 without the table and the writer, 2.77 without
// any), and a positional short cut in the long way (no benchmark figure takes the long way).
//
// Not here: the C++ library's floating-point std::to_chars would do the long way's work, but the
// browser build's libc++ (Debian's emscripten 3.1.6) has none, and {fmt} is not among the
// project's packages; so the long way (FastNumbers.cpp) is the project's own on every platform.
#pragma once

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "NumberText.hpp"

namespace kolvaron {

namespace number_text_detail {

// Byte k of the word goes to out[k]: one store where the lowest byte comes first in memory.
inline void StoreWord(char* out, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &word, sizeof word);
    } else {
        for (int k = 0; k < 8; ++k) out[k] = static_cast<char>(word >> (8 * k));
    }
}

// The seven decimal digits of value < 10 000 000, leading zeros included, one in each byte of a
// word (the first in the lowest), worked out side by side: the value is split into two lanes of
// four digits, each lane into two of two digits, and those into single digits, dividing by
// multiplying.
inline std::uint64_t SevenDigitValues(std::uint32_t value) {
    // x / 100 is (x * 10486) >> 20 for x < 10 000, and x / 10 is (x * 103) >> 10 for x < 100;
    // no lane's product reaches the next lane.
    std::uint64_t x = std::uint64_t{value / 10000} | std::uint64_t{value % 10000} << 32;
    const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F'0000007F;
    x = hundreds | (x - hundreds * 100) << 16;
    const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F'000F000F;
    x = tens | (x - tens * 10) << 8;
    return x >> 8;  // eight digits with a leading 0: drop it
}

// For each number n below 100: its two digits (the tens in the lowest byte, then the ones) and,
// in the third byte, how many bytes the separator and n as two decimals take in a text: none for
// 0, which is not shown, two when the second decimal is 0 and dropped, three otherwise. One load
// a pair, for SmallHundredthsText.
inline constexpr auto DigitPairs = [] {
    std::array<std::uint32_t, 100> pairs{};
    for (unsigned n = 0; n < 100; ++n) {
        const unsigned shown = n == 0 ? 0 : n % 10 == 0 ? 2 : 3;
        pairs[n] = ('0' + n / 10) | ('0' + n % 10) << 8 | shown << 16;
    }
    return pairs;
}();

// For each whole number n below 10 000: its digits, the first in the lowest byte, and zero bytes
// above the last, so that the highest byte that is not zero tells how many there are. One load a
// number's integer part, for SmallHundredthsText.
inline constexpr auto WholeDigits = [] {
    std::array<std::uint32_t, 10000> words{};
    for (unsigned n = 0; n < 10000; ++n) {
        const unsigned count = n >= 1000 ? 4 : n >= 100 ? 3 : n >= 10 ? 2 : 1;
        std::uint32_t word = 0;
        for (unsigned i = 0, m = n; i < count; ++i, m /= 10)
            word |= std::uint32_t('0' + m % 10) << (8 * (count - 1 - i));
        words[n] = word;
    }
    return words;
}();

// The text of k hundredths for k below 1 000 000 (figures below 10 000, as nearly all the
// calculation's are): the integer part from WholeDigits, then the separator and one or two
// decimals unless they are zero. No branch on the digits; with a one-byte separator (nearly every
// region's) the whole text is one store.
inline char* SmallHundredthsText(std::uint32_t k, std::string_view separator, char* out) {
    const std::uint32_t whole = k / 100, fraction = k - whole * 100;
    const std::uint32_t word = WholeDigits[whole];
    const std::uint64_t integer = word;
    // (No word is 0: the 1 only tells the compiler so.)
    const auto digits = static_cast<std::uint32_t>(std::bit_width(word | 1u) + 7) / 8;
    const std::uint32_t decimals = DigitPairs[fraction];
    if (separator.size() == 1) {
        const std::uint64_t tail =
            static_cast<unsigned char>(separator[0]) | std::uint64_t{decimals & 0xFFFF} << 8;
        StoreWord(out, integer | tail << (8 * digits));
        return out + digits + (decimals >> 16);
    }
    StoreWord(out, integer);
    out += digits;
    if (fraction == 0) return out;
    std::memcpy(out, separator.data(), separator.size());
    out += separator.size();
    out[0] = static_cast<char>(decimals);
    out[1] = static_cast<char>(decimals >> 8);
    return out + (decimals >> 16) - 1;
}

// The gain: without this short way plain --batch takes 1.24 times as long (143.5 M instructions
// instead of 129.7 M) and --plan 3.24 times --batch on the mixed lines (382.0 M, not 315.8 M).
// Nearly every figure the calculation stores is rounded to two decimals or fewer, and those
// floats have a short way: a float that is float(k / 100.0) for a whole k from 1 to 9 999 999 has
// the seven-digit text of k hundredths, trailing zeros dropped (its distance from k / 100 is below
// half a unit of the seventh digit for every such k; a test walks all of them). Whether a
// magnitude is one of them is asked of the same operations that made it, so no other float takes
// this way. Writes the text and returns its end, or nullptr for any other magnitude.
inline char* HundredthsText(float magnitude, std::string_view separator, char* out) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    const double hundredths = double(magnitude) * 100.0;  // exact: 24 bits times 7
    if (!(hundredths >= 1.0 && hundredths < 1e7)) return nullptr;
    // The nearest whole number: below 2^52, adding 2^52 leaves no fraction bits, and the
    // default rounding takes halves to even.
    const double whole = (hundredths + 0x1p52) - 0x1p52;
    // As float, whole * 0.01 is whole / 100.0 for every whole number here (the test walks them
    // all), and a multiplication costs a fraction of a division.
    if (static_cast<float>(whole * 0.01) != magnitude) return nullptr;
    const auto k = static_cast<std::uint32_t>(whole);
    if (k < 1000000) return SmallHundredthsText(k, separator, out);
    // From 1 000 000 on, k has seven digits: the integer part's five in bytes 0 to 4.
    const std::uint64_t values = SevenDigitValues(k);
    StoreWord(out, values + 0x00303030'30303030);
    out += 5;
    const unsigned tenths = static_cast<unsigned>(values >> 40) & 0xFF;
    const unsigned last = static_cast<unsigned>(values >> 48) & 0xFF;
    if ((tenths | last) == 0) return out;
    if (separator.size() == 1) {
        *out++ = separator[0];
    } else {
        std::memcpy(out, separator.data(), separator.size());
        out += separator.size();
    }
    out[0] = static_cast<char>('0' + tenths);
    out[1] = static_cast<char>('0' + last);
    return out + (last != 0 ? 2 : 1);
#else
    (void)magnitude;
    (void)separator;
    (void)out;
    return nullptr;
#endif
}

}  // namespace number_text_detail

// The value of a scanned number text where it is short, as users type them: up to seven
// significant digits (significand, which the scan stops growing past seven) and a power of ten up
// to 10 either way. Both are exact floats (10^10 = 2^10 * 5^10, and 5^10 < 2^24), so one float
// multiplication or division rounds correctly, as from_chars would, with no digit string built
// (Clinger's fast path). None for any other text, which is read the long way.
// The gain: without it plain --batch takes 1.73 times as long (252.8 M instructions, not 129.7 M).
inline std::optional<float> ShortNumberValue(const NumberTextParts& parts,
                                             std::uint64_t significand) {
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

// Any value the long way, exactly: what FormatNumberText below does where the short way does not.
char* FormatNumberTextTheLongWay(float value, const NumberFormat& format, char* out);

// The text of FormatNumberText(value, format) written to out, which has room for
// NumberTextCapacity(format) bytes; returns the end of the text. Bytes of the room past that end
// may have been written over. For callers that write many numbers into a buffer of their own.
inline char* FormatNumberText(float value, const NumberFormat& format, char* out) {
    if (char* const end = number_text_detail::HundredthsText(
            std::fabs(value), format.decimalSeparator, out + (value < 0))) {
        if (value < 0) *out = '-';
        return end;
    }
    return FormatNumberTextTheLongWay(value, format, out);
}

}  // namespace kolvaron
