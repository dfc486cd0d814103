// The input check: each field in order, the empty test before the number test, first failure
// wins. "Number" means exactly what ReadNumberText would accept the form of.
#include "InputCheck.hpp"

#include <array>

namespace kolvaron {

namespace {

struct FieldTexts {
    std::string_view name;
    std::string_view empty;
    std::string_view notANumber;
};

constexpr std::array<FieldTexts, 4> Fields{{
    {"tfBehälter", "Bitte noch das Volumen Ihres Kühlschmierstoffbehälters eingeben!",
     "Bitte beim Volumen Ihres Kühlschmierstoffbehälters nur Zahlen eingeben!"},
    {"tfNachfüllmenge", "Bitte noch Ihre benötigte Nachfüllmenge eingeben!",
     "Bitte bei Ihre benötigte Nachfüllmenge nur Zahlen eingeben!"},
    {"tfSollkonzentration", "Bitte noch Ihre benötigte Sollkonzentration eingeben!",
     "Bitte bei Ihre benötigte Sollkonzentration nur Zahlen eingeben!"},
    {"tfIstkonzentration", "Bitte noch Ihre gemessene Istkonzentration eingeben.",
     "Bitte bei Ihre gemessene Istkonzentration nur Zahlen eingeben!"},
}};

const FieldTexts& TextsOf(InputField field) { return Fields[static_cast<std::size_t>(field)]; }

}  // namespace

std::string_view InputMessage(InputField field, InputFailure failure) {
    return failure == InputFailure::Empty ? TextsOf(field).empty : TextsOf(field).notANumber;
}

std::string_view FieldName(InputField field) { return TextsOf(field).name; }

std::string_view FailureName(InputFailure failure) {
    return failure == InputFailure::Empty ? "Empty" : "NotANumber";
}

namespace {

// The fields in order, the empty test before the number test; onNumber sees each number's parts.
template <typename OnNumber>
InputCheckResult CheckFields(const std::array<std::string_view, 4>& texts,
                             const NumberFormat& format, OnNumber onNumber) {
    NumberTextParts parts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto field = static_cast<InputField>(i);
        InputFailure failure;
        if (texts[i].empty()) {
            failure = InputFailure::Empty;
        } else if (ScanNumberText(texts[i], format, parts)) {
            onNumber(i, parts);
            continue;
        } else {
            failure = InputFailure::NotANumber;
        }
        return {InputFailureInfo{field, failure, InputMessage(field, failure)}};
    }
    return {};
}

}  // namespace

InputCheckResult CheckInputs(std::string_view tfBehälter, std::string_view tfNachfüllmenge,
                             std::string_view tfSollkonzentration,
                             std::string_view tfIstkonzentration, const NumberFormat& format) {
    return CheckFields({tfBehälter, tfNachfüllmenge, tfSollkonzentration, tfIstkonzentration},
                       format, [](std::size_t, const NumberTextParts&) {});
}

InputCheckResult CheckAndReadInputs(std::string_view tfBehälter, std::string_view tfNachfüllmenge,
                                    std::string_view tfSollkonzentration,
                                    std::string_view tfIstkonzentration, const NumberFormat& format,
                                    RefillInputs& inputs) {
    float values[4] = {};
    bool allRead = true;
    const InputCheckResult result =
        CheckFields({tfBehälter, tfNachfüllmenge, tfSollkonzentration, tfIstkonzentration}, format,
                    [&](std::size_t i, const NumberTextParts& parts) {
                        allRead = allRead && parts.value;
                        values[i] = parts.value.value_or(0.0f);
                    });
    if (!result.passed()) return result;
    // Long texts and those beyond the float range (seldom typed) are read the full way, with
    // ReadInputs' failures in its order, once every field has passed.
    if (allRead)
        inputs = {values[0], values[1], values[2], values[3]};
    else
        inputs = ReadInputs(tfBehälter, tfNachfüllmenge, tfSollkonzentration, tfIstkonzentration,
                            format);
    return result;
}

}  // namespace kolvaron
