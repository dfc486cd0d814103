// The completeness and number check of the four input texts, run before anything is computed.
// It examines the fields in order and stops at the first that is empty or holds no number.
#pragma once

#include <optional>
#include <string_view>

#include "NumberText.hpp"
#include "Refill.hpp"

namespace kolvaron {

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

// The texts exactly as the boxes hold them: not trimmed, not converted.
InputCheckResult CheckInputs(std::string_view tfBehälter, std::string_view tfNachfüllmenge,
                             std::string_view tfSollkonzentration,
                             std::string_view tfIstkonzentration, const NumberFormat& format);
// The check and the reading in one pass, for a caller that reads the texts right after checking
// them (the command-line tool, line after line): the outcome of CheckInputs, and when it passed,
// inputs holds what ReadInputs reads. Like ReadInputs it throws ArithmeticError for a number
// beyond the float range, and only once the check has passed.
InputCheckResult CheckAndReadInputs(std::string_view tfBehälter, std::string_view tfNachfüllmenge,
                                    std::string_view tfSollkonzentration,
                                    std::string_view tfIstkonzentration, const NumberFormat& format,
                                    RefillInputs& inputs);

// The designer name of a field ("tfBehälter"), and of a failure ("Empty").
std::string_view FieldName(InputField field);
std::string_view FailureName(InputFailure failure);

}  // namespace kolvaron
