// The refill plan and the refractometer reading. Every formula is evaluated in double in the
// written order and stored as a float, as in the calculation; a round or a drain whose figures
// leave the float range ends its search instead of failing the whole answer.
#include "Plan.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Catalogue.hpp"

namespace kolvaron {

namespace {

bool InRange(float K) { return K >= MinMixingConcentration && K <= MaxMixingConcentration; }

// The refill's concentrate and water at K, as the calculation's steps 2 and 3 give them.
inline bool Amounts(float N, float K, float& concentrate, float& water) {
    const std::optional<float> c = TryComputeConcentrateAmount(N, K);
    const std::optional<float> w = TryComputeWaterAmount(N, K);
    if (!c || !w) return false;
    concentrate = *c;
    water = *w;
    return true;
}

// Step 1's rounded K for a refill of N' litres after draining D, by ComputeRoundedMixing's
// operations in its order; the target's two do not depend on D and are done once, for all D.
class DrainMixing {
  public:
    explicit DrainMixing(const RefillInputs& in)
        : V_(in.Volumen),
          N_(in.Nachfuellmenge),
          I_(in.Istwert),
          target_(V_ / 100.0 * double(in.Sollwert)) {}
    // The one refill after draining D litres, N + D, stored.
    float RefillAfter(double D) const { return static_cast<float>(N_ + D); }
    std::optional<float> KAfter(double D) const { return K(RefillAfter(D)); }
    std::optional<float> K(float refill) const {
        const double N = refill;
        double remaining = V_ - N;
        remaining = remaining / 100.0;
        remaining = remaining * I_;
        const double numerator = target_ - remaining;
        const double denominator = N / 100.0;
        if (denominator == 0) return std::nullopt;
        const float raw = static_cast<float>(numerator / denominator);
        if (!std::isfinite(raw)) return std::nullopt;
        return RoundDecimal(raw, 1);
    }

  private:
    double V_, N_, I_, target_;
};

// One round worked out from the tank's concentration c before it.
struct RoundStep {
    bool ok = false;    // false when a figure left the float range: no such round
    bool last = false;  // K in range: the target is reached
    float K = 0;        // what the round mixes at
    float after = 0;    // the tank's concentration after it
};

// Step 1 with c in place of I, term by term as ComputeRoundedMixing has it, and the tank's new
// concentration c' = ((V - N) * c + N * K) / V; what does not depend on c is worked out once,
// by the same operations, so that each round gives the same bits.
class RoundArithmetic {
  public:
    explicit RoundArithmetic(const RefillInputs& in)
        : V_(in.Volumen),
          N_(in.Nachfuellmenge),
          rest_(V_ - N_),
          restPercent_(rest_ / 100.0),
          denominator_(N_ / 100.0) {
        target_ = V_ / 100.0;
        target_ = target_ * double(in.Sollwert);
    }
    bool valid() const { return denominator_ != 0 && V_ != 0; }

    RoundStep Step(float c) const {
        RoundStep step;
        const double remaining = restPercent_ * c;
        const double numerator = target_ - remaining;
        const float raw = static_cast<float>(numerator / denominator_);
        if (!std::isfinite(raw)) return step;
        const float rounded = RoundDecimal(raw, 1);
        step.last = InRange(rounded);
        const float K = step.last                          ? rounded
                        : rounded > MaxMixingConcentration ? MaxMixingConcentration
                                                           : PlanLowRoundConcentration;
        step.K = K;
        double after = rest_ * c;
        const double added = N_ * K;
        after = after + added;
        // after / V, stored and rounded
        const auto stored = static_cast<float>(after / V_);
        if (!std::isfinite(stored)) return step;
        step.after = RoundDecimal(stored, 2);
        step.ok = true;
        return step;
    }

  private:
    double V_, N_, rest_, restPercent_, denominator_, target_;
};

}  // namespace

RefillPlan PlanRounds(const RefillInputs& in) {
    RefillPlan plan;
    PlanRounds(in, plan);
    return plan;
}

void PlanRounds(const RefillInputs& in, RefillPlan& plan) {
    plan.roundCount = 0;
    plan.erreicht = false;
    plan.beyondRounds = false;
    const RoundArithmetic rounds(in);
    if (!rounds.valid()) return;
    // Every round but the last mixes at 1 or 15 %, nearly always at the same, and the amounts
    // depend on K alone: they are worked out again only where K changes, and for the last round
    // (whose K is the target's) beside the end of the loop. (Worked out for every round, --plan
    // takes 3.00 times --batch on bench/cli-plan.sh's mixed lines instead of 2.76.)
    float amountsK = std::numeric_limits<float>::quiet_NaN();  // none yet: equals no K
    float concentrate = 0, water = 0;
    float c = in.Istwert;
    std::size_t count = 0;
    const auto store = [&](const RoundStep& step) {
        plan.rounds[count++] = {step.K, concentrate, water, step.after};
    };
    while (count < MaxPlanRounds) {
        const RoundStep step = rounds.Step(c);
        if (!step.ok) break;
        if (step.last) {
            if (step.K != amountsK && !Amounts(in.Nachfuellmenge, step.K, concentrate, water))
                break;
            store(step);
            plan.erreicht = true;
            break;
        }
        // Rounds at 1 % never take the tank below 1 %, nor rounds at 15 % above 15 %: for a
        // target beyond, the plan has no such round.
        if (step.K == PlanLowRoundConcentration ? in.Sollwert < PlanLowRoundConcentration
                                                : in.Sollwert > MaxMixingConcentration) {
            plan.beyondRounds = true;
            break;
        }
        if (step.K != amountsK) {
            if (!Amounts(in.Nachfuellmenge, step.K, concentrate, water)) break;
            amountsK = step.K;
        }
        store(step);
        if (step.after == c) break;
        c = step.after;
    }
    plan.roundCount = count;
}

namespace {

// The drain search's first look, which branches on none of what it works out: K at the first
// drain, and at a guessed least drain and the one before it.
struct DrainProbe {
    explicit DrainProbe(const RefillInputs& in) : mixing(in) {}
    DrainMixing mixing;
    double room = 0;  // below 1: no room to drain
    double D = 0;     // the guess
    std::optional<float> first, atGuess, beforeGuess;
};

DrainProbe ProbeDrain(const RefillInputs& in) {
    DrainProbe probe(in);
    const double room = probe.room = std::floor(double(in.Volumen) - double(in.Nachfuellmenge));
    if (!(room >= 1)) return probe;
    // K is the measured concentration plus V (S - I) / N' to within rounding: the bound it
    // starts beyond is crossed near N' = V (S - I) / (bound - I), and it starts below the range
    // where the target lies below the measured concentration (very nearly always). Nearly always
    // that guess is the least D, which its K and the one before show. Those two are worked out
    // beside the first drain's, before any of them is looked at, so that a processor works on all
    // three at once; the guess decides only how soon the least D is found.
    const double I = in.Istwert, bound = in.Sollwert < in.Istwert ? 0.45 : 15.05;
    const double guess =
        bound == I ? room
                   : std::ceil(double(in.Volumen) * (double(in.Sollwert) - I) / (bound - I) -
                               double(in.Nachfuellmenge));
    probe.D = std::isfinite(guess) ? std::clamp(guess, 1.0, room) : room;
    probe.first = probe.mixing.KAfter(1);
    probe.atGuess = probe.mixing.KAfter(probe.D);
    probe.beforeGuess = probe.mixing.KAfter(std::max(probe.D - 1, 1.0));
    return probe;
}

// The rest of the search, from its first look.
std::optional<DrainAlternative> DrainAfterProbe(const DrainProbe& probe) {
    const double room = probe.room;
    if (!(room >= 1)) return std::nullopt;
    const DrainMixing& mixing = probe.mixing;
    const std::optional<float>&first = probe.first, &atGuess = probe.atGuess,
          &beforeGuess = probe.beforeGuess;
    double D = probe.D;
    if (!first) return std::nullopt;
    // K moves steadily from the first drain's towards the target as D grows (no K after the first
    // lies farther from the measured concentration): the drains in range form one stretch, and
    // the least D is where K first crosses the bound it starts beyond. The last drain's K tells
    // whether there is such a D only where the guess does not show it.
    double found;
    std::optional<float> foundK;
    if (InRange(*first)) {
        found = 1;
        foundK = first;
    } else {
        const bool fromBelow = *first < MinMixingConcentration;
        const auto crossedK = [fromBelow](const std::optional<float>& K) {
            if (!K) return false;
            return fromBelow ? *K >= MinMixingConcentration : *K <= MaxMixingConcentration;
        };
        const auto crossed = [&](double D) { return crossedK(mixing.KAfter(D)); };
        if (crossedK(atGuess) && (D == 1 || !crossedK(beforeGuess))) {
            found = D;
            foundK = atGuess;
        } else {
            if (!crossed(room)) return std::nullopt;
            // Step from the guess to the least D that crosses, and fall back to halving when the
            // guess is far off.
            for (int step = 0; step < 8 && D > 1 && crossed(D - 1); ++step) --D;
            for (int step = 0; step < 8 && D < room && !crossed(D); ++step) ++D;
            if (crossed(D) && (D == 1 || !crossed(D - 1))) {
                found = D;
            } else {
                double lo = 1, hi = room;  // not crossed at lo, crossed at hi
                while (hi - lo > 1) {
                    const double mid = std::floor(lo + (hi - lo) / 2);
                    if (mid <= lo || mid >= hi) break;
                    (crossed(mid) ? hi : lo) = mid;
                }
                found = hi;
            }
            foundK = mixing.KAfter(found);
        }
    }
    DrainAlternative drain;
    // Beyond 2^24 litres not every whole number is a float: the least drain is then the next
    // float at or above the least whole number (every float there is whole, and the one below it
    // is out of range), as long as it does not exceed the room.
    drain.Liter = static_cast<float>(found);
    if (double(drain.Liter) < found)
        drain.Liter = std::nextafter(drain.Liter, std::numeric_limits<float>::infinity());
    if (double(drain.Liter) > room) return std::nullopt;
    drain.Nachfuellmenge = mixing.RefillAfter(drain.Liter);
    const std::optional<float> K =
        double(drain.Liter) == found ? foundK : mixing.K(drain.Nachfuellmenge);
    if (!K || !InRange(*K)) return std::nullopt;
    drain.Mischkonzentration = *K;
    if (!Amounts(drain.Nachfuellmenge, *K, drain.Konzentratmenge, drain.Wassermenge))
        return std::nullopt;
    return drain;
}

}  // namespace

std::optional<DrainAlternative> FindDrain(const RefillInputs& in) {
    return DrainAfterProbe(ProbeDrain(in));
}

bool HasPlan(const RefillResult& result) {
    return result.Konzentrationsbereich != ConcentrationRange::InRange && !result.Ueberlauf;
}

void PlanRefill(const RefillInputs& inputs, RefillPlan& plan) {
    // (The drain's first look once went before the rounds, for a processor to work on both at
    // once: --plan took 2.76 times --batch on bench/cli-plan.sh's mixed lines with it, 2.78
    // without.)
    PlanRounds(inputs, plan);
    plan.Ablassen = FindDrain(inputs);
}
std::optional<RefillPlan> PlanRefill(const RefillInputs& inputs, const RefillResult& result) {
    if (!HasPlan(result)) return std::nullopt;
    std::optional<RefillPlan> plan(std::in_place);
    PlanRefill(inputs, *plan);
    return plan;
}

namespace {

// Whether a number text holds a grouping separator (or a look-alike the reading takes for one).
bool Grouped(std::string_view text, const NumberFormat& format) {
    NumberTextParts parts;
    if (!ScanNumberText(text, format, parts)) return false;
    return std::any_of(parts.integerDigits.begin(), parts.integerDigits.end(),
                       [](char c) { return c < '0' || c > '9'; });
}

std::string GroupedMessage(TextId id, std::string_view example, const NumberFormat& format) {
    std::string written(example.substr(0, 1));
    written += format.decimalSeparator;
    written += example.substr(1);
    return Formatted(id, {{"Dezimaltrennzeichen", format.decimalSeparator}, {"Beispiel", written}});
}

}  // namespace

std::string RefractometerFactorRefusal(std::string_view text, const NumberFormat& format) {
    if (Grouped(text, format))
        return GroupedMessage(TextId::Refractometer_FactorGrouped, "15", format);
    return std::string(RefractometerFactorMessage);
}

std::optional<std::string_view> RefuseRefractometerReading(std::string_view text, float reading,
                                                           const NumberFormat& format,
                                                           std::string& own) {
    if (Grouped(text, format)) {
        own = GroupedMessage(TextId::Refractometer_ReadingGrouped, "85", format);
        return own;
    }
    if (reading < 0) return NegativeReadingMessage;
    return std::nullopt;
}

std::optional<float> ReadRefractometerFactor(std::string_view text, const NumberFormat& format) {
    if (Grouped(text, format)) return std::nullopt;
    float factor;
    try {
        factor = ReadNumberText(text, format);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!(factor > 0 && factor <= MaxRefractometerFactor)) return std::nullopt;
    return factor;
}

std::optional<float> ConcentrationFromReading(float reading, float factor) {
    const float product = static_cast<float>(double(reading) * factor);
    if (!std::isfinite(product)) return std::nullopt;
    return RoundDecimal(product, 2);
}

}  // namespace kolvaron
