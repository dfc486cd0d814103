// The calculation steps of a refill. Each step evaluates its formula in double, one operation
// at a time in the written order, stores the result as a float, and only then checks it: a
// division by zero or a result beyond the float range fails the step before any rounding.
// The steps report a failure as a value; the throwing forms wrap them for the window, which
// runs them one by one.
#include "Refill.hpp"

#include <cmath>

namespace kolvaron {

namespace {

// Divides each percent formula here as its own operation, because folding it into another factor
// could change the last bit of a double.
constexpr double PercentDivisor = 100.0;

constexpr std::string_view NonFiniteMessage = Text(TextId::Arithmetic_OutOfRange);
constexpr std::string_view ZeroRefillMessage = Text(TextId::Arithmetic_ZeroRefill);

// Blames the refill amount for a value out of range, whichever step failed; only the step differs
// between these failures.
constexpr ArithmeticFailure NonFiniteAt(RefillStep step) {
    return {ArithmeticError::Kind::OutOfRange, NonFiniteMessage, InputField::tfNachfüllmenge, step};
}
// The throwing forms of all steps share this one although it says Mixing, since Throw passes on
// kind, message and field but not the step.
constexpr ArithmeticFailure NonFinite = NonFiniteAt(RefillStep::Mixing);

// Stores a double result as a float; false when it is not a finite float.
bool Store(double value, float& stored) {
    // The check must look at the float: 1e39 is finite as a double but becomes infinity here. The
    // output is written even when the check fails.
    stored = static_cast<float>(value);
    return std::isfinite(stored);
}

[[noreturn]] void Throw(const ArithmeticFailure& failure) {
    throw ArithmeticError(failure.kind, std::string(failure.message), failure.field);
}

float StoreOrThrow(double value) {
    float stored;
    if (!Store(value, stored)) Throw(NonFinite);
    return stored;
}

// Turns the optional into a bool and an output. On failure the output keeps its old value, so a
// RefillResult field stays 0.
bool ConcentrateAmount(float Nachfuellmenge, float Mischkonzentration, float& out) {
    const std::optional<float> amount =
        TryComputeConcentrateAmount(Nachfuellmenge, Mischkonzentration);
    if (amount) out = *amount;
    return amount.has_value();
}

bool WaterAmount(float Nachfuellmenge, float Mischkonzentration, float& out) {
    const std::optional<float> amount = TryComputeWaterAmount(Nachfuellmenge, Mischkonzentration);
    if (amount) out = *amount;
    return amount.has_value();
}

// On failure the output already holds the non-finite value, unlike the two functions above. 100
// litres / 16 = 6.25, and the half goes to the even digit: 6.2.
bool MixingDuration(float Nachfuellmenge, float& out) {
    if (!Store(double(Nachfuellmenge) / MixingFlow, out)) return false;
    out = RoundDecimal(out, 1);
    return true;
}

MixingConcentration Classify(float K) {
    MixingConcentration result;
    result.Mischkonzentration = K;
    if (K < MinMixingConcentration) {
        result.Konzentrationsbereich = ConcentrationRange::BelowMinimum;
        result.Mischkonzentration = MinMixingConcentration;
    } else if (K > MaxMixingConcentration) {
        // The value is not lowered to the maximum: 18.0 stays 18.0 and the amounts are computed
        // from it, whereas a value below the minimum is replaced by 0.5.
        result.Konzentrationsbereich = ConcentrationRange::AboveMaximum;
    } else {
        result.Konzentrationsbereich = ConcentrationRange::InRange;
    }
    return result;
}

}  // namespace

// With V = 100, N = 20, S = 5, I = 4: the target needs 5 litres of concentrate, the remaining 80
// litres hold 3.2, and (5 - 3.2) / 0.2 gives 9.0 percent. K is written only on success.
std::optional<ArithmeticFailure> ComputeRoundedMixing(const RefillInputs& in, float& K) {
    const double V = in.Volumen, N = in.Nachfuellmenge, S = in.Sollwert, I = in.Istwert;
    double target = V / PercentDivisor;
    target = target * S;
    double remaining = V - N;
    remaining = remaining / PercentDivisor;
    remaining = remaining * I;
    const double numerator = target - remaining;
    const double denominator = N / PercentDivisor;
    if (denominator == 0) {
        return ArithmeticFailure{numerator == 0 ? ArithmeticError::Kind::ZeroByZero
                                                : ArithmeticError::Kind::DivisionByZero,
                                 ZeroRefillMessage, InputField::tfNachfüllmenge};
    }
    float raw;
    if (!Store(numerator / denominator, raw)) return NonFinite;
    // Rounds the stored float, not the double quotient; going straight from the double could
    // decide a value near a half differently.
    K = RoundDecimal(raw, 1);
    return std::nullopt;
}

MixingConcentration ComputeMixingConcentration(const RefillInputs& in) {
    float K = 0;
    if (const std::optional<ArithmeticFailure> failure = ComputeRoundedMixing(in, K))
        Throw(*failure);
    return Classify(K);
}

float ComputeConcentrateAmount(float Nachfuellmenge, float Mischkonzentration) {
    float out;
    if (!ConcentrateAmount(Nachfuellmenge, Mischkonzentration, out)) Throw(NonFinite);
    return out;
}

// 20 litres at 9 percent give 91 * 20 / 100 = 18.2 litres of water, beside 1.8 litres of
// concentrate.
float ComputeWaterAmount(float Nachfuellmenge, float Mischkonzentration) {
    float out;
    if (!WaterAmount(Nachfuellmenge, Mischkonzentration, out)) Throw(NonFinite);
    return out;
}

// Strictly less, so a refill as large as the tank is no overflow.
bool CheckTankOverflow(float Volumen, float Nachfuellmenge) { return Volumen < Nachfuellmenge; }

// Halves go to the even litre: 20.5 becomes 20 and 21.5 becomes 22.
float ComputeWholeLitres(float Nachfuellmenge) { return RoundDecimal(Nachfuellmenge, 0); }

float ComputeMixingDuration(float Nachfuellmenge) {
    // Repeats the formula of MixingDuration, so a change to one needs the same change in the
    // other.
    return RoundDecimal(StoreOrThrow(double(Nachfuellmenge) / MixingFlow), 1);
}

std::optional<ArithmeticFailure> TryCalculateRefill(const RefillInputs& inputs,
                                                    RefillResult& result) {
    // Clears a result the caller reuses. Without this, old warnings would pile up in a list whose
    // Add does not check its capacity.
    result = RefillResult{};
    float K = 0;
    if (const std::optional<ArithmeticFailure> failure = ComputeRoundedMixing(inputs, K))
        return failure;
    const MixingConcentration mixing = Classify(K);
    // The amounts below read this value, not K, so a concentration raised to 0.5 also determines
    // concentrate and water.
    result.Mischkonzentration = mixing.Mischkonzentration;
    result.Konzentrationsbereich = mixing.Konzentrationsbereich;
    if (const std::optional<Warning> range = RangeWarningKind(result.Konzentrationsbereich))
        result.Warnungen.Add(*range);
    if (!ConcentrateAmount(inputs.Nachfuellmenge, result.Mischkonzentration,
                           result.Konzentratmenge))
        return NonFiniteAt(RefillStep::Concentrate);
    if (!WaterAmount(inputs.Nachfuellmenge, result.Mischkonzentration, result.Wassermenge))
        return NonFiniteAt(RefillStep::Water);
    result.Ueberlauf = CheckTankOverflow(inputs.Volumen, inputs.Nachfuellmenge);
    // An overflow is a warning, not a failure: the function still returns nullopt, and the two
    // optionals stay empty.
    if (result.Ueberlauf) {
        result.Warnungen.Add(Warning::Overflow);
    } else {
        result.Gesamtmenge = ComputeWholeLitres(inputs.Nachfuellmenge);
        // A local variable, because MixingDuration writes its output even when it fails;
        // Anmischdauer is set only once the step has succeeded.
        float duration;
        if (!MixingDuration(inputs.Nachfuellmenge, duration))
            return NonFiniteAt(RefillStep::Duration);
        result.Anmischdauer = duration;
    }
    return std::nullopt;
}

RefillResult CalculateRefill(const RefillInputs& inputs) {
    RefillResult result;
    // When this throws, the partly filled result is lost; callers who need it use
    // TryCalculateRefill directly.
    if (const std::optional<ArithmeticFailure> failure = TryCalculateRefill(inputs, result))
        Throw(*failure);
    return result;
}

std::optional<Warning> RangeWarningKind(ConcentrationRange range) {
    switch (range) {
        case ConcentrationRange::BelowMinimum:
            return Warning::LowConcentration;
        case ConcentrationRange::AboveMaximum:
            return Warning::HighConcentration;
        case ConcentrationRange::InRange:
            break;
    }
    return std::nullopt;
}

// Gives the German text, as no language is passed to WarningText.
std::optional<std::string_view> RangeWarning(ConcentrationRange range) {
    if (const std::optional<Warning> warning = RangeWarningKind(range))
        return WarningText(*warning);
    return std::nullopt;
}

}  // namespace kolvaron
