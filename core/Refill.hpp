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
// place in WarningTexts; the calculation adds it to a result's list, and every front end shows
// the list it gets, in the list's order.
enum class Warning : unsigned char {
    LowConcentration,
    HighConcentration,
    Overflow,
    RefractometerReadingHigh,  // a reading beyond the common hand refractometers' scales
};

inline constexpr auto WarningTexts = std::to_array<std::string_view>({
    Text(TextId::Warning_LowConcentration),
    Text(TextId::Warning_HighConcentration),
    Text(TextId::Warning_Overflow),
    Text(TextId::Warning_RefractometerReadingHigh),
});
inline constexpr std::size_t WarningKinds = WarningTexts.size();
static_assert(static_cast<std::size_t>(Warning::RefractometerReadingHigh) + 1 == WarningKinds,
              "one text for each warning, the last kind last");
constexpr std::string_view WarningText(Warning warning) {
    return WarningTexts[static_cast<std::size_t>(warning)];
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

// std::nearbyint, which is a library call on the plain x86-64 target, for the hot paths: below
// 2^52, adding 2^52 leaves no bits for a fraction, so the sum is the nearest whole number as the
// rounding mode has it (halves to even by default), and taking 2^52 off again is exact. Larger
// magnitudes are whole already; the sign is kept, -0.4 giving -0 as nearbyint does.
// (Where double arithmetic runs in a wider format the sum keeps its fraction: nearbyint there.)
inline double NearestWhole(double x) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    const double magnitude = std::fabs(x);
    if (!(magnitude < 0x1p52)) return x;
    return std::copysign((magnitude + 0x1p52) - 0x1p52, x);
#else
    return std::nearbyint(x);
#endif
}

// A figure rounded to one or two decimals, and the same as a whole number of hundredths where
// that lies in 1 to 999 999 (the figure is then float(hundredths / 100.0)), otherwise 0: a writer
// that has the number prints the figure without finding it again (FormatHundredthsText).
struct RoundedFigure {
    float value = 0;
    std::uint32_t hundredths = 0;
};

// The figure of a whole number of tenths (decimals 1) or hundredths (2) below 2^26.
inline RoundedFigure RoundedFromWhole(double whole, int decimals) {
    // Below 2^26, the whole number times 0.1 or 0.01 stored as a float is its quotient by 10 or
    // 100 stored as a float (a test walks every one), and costs a fraction of a division.
    const float value = static_cast<float>(whole * (decimals == 1 ? 0.1 : 0.01));
    // w / 10 and 10 w / 100 are the same number, and so the same float.
    const auto hundredths = static_cast<std::int64_t>(decimals == 1 ? whole * 10 : whole);
    const bool noted = static_cast<std::uint64_t>(hundredths - 1) < 999999;  // 1 to 999 999
    return {value, noted ? static_cast<std::uint32_t>(hundredths) : 0};
}

// Rounds to the nearest multiple of 10^-decimals (1 or 2), halves to even, and notes the
// hundredths. In the header, so that the plan's many rounds inline it.
inline RoundedFigure RoundDecimalNoted(float x, int decimals) {
    const double scale = decimals == 1 ? 10.0 : 100.0;
    double whole;
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    // The figures of nearly every calculation lie above 0 and below 671 088, where the scaled
    // value lies below 2^26: NearestWhole needs neither its range check nor the sign there.
    const bool usual = x > 0 && x < 671088.0f;
#else
    const bool usual = false;
#endif
    if (usual) {
        whole = (double(x) * scale + 0x1p52) - 0x1p52;
    } else {
        if (!std::isfinite(x)) return {x, 0};
        // x * 10^d is exact in double for every float and d <= 2.
        whole = NearestWhole(double(x) * scale);
        if (!(std::fabs(whole) < 0x1p26)) return {static_cast<float>(whole / scale), 0};
    }
    return RoundedFromWhole(whole, decimals);
}

// Rounds to the nearest multiple of 10^-decimals (0, 1 or 2), halves to even: how every
// result of the steps above is stored.
inline float RoundDecimal(float x, int decimals) {
    if (decimals <= 0) return std::isfinite(x) ? static_cast<float>(NearestWhole(x)) : x;
    return RoundDecimalNoted(x, decimals).value;
}

// Whether a double q rounds to a float as every double within a few units in its last place
// does: it lies that far from a point halfway between two floats (in the normal float range).
inline bool ClearOfFloatHalfway(double q) {
    std::uint64_t bits;  // (not std::bit_cast: not every C++ library the core is built with has it)
    std::memcpy(&bits, &q, sizeof bits);
    // The 29 bits a float drops; halfway between two floats they read 0x10000000.
    const auto dropped = static_cast<std::uint32_t>(bits & 0x1FFFFFFF);
    return dropped - (0x10000000u - 16) > 32;
}

// float(x / divisor), by a multiplication with inverse = 1.0 / divisor where that gives the
// same float: the product lies within a few units in the last place of the quotient, so both
// round to the same float unless they lie that close to a point halfway between two floats, or
// outside the normal float range; there the division decides.
inline float StoreQuotient(double x, double divisor, double inverse) {
    const double q = x * inverse;
    const double magnitude = std::fabs(q);
    if (ClearOfFloatHalfway(q) && magnitude >= 0x1p-125 && magnitude < 0x1p127) [[likely]]
        return static_cast<float>(q);
    return static_cast<float>(x / divisor);
}

// RoundDecimalNoted(StoreQuotient(x, divisor, inverse), 2), none where the stored quotient is
// not finite. A product that needs no division and lies where RoundDecimalNoted takes its usual
// way (above 0 and below 671 088, as nearly every figure does) is checked once for both.
inline std::optional<RoundedFigure> StoreQuotientRounded(double x, double divisor, double inverse) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    const double q = x * inverse;
    if (ClearOfFloatHalfway(q) && q >= 0x1p-125 && q < 671088.0) [[likely]] {
        const auto stored = static_cast<float>(q);
        return RoundedFromWhole((double(stored) * 100.0 + 0x1p52) - 0x1p52, 2);
    }
#endif
    const float stored = StoreQuotient(x, divisor, inverse);
    if (!std::isfinite(stored)) return std::nullopt;
    return RoundDecimalNoted(stored, 2);
}

// Steps 2 and 3 without an exception: none when the amount leaves the float range. In the
// header, like the rounding, for the plan's many rounds and drains.
inline std::optional<RoundedFigure> TryConcentrateAmountNoted(float Nachfuellmenge,
                                                              float Mischkonzentration) {
    double amount = double(Nachfuellmenge) / 100.0;
    amount = amount * Mischkonzentration;
    const auto stored = static_cast<float>(amount);
    if (!std::isfinite(stored)) return std::nullopt;
    return RoundDecimalNoted(stored, 2);
}
inline std::optional<RoundedFigure> TryWaterAmountNoted(float Nachfuellmenge,
                                                        float Mischkonzentration) {
    double amount = 100.0 - Mischkonzentration;
    amount = amount * Nachfuellmenge;
    return StoreQuotientRounded(amount, 100.0, 0.01);  // amount / 100.0, stored and rounded
}
inline std::optional<float> TryComputeConcentrateAmount(float Nachfuellmenge,
                                                        float Mischkonzentration) {
    const auto amount = TryConcentrateAmountNoted(Nachfuellmenge, Mischkonzentration);
    if (!amount) return std::nullopt;
    return amount->value;
}
inline std::optional<float> TryComputeWaterAmount(float Nachfuellmenge, float Mischkonzentration) {
    const auto amount = TryWaterAmountNoted(Nachfuellmenge, Mischkonzentration);
    if (!amount) return std::nullopt;
    return amount->value;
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
