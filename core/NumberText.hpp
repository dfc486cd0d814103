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
// The same into a caller's buffer of NumberTextCapacity(format) bytes, for callers that write many
// numbers: FastNumbers.hpp.

}  // namespace kolvaron
