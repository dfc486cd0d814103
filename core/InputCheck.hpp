// The four input texts on their way to the calculation: the completeness and number check, run
// before anything is computed, and the reading of the texts that passed it, with the messages
// of both. The check examines the fields in order and stops at the first that is empty or holds
// no number.
#pragma once

#include <optional>
#include <string_view>

#include "NumberText.hpp"
#include "Refill.hpp"

namespace kolvaron {

// The texts exactly as the boxes hold them (not trimmed, not converted), in field order.
struct InputTexts {
    std::string_view tfBehälter;
    std::string_view tfNachfüllmenge;
    std::string_view tfSollkonzentration;
    std::string_view tfIstkonzentration;

    std::string_view operator[](InputField field) const;
};

enum class InputFailure { Empty, NotANumber };

struct InputFailureInfo {
    InputField field;
    InputFailure failure;
    std::string_view message;
};

// Passed when it holds no failure.
struct InputCheckResult {
    std::optional<InputFailureInfo> failed;
    bool passed() const { return !failed; }
};

std::string_view InputMessage(InputField field, InputFailure failure);
// The message for a number beyond the float range in a field.
std::string_view TooLargeMessage(InputField field);

InputCheckResult CheckInputs(const InputTexts& texts, const NumberFormat& format);

// Reads the four texts in field order; the first that fails throws (NotANumberText or
// ArithmeticError with its field set).
RefillInputs ReadInputs(const InputTexts& texts, const NumberFormat& format);

// The check and the reading in one pass, for a caller that reads the texts right after checking
// them (the command-line tool, line after line): the outcome of CheckInputs, and when it passed,
// inputs holds what ReadInputs reads. Like ReadInputs it throws ArithmeticError for a number
// beyond the float range, and only once the check has passed.
InputCheckResult CheckAndReadInputs(const InputTexts& texts, const NumberFormat& format,
                                    RefillInputs& inputs);

// The designer name of a field ("tfBehälter"), and of a failure ("Empty").
std::string_view FieldName(InputField field);
std::string_view FailureName(InputFailure failure);

}  // namespace kolvaron
