// The completeness and number check of the four input texts, run before anything is computed.
// It examines the fields in order and stops at the first that is empty or holds no number.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "NumberText.hpp"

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
// The same check for a caller that reads the texts right after it: when the check passes,
// scanned holds the four texts taken apart in field order, ready for ReadInputs, so that no
// text is scanned twice. They point into the texts.
InputCheckResult CheckInputs(std::string_view tfBehälter, std::string_view tfNachfüllmenge,
                             std::string_view tfSollkonzentration,
                             std::string_view tfIstkonzentration, const NumberFormat& format,
                             std::array<NumberTextParts, 4>& scanned);

// The designer name of a field ("tfBehälter"), and of a failure ("Empty").
std::string_view FieldName(InputField field);
std::string_view FailureName(InputFailure failure);

}  // namespace kolvaron
