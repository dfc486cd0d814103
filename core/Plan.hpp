// What to do when one refill cannot reach the target, and the measured concentration from a
// refractometer reading: functions of their arguments, beside the calculation, so that every
// front end gives the same plan.
//
// Rounds: each refills N litres into a tank that has again lost N litres; the round's mixing
// concentration K is step 1 of the calculation with the tank's current concentration c (at
// first the measured one) in place of the measured one. In range, the round mixes at K and
// reaches the target; below 0.5 it mixes at 1 %, above 15 at 15 %. After a round the tank holds
// c' = ((V - N) * c + N * K) / V, stored and rounded to two decimals. The plan ends when the
// target is reached, after MaxPlanRounds rounds, at a round that leaves c unchanged, or before a
// round that would mix at 1 % for a target below 1 % or at 15 % for one above 15 %: such rounds
// move the tank towards 1 or 15 % and never beyond (so a plan whose first round would is empty).
// Drain: the least whole number of litres D, 1 <= D <= V - N, to drain first so that one refill
// of N + D litres has its K in range.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Refill.hpp"

namespace kolvaron {

inline constexpr std::size_t MaxPlanRounds = 20;
inline constexpr float PlanLowRoundConcentration = 1.0f;  // percent, as the low warning advises

// One round of a plan. A plan writes only the rounds it has: the rest of its room is left as
// it was, so that a batch of many plans does not clear twenty rounds for each.
struct PlanRound {
    float Mischkonzentration;  // what the round mixes at
    float Konzentratmenge;
    float Wassermenge;
    float Konzentration;  // the tank's concentration after the round
};

struct DrainAlternative {
    float Liter = 0;           // to drain first
    float Nachfuellmenge = 0;  // the one refill then: N + D
    float Mischkonzentration = 0;
    float Konzentratmenge = 0;
    float Wassermenge = 0;
};

struct RefillPlan {
    std::array<PlanRound, MaxPlanRounds> rounds;  // the first roundCount are the plan's
    std::size_t roundCount = 0;
    bool erreicht = false;
    // The rounds ended before one at 1 % for a target below 1 % or at 15 % for one above 15 %.
    bool beyondRounds = false;
    std::optional<DrainAlternative> Ablassen;

    RefillPlan() {}  // the rounds' room unwritten
    RefillPlan(const RefillPlan& other) { *this = other; }
    RefillPlan& operator=(const RefillPlan& other) {
        std::copy(other.begin(), other.end(), rounds.begin());
        roundCount = other.roundCount;
        erreicht = other.erreicht;
        beyondRounds = other.beyondRounds;
        Ablassen = other.Ablassen;
        return *this;
    }

    const PlanRound* begin() const { return rounds.data(); }
    const PlanRound* end() const { return rounds.data() + roundCount; }
};

// The plan for inputs whose calculation gave result: none when the mix is in range or the tank
// would overflow.
std::optional<RefillPlan> PlanRefill(const RefillInputs& inputs, const RefillResult& result);
// Whether there is a plan for such a result, and the plan written into a caller's (one that a
// batch keeps from line to line).
bool HasPlan(const RefillResult& result);
void PlanRefill(const RefillInputs& inputs, RefillPlan& plan);
// The two halves of the plan on their own, whatever the range class.
RefillPlan PlanRounds(const RefillInputs& inputs);
void PlanRounds(const RefillInputs& inputs, RefillPlan& plan);
std::optional<DrainAlternative> FindDrain(const RefillInputs& inputs);

// Refractometer: the measured concentration from a reading R (°Brix) and the fluid's factor F
// is RoundDecimal(float(R * F), 2), the product in double; F must lie in (0, 10], R must not be
// below 0. Neither is written with a grouping separator: no factor or reading has thousands, and
// "0.5" in German settings would otherwise be read as 5. A reading above the top of the common
// hand refractometers' scales is computed, with a warning.
inline constexpr float MaxRefractometerFactor = 10.0f;
inline constexpr float MaxRefractometerReading = 32.0f;  // °Brix
inline constexpr std::string_view RefractometerFactorMessage =
    Text(TextId::Refractometer_FactorInvalid);
inline constexpr std::string_view RefractometerTooLargeMessage =
    Text(TextId::Refractometer_TooLarge);

inline constexpr std::string_view NegativeReadingMessage =
    Text(TextId::Refractometer_ReadingNegative);

// The factor as typed in the regional format; none when it is no number in (0, 10] or is written
// with a grouping separator.
std::optional<float> ReadRefractometerFactor(std::string_view text, const NumberFormat& format);
// Why ReadRefractometerFactor refused a text: RefractometerFactorMessage, or for a text with a
// grouping separator a message that names the format's decimal separator.
std::string RefractometerFactorRefusal(std::string_view text, const NumberFormat& format);
// Why a reading that passed the input check as the fourth text is refused: written with a
// grouping separator (the message then names the decimal separator, and is kept in own), or
// below 0. None for a reading that may be computed.
std::optional<std::string_view> RefuseRefractometerReading(std::string_view text, float reading,
                                                           const NumberFormat& format,
                                                           std::string& own);
// None when the product leaves the float range.
std::optional<float> ConcentrationFromReading(float reading, float factor);

}  // namespace kolvaron
