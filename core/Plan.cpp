// The refill plan and the refractometer reading. Every formula is evaluated in double in the
// written order and stored as a float, as in the calculation; a round or a drain whose figures
// leave the float range ends its search instead of failing the whole answer.
#include "Plan.hpp"

#include <cmath>

namespace kolvaron {

namespace {

bool InRange(float K) { return K >= MinMixingConcentration && K <= MaxMixingConcentration; }

// The tank's concentration after refilling N litres at K into the rest at c.
bool ConcentrationAfter(const RefillInputs& in, float c, float K, float& after) {
    double t = double(in.Volumen) - double(in.Nachfuellmenge);
    t = t * c;
    const double added = double(in.Nachfuellmenge) * K;
    t = t + added;
    t = t / in.Volumen;
    const float stored = static_cast<float>(t);
    if (!std::isfinite(stored)) return false;
    after = RoundDecimal(stored, 2);
    return true;
}

// The refill's concentrate and water at K, as the calculation's steps 2 and 3 give them.
bool Amounts(float N, float K, float& concentrate, float& water) {
    try {
        concentrate = ComputeConcentrateAmount(N, K);
        water = ComputeWaterAmount(N, K);
        return true;
    } catch (const ArithmeticError&) {
        return false;
    }
}

// Step 1's rounded K for a refill of N' litres after draining D.
std::optional<float> DrainK(const RefillInputs& in, float refill) {
    RefillInputs drained = in;
    drained.Nachfuellmenge = refill;
    float K;
    if (ComputeRoundedMixing(drained, K)) return std::nullopt;
    return K;
}

}  // namespace

RefillPlan PlanRounds(const RefillInputs& in) {
    RefillPlan plan;
    float c = in.Istwert;
    while (plan.roundCount < MaxPlanRounds) {
        RefillInputs now = in;
        now.Istwert = c;
        float K;
        if (ComputeRoundedMixing(now, K)) break;
        const bool last = InRange(K);
        if (!last)
            K = K < MinMixingConcentration ? PlanLowRoundConcentration : MaxMixingConcentration;
        PlanRound round;
        round.Mischkonzentration = K;
        if (!Amounts(in.Nachfuellmenge, K, round.Konzentratmenge, round.Wassermenge)) break;
        if (!ConcentrationAfter(in, c, K, round.Konzentration)) break;
        plan.rounds[plan.roundCount++] = round;
        if (last) {
            plan.erreicht = true;
            break;
        }
        if (round.Konzentration == c) break;
        c = round.Konzentration;
    }
    return plan;
}

std::optional<DrainAlternative> FindDrain(const RefillInputs& in) {
    const double room = std::floor(double(in.Volumen) - double(in.Nachfuellmenge));
    if (!(room >= 1)) return std::nullopt;
    const auto refillAfter = [&](double D) {
        return static_cast<float>(double(in.Nachfuellmenge) + D);
    };
    const std::optional<float> first = DrainK(in, refillAfter(1));
    const std::optional<float> most = DrainK(in, refillAfter(room));
    if (!first || !most) return std::nullopt;
    // K moves steadily from the first drain's towards the target as D grows: the drains in range
    // form one stretch, and the least D is where K first crosses the bound it starts beyond.
    std::optional<double> found;
    if (InRange(*first)) {
        found = 1;
    } else {
        const bool fromBelow = *first < MinMixingConcentration;
        const auto crossed = [&](double D) {
            const std::optional<float> K = DrainK(in, refillAfter(D));
            if (!K) return false;
            return fromBelow ? *K >= MinMixingConcentration : *K <= MaxMixingConcentration;
        };
        if (crossed(room)) {
            double lo = 1, hi = room;  // not crossed at lo, crossed at hi
            while (hi - lo > 1) {
                const double mid = std::floor(lo + (hi - lo) / 2);
                if (mid <= lo || mid >= hi) break;
                (crossed(mid) ? hi : lo) = mid;
            }
            found = hi;
        }
    }
    if (!found) return std::nullopt;
    DrainAlternative drain;
    drain.Liter = static_cast<float>(*found);
    drain.Nachfuellmenge = refillAfter(*found);
    const std::optional<float> K = DrainK(in, drain.Nachfuellmenge);
    if (!K || !InRange(*K)) return std::nullopt;
    drain.Mischkonzentration = *K;
    if (!Amounts(drain.Nachfuellmenge, *K, drain.Konzentratmenge, drain.Wassermenge))
        return std::nullopt;
    return drain;
}

std::optional<RefillPlan> PlanRefill(const RefillInputs& inputs, const RefillResult& result) {
    if (result.Konzentrationsbereich == ConcentrationRange::InRange || result.Ueberlauf)
        return std::nullopt;
    RefillPlan plan = PlanRounds(inputs);
    plan.Ablassen = FindDrain(inputs);
    return plan;
}

std::optional<float> ReadRefractometerFactor(std::string_view text, const NumberFormat& format) {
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
