// The input check and the reading: each field in order, the empty test before the number test,
// first failure wins. "Number" means exactly what ReadNumberText would accept the form of.
#include "InputCheck.hpp"

#include <array>

namespace kolvaron {

namespace {

// Checks four input texts and turns them into the calculation's floats, with failure texts looked
// up per field in one constant table. CheckFields walks the fields and hands each scanned number
// to a callback: CheckInputs ignores it, CheckAndReadInputs collects the values. ReadInputs scans
// again for itself and reports failure by exception, not by result. An InputField's numeric value
// indexes both the table and the collected values, so enumerators, table rows and RefillInputs'
// members must keep one order.
struct FieldTexts {
    std::string_view name;
    std::string_view empty;
    std::string_view notANumber;
    std::string_view tooLarge;
};

constexpr std::array<FieldTexts, 4> Fields{{
    {"tfBehälter", Text(TextId::Input_Tank_Empty), Text(TextId::Input_Tank_NotANumber),
     Text(TextId::Input_Tank_TooLarge)},
    {"tfNachfüllmenge", Text(TextId::Input_Refill_Empty), Text(TextId::Input_Refill_NotANumber),
     Text(TextId::Input_Refill_TooLarge)},
    {"tfSollkonzentration", Text(TextId::Input_Target_Empty), Text(TextId::Input_Target_NotANumber),
     Text(TextId::Input_Target_TooLarge)},
    {"tfIstkonzentration", Text(TextId::Input_Measured_Empty),
     Text(TextId::Input_Measured_NotANumber), Text(TextId::Input_Measured_TooLarge)},
}};

const FieldTexts& TextsOf(InputField field) { return Fields[static_cast<std::size_t>(field)]; }

constexpr std::array<InputField, 4> FieldOrder{InputField::tfBehälter, InputField::tfNachfüllmenge,
                                               InputField::tfSollkonzentration,
                                               InputField::tfIstkonzentration};

// ReadNumberText knows no field, so its exceptions are thrown anew with the field attached. A
// range error keeps its kind but takes the field's own message. An empty text ends as
// NotANumberText here; only CheckFields tells the two apart.
float ReadField(std::string_view text, InputField field, const NumberFormat& format) {
    try {
        return ReadNumberText(text, format);
    } catch (const ArithmeticError& error) {
        throw ArithmeticError(error.kind(), std::string(TooLargeMessage(field)), field);
    } catch (const NotANumberText&) {
        throw NotANumberText(field);
    }
}

// The fields in order, the empty test before the number test; onNumber sees each number's parts.
template <typename OnNumber>
InputCheckResult CheckFields(const InputTexts& texts, const NumberFormat& format,
                             OnNumber onNumber) {
    // One object serves all fields: each scan overwrites it, so onNumber must take what it needs
    // before returning.
    NumberTextParts parts;
    for (const InputField field : FieldOrder) {
        const std::string_view text = texts[field];
        InputFailure failure;
        // Only a text of no characters is Empty; "  " goes to the scan, which finds no digit, and
        // becomes NotANumber.
        if (text.empty()) {
            failure = InputFailure::Empty;
        } else if (ScanNumberText(text, format, parts)) {
            onNumber(static_cast<std::size_t>(field), parts);
            continue;
        } else {
            failure = InputFailure::NotANumber;
        }
        return {InputFailureInfo{field, failure, InputMessage(field, failure)}};
    }
    return {};
}

}  // namespace

std::string_view InputTexts::operator[](InputField field) const {
    switch (field) {
        case InputField::tfBehälter:
            return tfBehälter;
        case InputField::tfNachfüllmenge:
            return tfNachfüllmenge;
        case InputField::tfSollkonzentration:
            return tfSollkonzentration;
        // Leaves the switch for the return below, so that every path returns a text.
        case InputField::tfIstkonzentration:
            break;
    }
    return tfIstkonzentration;
}

std::string_view InputMessage(InputField field, InputFailure failure) {
    return failure == InputFailure::Empty ? TextsOf(field).empty : TextsOf(field).notANumber;
}

std::string_view TooLargeMessage(InputField field) { return TextsOf(field).tooLarge; }

std::string_view FieldName(InputField field) { return TextsOf(field).name; }

std::string_view FailureName(InputFailure failure) {
    return failure == InputFailure::Empty ? "Empty" : "NotANumber";
}

// Tests form only: "1E99" passes here, and ReadInputs then throws ArithmeticError for it.
InputCheckResult CheckInputs(const InputTexts& texts, const NumberFormat& format) {
    return CheckFields(texts, format, [](std::size_t, const NumberTextParts&) {});
}

RefillInputs ReadInputs(const InputTexts& texts, const NumberFormat& format) {
    RefillInputs inputs;
    inputs.Volumen = ReadField(texts.tfBehälter, InputField::tfBehälter, format);
    inputs.Nachfuellmenge = ReadField(texts.tfNachfüllmenge, InputField::tfNachfüllmenge, format);
    inputs.Sollwert = ReadField(texts.tfSollkonzentration, InputField::tfSollkonzentration, format);
    inputs.Istwert = ReadField(texts.tfIstkonzentration, InputField::tfIstkonzentration, format);
    return inputs;
}

// On a failed check or an exception, inputs keeps its old contents.
InputCheckResult CheckAndReadInputs(const InputTexts& texts, const NumberFormat& format,
                                    RefillInputs& inputs) {
    float values[4] = {};
    bool allRead = true;
    const InputCheckResult result =
        CheckFields(texts, format, [&](std::size_t i, const NumberTextParts& parts) {
            // The scan leaves value empty for a text such as "12345678", with more than seven
            // significant digits. One such field clears allRead for good; the 0 stored in its
            // place is then never used, as all four texts are read again.
            allRead = allRead && parts.value;
            values[i] = parts.value.value_or(0.0f);
        });
    if (!result.passed()) return result;
    // Long texts and those beyond the float range (seldom typed) are read the full way, with
    // ReadInputs' failures in its order, once every field has passed.
    if (allRead)
        inputs = {values[0], values[1], values[2], values[3]};
    else
        inputs = ReadInputs(texts, format);
    return result;
}

}  // namespace kolvaron
