// Shared pieces of the libFuzzer targets: the regional formats a run can pick, the mapping of
// fuzzer bytes onto number-text alphabets, and the property checks that abort on a violation.
// Every check here states a rule of the core in a second, independent way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "NumberText.hpp"
#include "Refill.hpp"

namespace kolvaron::fuzz {

// The separator pairs a run can use, chosen by the first input byte modulo their count:
// 0 German, 1 English, 2 de_CH (U+2019), 3 fr_FR (U+202F), 4 de_AT (U+00A0).
// Seeds use 'P' 'Q' 'R' 'S' 'T' (80..84) to pick them in this order.
const NumberFormat& FormatFromByte(std::uint8_t byte);

// Reports a broken property on stderr and aborts, so libFuzzer keeps the input.
[[noreturn]] void Violation(std::string_view what, std::string_view detail);

// Writes an abstract text in the given format: ',' stands for the decimal separator, '.' for the
// grouping separator, '_' for a separator of another region; any byte outside the alphabet of
// digits, signs, separators, blanks and exponent letters is folded onto it.
std::string ConcreteText(std::string_view abstract, const NumberFormat& format);

// Splits at the first three ';' into four texts; missing ones are empty.
std::vector<std::string_view> SplitFields(std::string_view text);

// CheckInputs and ReadNumberText agree on the text (in every field position), and the value
// read is the correctly rounded decimal of an independent recogniser and reader.
void CheckNumberText(std::string_view text, const NumberFormat& format);

// FormatNumberText writes x so that it reads back as x rounded to 7 significant digits, in the
// documented shape, and the text passes the input check.
void CheckFormatRoundTrip(float x, const NumberFormat& format);

// RoundDecimal for 0, 1 and 2 decimals: idempotent, within half a unit of the last place,
// symmetric in the sign.
void CheckRoundDecimal(float x);

// CalculateRefill either fails with ArithmeticError or gives finite results with consistent
// range, overflow and optional fields, equal to running the steps one by one.
void CheckRefill(const RefillInputs& inputs);

// The whole path of the calculate command on four texts: check, read, calculate.
void CheckFourTexts(const std::vector<std::string_view>& texts, const NumberFormat& format);

}  // namespace kolvaron::fuzz
