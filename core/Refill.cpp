// The calculation steps of a refill. Each step evaluates its formula in double, one operation
// at a time in the written order, stores the result as a float, and only then checks it: a
// division by zero or a result beyond the float range fails the step before any rounding.
#include "Refill.hpp"

#include <cmath>

namespace kolvaron {

namespace {

constexpr double PercentDivisor = 100.0;

const char* NonFiniteMessage() {
    return "Mit diesen Eingaben liegt das Ergebnis außerhalb des berechenbaren Bereichs. Bitte "
           "prüfen Sie Ihre Eingaben, besonders die benötigte Nachfüllmenge!";
}

// Stores a double result as a float and fails when it is not a finite float.
float Store(double value) {
    const float stored = static_cast<float>(value);
    if (!std::isfinite(stored))
        throw ArithmeticError(ArithmeticError::Kind::OutOfRange, NonFiniteMessage(),
                              InputField::tfNachfüllmenge);
    return stored;
}

const char* TooLargeMessage(InputField field) {
    switch (field) {
        case InputField::tfBehälter:
            return "Das eingegebene Volumen Ihres Kühlschmierstoffbehälters ist zu groß, um damit "
                   "zu rechnen. Bitte korrigieren Sie Ihre Eingabe!";
        case InputField::tfNachfüllmenge:
            return "Die eingegebene Nachfüllmenge ist zu groß, um damit zu rechnen. Bitte "
                   "korrigieren Sie Ihre Eingabe!";
        case InputField::tfSollkonzentration:
            return "Die eingegebene Sollkonzentration ist zu groß, um damit zu rechnen. Bitte "
                   "korrigieren Sie Ihre Eingabe!";
        case InputField::tfIstkonzentration:
            return "Die eingegebene Istkonzentration ist zu groß, um damit zu rechnen. Bitte "
                   "korrigieren Sie Ihre Eingabe!";
    }
    return "";
}

float ReadField(std::string_view text, InputField field, const NumberFormat& format) {
    try {
        return ReadNumberText(text, format);
    } catch (const ArithmeticError& error) {
        throw ArithmeticError(error.kind(), TooLargeMessage(field), field);
    } catch (const NotANumberText&) {
        throw NotANumberText(field);
    }
}

}  // namespace

float RoundDecimal(float x, int decimals) {
    if (!std::isfinite(x)) return x;
    const double scale = decimals <= 0 ? 1.0 : decimals == 1 ? 10.0 : 100.0;
    // x * 10^d is exact in double for every float and d <= 2; nearbyint rounds halves to even
    // in the default rounding mode.
    const double scaled = double(x) * scale;
    return static_cast<float>(std::nearbyint(scaled) / scale);
}

RefillInputs ReadInputs(std::string_view tfBehälter, std::string_view tfNachfüllmenge,
                        std::string_view tfSollkonzentration, std::string_view tfIstkonzentration,
                        const NumberFormat& format) {
    RefillInputs inputs;
    inputs.Volumen = ReadField(tfBehälter, InputField::tfBehälter, format);
    inputs.Nachfuellmenge = ReadField(tfNachfüllmenge, InputField::tfNachfüllmenge, format);
    inputs.Sollwert = ReadField(tfSollkonzentration, InputField::tfSollkonzentration, format);
    inputs.Istwert = ReadField(tfIstkonzentration, InputField::tfIstkonzentration, format);
    return inputs;
}

MixingConcentration ComputeMixingConcentration(const RefillInputs& in) {
    const double V = in.Volumen, N = in.Nachfuellmenge, S = in.Sollwert, I = in.Istwert;
    double target = V / PercentDivisor;
    target = target * S;
    double remaining = V - N;
    remaining = remaining / PercentDivisor;
    remaining = remaining * I;
    const double numerator = target - remaining;
    const double denominator = N / PercentDivisor;
    if (denominator == 0) {
        throw ArithmeticError(numerator == 0 ? ArithmeticError::Kind::ZeroByZero
                                             : ArithmeticError::Kind::DivisionByZero,
                              "Mit einer Nachfüllmenge von 0 kann nicht gerechnet werden. Bitte "
                              "geben Sie eine Nachfüllmenge größer als 0 ein!",
                              InputField::tfNachfüllmenge);
    }
    const float raw = Store(numerator / denominator);

    MixingConcentration result;
    result.Mischkonzentration = RoundDecimal(raw, 1);
    if (result.Mischkonzentration < MinMixingConcentration) {
        result.Konzentrationsbereich = ConcentrationRange::BelowMinimum;
        result.Mischkonzentration = MinMixingConcentration;
    } else if (result.Mischkonzentration > MaxMixingConcentration) {
        result.Konzentrationsbereich = ConcentrationRange::AboveMaximum;
    } else {
        result.Konzentrationsbereich = ConcentrationRange::InRange;
    }
    return result;
}

float ComputeConcentrateAmount(float Nachfuellmenge, float Mischkonzentration) {
    double amount = double(Nachfuellmenge) / PercentDivisor;
    amount = amount * Mischkonzentration;
    return RoundDecimal(Store(amount), 2);
}

float ComputeWaterAmount(float Nachfuellmenge, float Mischkonzentration) {
    double amount = PercentDivisor - Mischkonzentration;
    amount = amount * Nachfuellmenge;
    amount = amount / PercentDivisor;
    return RoundDecimal(Store(amount), 2);
}

bool CheckTankOverflow(float Volumen, float Nachfuellmenge) { return Volumen < Nachfuellmenge; }

float ComputeWholeLitres(float Nachfuellmenge) { return RoundDecimal(Nachfuellmenge, 0); }

float ComputeMixingDuration(float Nachfuellmenge) {
    return RoundDecimal(Store(double(Nachfuellmenge) / MixingFlow), 1);
}

RefillResult CalculateRefill(const RefillInputs& inputs) {
    RefillResult result;
    const MixingConcentration mixing = ComputeMixingConcentration(inputs);
    result.Mischkonzentration = mixing.Mischkonzentration;
    result.Konzentrationsbereich = mixing.Konzentrationsbereich;
    result.Konzentratmenge =
        ComputeConcentrateAmount(inputs.Nachfuellmenge, result.Mischkonzentration);
    result.Wassermenge = ComputeWaterAmount(inputs.Nachfuellmenge, result.Mischkonzentration);
    result.Ueberlauf = CheckTankOverflow(inputs.Volumen, inputs.Nachfuellmenge);
    if (!result.Ueberlauf) {
        result.Gesamtmenge = ComputeWholeLitres(inputs.Nachfuellmenge);
        result.Anmischdauer = ComputeMixingDuration(inputs.Nachfuellmenge);
    }
    return result;
}

std::optional<std::string_view> RangeWarning(ConcentrationRange range) {
    switch (range) {
        case ConcentrationRange::BelowMinimum:
            return LowConcentrationWarning;
        case ConcentrationRange::AboveMaximum:
            return HighConcentrationWarning;
        case ConcentrationRange::InRange:
            break;
    }
    return std::nullopt;
}

}  // namespace kolvaron
