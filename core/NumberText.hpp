// Reading and writing numbers in the user's regional format.
// The separators are always handed in by the caller: nothing here looks at a global locale,
// so the same text gives the same number on every machine with the same settings.
#pragma once

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kolvaron {

// The regional decimal and digit-grouping separators, as UTF-8 text (some regions use
// non-ASCII ones: U+2019 in de_CH, U+202F in fr_FR, U+00A0 in de_AT). Where no keyboard types
// the grouping separator, its ASCII look-alike is read as well: the apostrophe for U+2019 and
// U+2018, the space for U+202F and U+00A0.
struct NumberFormat {
    std::string decimalSeparator;
    std::string groupSeparator;

    static NumberFormat German() { return {",", "."}; }
    static NumberFormat English() { return {".", ","}; }
};

// The four inputs, in the order in which they are checked and navigated.
enum class InputField { tfBehälter, tfNachfüllmenge, tfSollkonzentration, tfIstkonzentration };

// A calculation that divided by zero or left the single-precision range. what() is a German
// message for the user that names what to correct.
class ArithmeticError : public std::runtime_error {
  public:
    enum class Kind { DivisionByZero, ZeroByZero, OutOfRange };
    ArithmeticError(Kind kind, const std::string& message,
                    std::optional<InputField> field = std::nullopt)
        : std::runtime_error(message), kind_(kind), field_(field) {}
    Kind kind() const { return kind_; }
    // The input the user should correct, where one can be named.
    std::optional<InputField> field() const { return field_; }

  private:
    Kind kind_;
    std::optional<InputField> field_;
};

// A text that does not have the form of a number text.
class NotANumberText : public std::invalid_argument {
  public:
    explicit NotANumberText(std::optional<InputField> field = std::nullopt)
        : std::invalid_argument("not a number text"), field_(field) {}
    std::optional<InputField> field() const { return field_; }

  private:
    std::optional<InputField> field_;
};

// The pieces of a text of number form, with the grouping separators already dropped.
// This one recogniser decides for both the input check and the reading which texts are numbers.
struct NumberTextParts {
    bool negative = false;
    std::string_view integerDigits;   // as written, grouping separators included
    std::string_view fractionDigits;  // may be empty
    bool exponentNegative = false;
    std::string_view exponentDigits;  // empty when there is no exponent
    // The value ReadNumberText gives, where the scan could work it out on the way: for the
    // texts users type (up to seven significant digits, a power of ten up to 10 either way).
    std::optional<float> value;
};
std::optional<NumberTextParts> ScanNumberText(std::string_view text, const NumberFormat& format);
// The same scan into the caller's parts, which are of no use when it returns false.
bool ScanNumberText(std::string_view text, const NumberFormat& format, NumberTextParts& parts);

// Reads a number text, correctly rounded to single precision. Throws NotANumberText, or
// ArithmeticError (OutOfRange) when the magnitude lies beyond the largest finite float.
float ReadNumberText(std::string_view text, const NumberFormat& format);

// Writes a value with at most 7 significant digits, positionally from 0.0001 to below
// 10 000 000, otherwise as 1,234568E+07; no grouping; zero of either sign as "0".
std::string FormatNumberText(float value, const NumberFormat& format);
inline std::size_t NumberTextCapacity(const NumberFormat& format) {
    return 16 + format.decimalSeparator.size();
}

// The short way of the writing, in the header so that the callers that write many numbers
// inline it.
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

// The texts of 0 to 9 999 hundredths (figures below 100, as every concentration is) for one
// one-byte decimal separator, as SmallHundredthsText writes them, eight bytes each: the text in
// the low bytes, its length in the highest. Such a figure is then one load and one store, for the
// refill plan's writer, whose many rounds each show the tank's concentration.
class HundredthsWords {
  public:
    static constexpr std::uint32_t Count = 10000;
    // The table for the format's decimal separator, made at its first use: there is one for ","
    // and one for ".", and none for any other separator.
    static const HundredthsWords* For(const NumberFormat& format);
    // The text of k hundredths, k below Count. Writes eight bytes.
    char* Put(std::uint32_t k, char* out) const {
        const std::uint64_t word = words_[k];
        number_text_detail::StoreWord(out, word);
        return out + (word >> 56);
    }

  private:
    explicit HundredthsWords(char separator);
    std::array<std::uint64_t, Count> words_;
};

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

// The same for a value that is float(hundredths / 100.0) with hundredths in 1 to 999 999, as a
// calculation that rounded it knows: its text without finding that number again. Any other
// value comes with hundredths 0 and is written as above.
inline char* FormatHundredthsText(float value, std::uint32_t hundredths, const NumberFormat& format,
                                  char* out) {
    if (hundredths != 0)
        return number_text_detail::SmallHundredthsText(hundredths, format.decimalSeparator, out);
    return FormatNumberText(value, format, out);
}
// The same with the table for the format's separator where there is one (words may be null).
inline char* FormatHundredthsText(float value, std::uint32_t hundredths,
                                  const HundredthsWords* words, const NumberFormat& format,
                                  char* out) {
    if (words && hundredths - 1 < HundredthsWords::Count - 1) return words->Put(hundredths, out);
    return FormatHundredthsText(value, hundredths, format, out);
}

}  // namespace kolvaron
