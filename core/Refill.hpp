// The arithmetic of a refill: from tank capacity, refill amount, target and measured
// concentration to the mixing concentration, concentrate, water, whole litres and mixing time.
// Every quantity is a float; each formula is evaluated in double, one operation at a time in
// the written order, and rounded to float once when stored.
#pragma once

#include <optional>
#include <string_view>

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

struct RefillResult {
    float Mischkonzentration = 0;
    ConcentrationRange Konzentrationsbereich = ConcentrationRange::InRange;
    float Konzentratmenge = 0;
    float Wassermenge = 0;
    bool Ueberlauf = false;
    std::optional<float> Gesamtmenge;   // only without overflow
    std::optional<float> Anmischdauer;  // only without overflow
};

// The warning texts, named by their cause.
inline constexpr std::string_view LowConcentrationWarning =
    "Die gewünschte Konzentration kann unter Berücksichtigung einer zu empfehlenden "
    "Zugabekonzentration nicht erreicht werden! Wir empfehlen eine Senkung der Konzentration "
    "über mehrere Anmischvorgänge mit 1%!";
inline constexpr std::string_view HighConcentrationWarning =
    "Die gewünschte Konzentration kann mit dem Tavelo 3 nicht angemischt werden, mit dem Tavelo "
    "ist eine maximale Konzentration von 15% möglich!";
inline constexpr std::string_view OverflowWarning =
    "Überlaufgefahr! Das Behältervolumen ist für Ihre gewünschte Nachfüllmenge zu gering! Bitte "
    "korrigieren Sie Ihre Eingabe";

// Reads the four texts in field order; the first that fails throws (NotANumberText or
// ArithmeticError with its field set).
RefillInputs ReadInputs(std::string_view tfBehälter, std::string_view tfNachfüllmenge,
                        std::string_view tfSollkonzentration, std::string_view tfIstkonzentration,
                        const NumberFormat& format);

MixingConcentration ComputeMixingConcentration(const RefillInputs& inputs);
float ComputeConcentrateAmount(float Nachfuellmenge, float Mischkonzentration);
float ComputeWaterAmount(float Nachfuellmenge, float Mischkonzentration);
bool CheckTankOverflow(float Volumen, float Nachfuellmenge);
float ComputeWholeLitres(float Nachfuellmenge);
float ComputeMixingDuration(float Nachfuellmenge);

// Rounds to the nearest multiple of 10^-decimals (0, 1 or 2), halves to even: how every
// result of the steps above is stored.
float RoundDecimal(float x, int decimals);

// All steps in order; throws the ArithmeticError of the first step that fails.
RefillResult CalculateRefill(const RefillInputs& inputs);

// The warnings a result carries, in the order the window shows them (range, then overflow).
std::optional<std::string_view> RangeWarning(ConcentrationRange range);

}  // namespace kolvaron
