// The arithmetic of a refill: from tank capacity, refill amount, target and measured
// concentration to the mixing concentration, concentrate, water, whole litres and mixing time,
// and the warnings the result carries. Every quantity is a float; each formula is evaluated in
// double, one operation at a time in the written order, and rounded to float once when stored.
#pragma once

#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "Catalogue.hpp"
#include "NumberText.hpp"

namespace kolvaron {

inline constexpr float MinMixingConcentration = 0.5f;   // percent
inline constexpr float MaxMixingConcentration = 15.0f;  // percent, the most the Tavelo 3 mixes
inline constexpr float MixingFlow = 16.0f;              // litres per minute

struct RefillInputs {
    float Volumen = 0;         // litres, tank capacity
    float Nachfuellmenge = 0;  // litres, refill amount needed
    float Sollwert = 0;        // percent, target concentration
    float Istwert = 0;         // percent, measured concentration
};

enum class ConcentrationRange { InRange, BelowMinimum, AboveMaximum };

struct MixingConcentration {
    float Mischkonzentration = 0;  // rounded to 1 decimal; 0.5 when below the minimum
    ConcentrationRange Konzentrationsbereich = ConcentrationRange::InRange;
};

// What a result warns of. A new warning is a value here (at the end) and its text at the same
// place in WarningTextIds; the calculation adds it to a result's list, and every front end shows
// the list it gets, in the list's order.
enum class Warning : unsigned char {
    LowConcentration,
    HighConcentration,
    Overflow,
    RefractometerReadingHigh,  // a reading beyond the common hand refractometers' scales
};

inline constexpr auto WarningTextIds = std::to_array<TextId>({
    TextId::Warning_LowConcentration,
    TextId::Warning_HighConcentration,
    TextId::Warning_Overflow,
    TextId::Warning_RefractometerReadingHigh,
});
inline constexpr std::size_t WarningKinds = WarningTextIds.size();
static_assert(static_cast<std::size_t>(Warning::RefractometerReadingHigh) + 1 == WarningKinds,
              "one text for each warning, the last kind last");
// The warning's text, German unless another language is asked for: looked up by its id, so a
// batch's lines need no search of the catalogue for it.
constexpr std::string_view WarningText(Warning warning, Language language = Language::de) {
    return Text(WarningTextIds[static_cast<std::size_t>(warning)], language);
}
// The texts by their cause, for code that names one warning.
inline constexpr std::string_view LowConcentrationWarning = WarningText(Warning::LowConcentration);
inline constexpr std::string_view HighConcentrationWarning =
    WarningText(Warning::HighConcentration);
inline constexpr std::string_view OverflowWarning = WarningText(Warning::Overflow);

// The warnings of one result in the order the window shows them. Each kind comes at most once,
// so the list needs no memory of its own.
class WarningList {
  public:
    void Add(Warning warning) { warnings_[count_++] = warning; }
    const Warning* begin() const { return warnings_.data(); }
    const Warning* end() const { return warnings_.data() + count_; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

  private:
    std::array<Warning, WarningKinds> warnings_{};
    std::size_t count_ = 0;
};

struct RefillResult {
    float Mischkonzentration = 0;
    ConcentrationRange Konzentrationsbereich = ConcentrationRange::InRange;
    float Konzentratmenge = 0;
    float Wassermenge = 0;
    bool Ueberlauf = false;
    std::optional<float> Gesamtmenge;   // only without overflow
    std::optional<float> Anmischdauer;  // only without overflow
    WarningList Warnungen;              // range first, then overflow
};

// The six steps of the arithmetic, in the order they run and the window shows them.
enum class RefillStep : unsigned char {
    Mixing,
    Concentrate,
    Water,
    Overflow,
    WholeLitres,
    Duration
};

// A step that cannot be computed, as a value: the German message names what to correct.
struct ArithmeticFailure {
    ArithmeticError::Kind kind = ArithmeticError::Kind::OutOfRange;
    std::string_view message;
    InputField field = InputField::tfNachfüllmenge;
    RefillStep step = RefillStep::Mixing;  // the step that failed
};

MixingConcentration ComputeMixingConcentration(const RefillInputs& inputs);
float ComputeConcentrateAmount(float Nachfuellmenge, float Mischkonzentration);
float ComputeWaterAmount(float Nachfuellmenge, float Mischkonzentration);
bool CheckTankOverflow(float Volumen, float Nachfuellmenge);
float ComputeWholeLitres(float Nachfuellmenge);
float ComputeMixingDuration(float Nachfuellmenge);

// Step 1 without its range class: the quotient stored and rounded to one decimal, not raised
// to the minimum. Returns the failure instead of throwing it.
std::optional<ArithmeticFailure> ComputeRoundedMixing(const RefillInputs& inputs, float& K);

// Rounds to the nearest multiple of 10^-decimals (0, 1 or 2), halves to even: how every result of
// the steps above is stored. (x * 10^d is exact in double for every float and d <= 2.)
inline float RoundDecimal(float x, int decimals) {
    if (!std::isfinite(x)) return x;
    const double scale = decimals <= 0 ? 1.0 : decimals == 1 ? 10.0 : 100.0;
    return static_cast<float>(std::nearbyint(double(x) * scale) / scale);
}

// Steps 2 and 3 without an exception: none when the amount leaves the float range. In the
// header, like the rounding, for the plan's many rounds and drains.
inline std::optional<float> TryComputeConcentrateAmount(float Nachfuellmenge,
                                                        float Mischkonzentration) {
    double amount = double(Nachfuellmenge) / 100.0;
    amount = amount * Mischkonzentration;
    const auto stored = static_cast<float>(amount);
    if (!std::isfinite(stored)) return std::nullopt;
    return RoundDecimal(stored, 2);
}
inline std::optional<float> TryComputeWaterAmount(float Nachfuellmenge, float Mischkonzentration) {
    double amount = 100.0 - Mischkonzentration;
    amount = amount * Nachfuellmenge;
    const auto stored = static_cast<float>(amount / 100.0);
    if (!std::isfinite(stored)) return std::nullopt;
    return RoundDecimal(stored, 2);
}

// All steps in order; throws the ArithmeticError of the first step that fails.
RefillResult CalculateRefill(const RefillInputs& inputs);
// The same without an exception: the first step that fails is returned, and result then holds
// what the steps before it gave (a range warning included), as a window has shown it by then.
// For callers that meet failing inputs often (a batch of lines), and for the answer.
std::optional<ArithmeticFailure> TryCalculateRefill(const RefillInputs& inputs,
                                                    RefillResult& result);

// The warning a range class carries, and its text.
std::optional<Warning> RangeWarningKind(ConcentrationRange range);
std::optional<std::string_view> RangeWarning(ConcentrationRange range);

}  // namespace kolvaron
