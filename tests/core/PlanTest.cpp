// The refill plan and the refractometer reading against cases worked out by hand from the
// formulas (the working is beside each case), each figure as the answers write it.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Answer.hpp"
#include "Plan.hpp"

using namespace kolvaron;

namespace {

const NumberFormat German = NumberFormat::German();

std::string Shown(float value) { return FormatNumberText(value, German); }

struct ShownRound {
    const char *K, *concentrate, *water, *after;
};
struct ShownDrain {
    const char *litres, *refill, *K, *concentrate, *water;
};

struct PlanCase {
    const char* name;
    RefillInputs inputs;
    std::vector<ShownRound> rounds;  // the first few, or all when reached
    std::size_t roundCount;
    bool reached;
    std::optional<ShownDrain> drain;
};

const PlanCase Cases[] = {
    // K = (1000/100*5 - 900/100*5,6) / 1 = (50 - 50,4) = -0,4: below, so 1 %;
    // c' = (900*5,6 + 100*1) / 1000 = 5,14. Then K = 50 - 9*5,14 = 3,74 -> 3,7, in range;
    // c' = (900*5,14 + 370) / 1000 = 4,996 -> 5. Drain: K(D) = (50 - (900-D)/100*5,6) /
    // ((100+D)/100) reaches 0,45 (rounds to 0,5) between D = 16 (0,43 -> 0,4) and D = 17
    // (55,2/117 = 0,47 -> 0,5); 117 L at 0,5 % is 0,585 -> 0,58 concentrate, 116,415 -> 116,42.
    {"low",
     {1000, 100, 5, 5.6f},
     {{"1", "1", "99", "5,14"}, {"3,7", "3,7", "96,3", "5"}},
     2,
     true,
     ShownDrain{"17", "117", "0,5", "0,58", "116,42"}},
    // K = 61 - 45 = 16: above, so 15 %; c' = (4500 + 1500) / 1000 = 6. Then K = 61 - 54 = 7;
    // c' = (5400 + 700) / 1000 = 6,1. Drain: K(D) = (1600 + 5D) / (100 + D) <= 15 from D = 10
    // on (1650/110 = 15 exactly); 110 L at 15 %: 16,5 and 93,5.
    {"high",
     {1000, 100, 6.1f, 5},
     {{"15", "15", "85", "6"}, {"7", "7", "93", "6,1"}},
     2,
     true,
     ShownDrain{"10", "110", "15", "16,5", "93,5"}},
    // K = 100/0,1 = 1000 and stays far above: each round at 15 % adds 10*15/1000 = 0,15 and
    // keeps 99 % of the rest: 0,15; 0,2985 -> 0,3; 0,447 -> 0,45; 0,5955 -> 0,6; 0,744 -> 0,74.
    // Not reached in 20 rounds. Drain: K = 10000/(10 + D) rounds to 15 once below 15,05, that
    // is from 10 + D = 665 on (15,04 -> 15; 664 gives 15,06 -> 15,1): D = 655.
    {"never reached",
     {1000, 10, 10, 0},
     {{"15", "1,5", "8,5", "0,15"},
      {"15", "1,5", "8,5", "0,3"},
      {"15", "1,5", "8,5", "0,45"},
      {"15", "1,5", "8,5", "0,6"},
      {"15", "1,5", "8,5", "0,74"}},
     MaxPlanRounds,
     false,
     ShownDrain{"655", "665", "15", "99,75", "565,25"}},
    // K = (4990 - 999,99*5) / 0,01 = -995: 1 %; c' = (99999*5 + 1) / 100000 = 4,99996 -> 5,
    // unchanged: the plan stops. Drain: K = (4990 - (99999 - D)/100*5) / ((1 + D)/100) is
    // 0,9998/2,2 = 0,454 -> 0,5 at D = 219 and 0,9498/2,19 = 0,434 -> 0,4 at D = 218.
    {"unchanged",
     {100000, 1, 4.99f, 5},
     {{"1", "0,01", "0,99", "5"}},
     1,
     false,
     ShownDrain{"219", "220", "0,5", "1,1", "218,9"}},
    // The drain at the edge of the room: I = 0, so K = V*S/N' = 150/N', 15 only at N' = 10 = V,
    // 16,7 at 9: D = V - N = 9. The rounds add 1,5 and keep 90 %: 1,5; 2,85; 4,065 -> 4,07.
    {"drain at the edge",
     {10, 1, 15, 0},
     {{"15", "0,15", "0,85", "1,5"},
      {"15", "0,15", "0,85", "2,85"},
      {"15", "0,15", "0,85", "4,07"}},
     MaxPlanRounds,
     false,
     ShownDrain{"9", "10", "15", "1,5", "8,5"}},
    // No room to drain (V = N): K = S = 20 whatever is in the tank, and rounds at 15 % never
    // reach it: no rounds, no drain.
    {"no room", {100, 100, 20, 5}, {}, 0, false, std::nullopt},
    // Targets that rounds at 15 % or 1 % cannot reach. 1000 100 16 16: K = 160 - 144 = 16, above;
    // rounds at 15 % would take the tank down towards 15 %, away from 16: none. Drain: K(D) =
    // (160 - (900 - D)/100*16) / ((100 + D)/100) = 16 for every D: never in range.
    {"above 15 percent", {1000, 100, 16, 16}, {}, 0, false, std::nullopt},
    // 1000 100 20 25: K = 200 - 225 < 0, below: 1 %; c' = (900*25 + 100) / 1000 = 22,6; again
    // K < 0: c' = (900*22,6 + 100) / 1000 = 20,44. Then K = 200 - 183,96 = 16,04: 15 % would be
    // next, which never reaches 20: the rounds end. Drain: K(D) = (200 - (900 - D)/100*25) /
    // ((100 + D)/100) = (0,25 D - 25) / (1 + D/100): 0,75 / 2,03 = 0,37 -> 0,4 at D = 103,
    // 1 / 2,04 = 0,49 -> 0,5 at 104; 204 L at 0,5 %: 1,02 concentrate, 202,98 water.
    {"above 15 percent after rounds at 1 percent",
     {1000, 100, 20, 25},
     {{"1", "1", "99", "22,6"}, {"1", "1", "99", "20,44"}},
     2,
     false,
     ShownDrain{"104", "204", "0,5", "1,02", "202,98"}},
    // 1000 100 0,8 1,2: K = 8 - 10,8 = -2,8: below; rounds at 1 % never reach 0,8: none. Drain:
    // K(D) = (8 - (900 - D)/100*1,2) / ((100 + D)/100) = (0,012 D - 2,8) / (1 + D/100) crosses
    // 0,45 between D = 433 (2,396 / 5,33 = 0,4495 -> 0,4) and 434 (2,408 / 5,34 = 0,4509 -> 0,5);
    // 534 L at 0,5 %: 2,67 concentrate, 531,33 water.
    {"below 1 percent",
     {1000, 100, 0.8f, 1.2f},
     {},
     0,
     false,
     ShownDrain{"434", "534", "0,5", "2,67", "531,33"}},
    // A target of exactly 1 % is no target below 1 %: rounds at 1 % head for it. 1000 100 1 1,5:
    // K = 10 - 13,5 < 0: 1 %; c' = (1350 + 100) / 1000 = 1,45; then 1,41 (1,405 stored above the
    // half), never reaching 1 within 20 rounds.
    {"exactly 1 percent",
     {1000, 100, 1, 1.5f},
     {{"1", "1", "99", "1,45"}, {"1", "1", "99", "1,41"}},
     MaxPlanRounds,
     false,
     ShownDrain{"377", "477", "0,5", "2,38", "474,61"}},
    // Exactly 15 % likewise: 1000 100 15 5: K = 150 - 45 = 105: 15 %; c' = (4500 + 1500) / 1000
    // = 6, then (5400 + 1500) / 1000 = 6,9.
    {"exactly 15 percent",
     {1000, 100, 15, 5},
     {{"15", "15", "85", "6"}, {"15", "15", "85", "6,9"}},
     MaxPlanRounds,
     false,
     ShownDrain{"896", "996", "15", "149,4", "846,6"}},
};

class PlanCaseTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanCaseTest, RoundsAndDrainAsWorkedByHand) {
    const PlanCase& c = GetParam();
    const RefillResult result = CalculateRefill(c.inputs);
    const std::optional<RefillPlan> plan = PlanRefill(c.inputs, result);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->roundCount, c.roundCount);
    EXPECT_EQ(plan->erreicht, c.reached);
    for (std::size_t i = 0; i < c.rounds.size(); ++i) {
        const PlanRound& r = plan->rounds[i];
        EXPECT_EQ(Shown(r.Mischkonzentration), c.rounds[i].K) << "round " << i + 1;
        EXPECT_EQ(Shown(r.Konzentratmenge), c.rounds[i].concentrate) << "round " << i + 1;
        EXPECT_EQ(Shown(r.Wassermenge), c.rounds[i].water) << "round " << i + 1;
        EXPECT_EQ(Shown(r.Konzentration), c.rounds[i].after) << "round " << i + 1;
    }
    ASSERT_EQ(plan->Ablassen.has_value(), c.drain.has_value());
    if (c.drain) {
        const DrainAlternative& d = *plan->Ablassen;
        EXPECT_EQ(Shown(d.Liter), c.drain->litres);
        EXPECT_EQ(Shown(d.Nachfuellmenge), c.drain->refill);
        EXPECT_EQ(Shown(d.Mischkonzentration), c.drain->K);
        EXPECT_EQ(Shown(d.Konzentratmenge), c.drain->concentrate);
        EXPECT_EQ(Shown(d.Wassermenge), c.drain->water);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanCaseTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<PlanCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

// The least drain is the least: one litre less is out of range (the search halves the room
// and must not stop one off). Checked against a plain count over every D for a spread of tanks.
TEST(Plan, DrainIsTheLeastWholeLitre) {
    std::vector<RefillInputs> tanks{{1000, 100, 5, 5.6f},
                                    {1000, 10, 10, 0},
                                    {5000, 37, 9, 3.3f},
                                    {733, 12.5f, 2, 6},
                                    {20, 1, 14.9f, 0}};
    std::mt19937 random(7);  // and a spread of tanks below and above the range
    for (int i = 0; i < 300; ++i) {
        const float V = static_cast<float>(20 + random() % 2000);
        const float N = RoundDecimal(static_cast<float>(1 + random() % 2000) / 10.0f, 1);
        const float I = RoundDecimal(static_cast<float>(random() % 1500) / 100.0f, 2);
        const float S = RoundDecimal(static_cast<float>(random() % 2000) / 100.0f, 2);
        if (N <= V) tanks.push_back({V, N, S, I});
    }
    for (const RefillInputs in : tanks) {
        std::optional<float> least;
        for (float D = 1; D <= in.Volumen - in.Nachfuellmenge; ++D) {
            RefillInputs drained = in;
            drained.Nachfuellmenge = in.Nachfuellmenge + D;
            const MixingConcentration k = ComputeMixingConcentration(drained);
            if (k.Konzentrationsbereich == ConcentrationRange::InRange) {
                least = D;
                break;
            }
        }
        const std::optional<DrainAlternative> drain = FindDrain(in);
        ASSERT_EQ(drain.has_value(), least.has_value()) << in.Volumen << " " << in.Nachfuellmenge;
        if (least) {
            EXPECT_EQ(drain->Liter, *least) << in.Volumen << " " << in.Nachfuellmenge;
        }
    }
}

// Whether one refill of N + D litres after draining D mixes in range, by the calculation's own
// step 1: what the drain search must agree with.
bool DrainInRange(const RefillInputs& in, float D) {
    RefillInputs drained = in;
    drained.Nachfuellmenge = in.Nachfuellmenge + D;
    try {
        return ComputeMixingConcentration(drained).Konzentrationsbereich ==
               ConcentrationRange::InRange;
    } catch (const ArithmeticError&) {
        return false;
    }
}

// The search guesses the least drain from the inputs and takes the guess when the litre before
// it is out of range: that check must not be skipped. Over many lines of every shape (this one
// gave one litre too many when it was), the drain found is in range and one litre less is not;
// where none is found, a count over every D of a share of the lines finds none either.
TEST(Plan, DrainOneLitreLessIsOutOfRange) {
    std::vector<RefillInputs> lines{{205.3f, 21.12f, 12.6f, 20.7f}};
    std::mt19937 random(20);
    for (int i = 0; i < 300000; ++i) {
        const float V = RoundDecimal(static_cast<float>(10 + random() % 100000) / 10.0f, 1);
        const float N = RoundDecimal(V * static_cast<float>(random() % 10000) / 10000.0f, 2);
        const float S = RoundDecimal(static_cast<float>(random() % 3000) / 100.0f, 2);
        const float I = RoundDecimal(static_cast<float>(random() % 3000) / 100.0f, 2);
        if (N > 0 && N <= V) lines.push_back({V, N, S, I});
    }
    int drains = 0, counted = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const RefillInputs& in = lines[i];
        const std::optional<DrainAlternative> drain = FindDrain(in);
        if (!drain) {
            if (i % 64 != 0) continue;
            ++counted;
            for (float D = 1; D <= in.Volumen - in.Nachfuellmenge; ++D)
                ASSERT_FALSE(DrainInRange(in, D))
                    << D << " L for " << in.Volumen << " " << in.Nachfuellmenge << " "
                    << in.Sollwert << " " << in.Istwert;
            continue;
        }
        ++drains;
        EXPECT_TRUE(DrainInRange(in, drain->Liter));
        EXPECT_TRUE(drain->Liter == 1 || !DrainInRange(in, drain->Liter - 1))
            << drain->Liter << " L for " << in.Volumen << " " << in.Nachfuellmenge << " "
            << in.Sollwert << " " << in.Istwert;
    }
    EXPECT_GT(drains, 100000);
    EXPECT_GT(counted, 500);
    EXPECT_EQ(Shown(FindDrain(lines[0])->Liter), "61");
}

// Beyond 2^24 litres not every whole number is a float: the drain is the least float that is in
// range (every float there is whole), not lost because the least whole number is no float.
TEST(Plan, DrainBeyondTheWholeFloats) {
    const RefillInputs example{1e9f, 1, 5, 6};  // least whole D 180 180 180, no float
    const std::optional<DrainAlternative> drain = FindDrain(example);
    ASSERT_TRUE(drain);
    EXPECT_EQ(drain->Liter, 180180192.0f);  // the next float above it
    std::mt19937 random(19);
    int found = 0;
    for (int i = 0; i < 300; ++i) {
        const float V = std::ldexp(1.0f + static_cast<float>(random() % 1000) / 1000.0f,
                                   24 + static_cast<int>(random() % 6));
        const RefillInputs in{V, static_cast<float>(1 + random() % 1000),
                              static_cast<float>(random() % 2000) / 100.0f,
                              static_cast<float>(random() % 2000) / 100.0f};
        const std::optional<DrainAlternative> d = FindDrain(in);
        if (!d) continue;
        ++found;
        EXPECT_TRUE(DrainInRange(in, d->Liter));
        // The whole number of litres before it that is a float.
        const float below = d->Liter <= 0x1p24f ? d->Liter - 1 : std::nextafter(d->Liter, 0.0f);
        EXPECT_TRUE(below < 1 || !DrainInRange(in, below)) << in.Volumen << " " << d->Liter;
    }
    EXPECT_GT(found, 200);
}

// The rounds as the model reads, one step after the other with the calculation's own steps:
// what the plan's quicker loop must give bit for bit.
RefillPlan PlainRounds(const RefillInputs& in) {
    RefillPlan plan;
    float c = in.Istwert;
    while (plan.roundCount < MaxPlanRounds) {
        RefillInputs now = in;
        now.Istwert = c;
        float K = 0;
        if (ComputeRoundedMixing(now, K)) break;
        const bool last = K >= MinMixingConcentration && K <= MaxMixingConcentration;
        if (!last) K = K < MinMixingConcentration ? 1.0f : 15.0f;
        // No rounds at 1 % towards a target below 1 %, nor at 15 % towards one above 15 %.
        if (!last && (K == 1.0f ? in.Sollwert < 1 : in.Sollwert > 15)) break;
        const std::optional<float> concentrate = TryComputeConcentrateAmount(in.Nachfuellmenge, K);
        const std::optional<float> water = TryComputeWaterAmount(in.Nachfuellmenge, K);
        if (!concentrate || !water) break;
        double after = (double(in.Volumen) - double(in.Nachfuellmenge)) * c;
        after = after + double(in.Nachfuellmenge) * K;
        after = after / double(in.Volumen);
        const float stored = static_cast<float>(after);
        if (!std::isfinite(stored)) break;
        const float next = RoundDecimal(stored, 2);
        plan.rounds[plan.roundCount++] = {K, *concentrate, *water, next};
        if (last) {
            plan.erreicht = true;
            break;
        }
        if (next == c) break;
        c = next;
    }
    return plan;
}

// Tanks of round sizes (whose rounds often land exactly halfway between two hundredths before
// the float rounding decides), odd sizes, measured concentrations of either sign and far off,
// all against the plain rounds.
TEST(Plan, RoundsAsThePlainStepsGiveThem) {
    std::mt19937 random(11);
    const float roundTanks[] = {100, 200, 250, 500, 800, 1000, 1200, 2000, 2500, 5000, 10000};
    const float roundRefills[] = {5, 10, 20, 25, 40, 50, 80, 100, 125, 200, 250, 500};
    int compared = 0, reached = 0, full = 0;
    for (int i = 0; i < 200000; ++i) {
        RefillInputs in;
        const bool roundSizes = i % 2 == 0;
        in.Volumen = roundSizes ? roundTanks[random() % std::size(roundTanks)]
                                : static_cast<float>(20 + random() % 20000) / 4.0f;
        in.Nachfuellmenge = roundSizes ? roundRefills[random() % std::size(roundRefills)]
                                       : RoundDecimal(float(1 + random() % 30000) / 10.0f, 1);
        if (in.Nachfuellmenge > in.Volumen) continue;
        in.Sollwert = RoundDecimal(static_cast<float>(random() % 2500) / 100.0f, 2);
        in.Istwert = RoundDecimal(static_cast<float>(random() % 2500) / 100.0f, 2);
        if (i % 50 == 0) in.Istwert = -in.Istwert;
        if (i % 77 == 0) in.Istwert = static_cast<float>(random()) / 1000.0f;  // any float
        const RefillPlan expected = PlainRounds(in);
        const RefillPlan plan = PlanRounds(in);
        ASSERT_EQ(plan.roundCount, expected.roundCount)
            << in.Volumen << " " << in.Nachfuellmenge << " " << in.Sollwert << " " << in.Istwert;
        EXPECT_EQ(plan.erreicht, expected.erreicht);
        for (std::size_t r = 0; r < plan.roundCount; ++r) {
            const PlanRound &a = plan.rounds[r], &b = expected.rounds[r];
            ASSERT_TRUE(a.Mischkonzentration == b.Mischkonzentration &&
                        a.Konzentratmenge == b.Konzentratmenge && a.Wassermenge == b.Wassermenge &&
                        a.Konzentration == b.Konzentration)
                << "round " << r + 1 << " of " << in.Volumen << " " << in.Nachfuellmenge << " "
                << in.Sollwert << " " << in.Istwert;
        }
        ++compared;
        reached += plan.erreicht;
        full += plan.roundCount == MaxPlanRounds;
    }
    // The spread must hold plans of each kind.
    EXPECT_GT(compared, 100000);
    EXPECT_GT(reached, 10000);
    EXPECT_GT(full, 1000);
}

// Within range there is no plan, nor with an overflow; the rounds on their own then give one
// round that is the calculation itself.
TEST(Plan, NoneInRangeOrOnOverflow) {
    const RefillInputs inRange{1000, 200, 8, 7};
    EXPECT_FALSE(PlanRefill(inRange, CalculateRefill(inRange)));
    const RefillInputs overflow{10, 20, 50, 0};  // K above the maximum, and 20 L into 10
    const RefillResult r = CalculateRefill(overflow);
    ASSERT_EQ(r.Konzentrationsbereich, ConcentrationRange::AboveMaximum);
    EXPECT_FALSE(PlanRefill(overflow, r));

    const RefillPlan one = PlanRounds(inRange);
    ASSERT_EQ(one.roundCount, 1u);
    EXPECT_TRUE(one.erreicht);
    const RefillResult direct = CalculateRefill(inRange);
    EXPECT_EQ(one.rounds[0].Mischkonzentration, direct.Mischkonzentration);
    EXPECT_EQ(one.rounds[0].Konzentratmenge, direct.Konzentratmenge);
    EXPECT_EQ(one.rounds[0].Wassermenge, direct.Wassermenge);
    EXPECT_EQ(Shown(one.rounds[0].Konzentration), "8");  // (800*7 + 200*12) / 1000
}

TEST(Refractometer, FactorWithinItsLimits) {
    const struct {
        const char* text;
        std::optional<float> factor;
    } cases[] = {
        {"1", 1.0f}, {"10", 10.0f}, {"0,0001", 0.0001f}, {"1,5", 1.5f}, {"0", {}},
        {"-0", {}},  {"-1,5", {}},  {"10,0001", {}},     {"11", {}},    {"1E+39", {}},
        {"", {}},    {"eins", {}},  {"1.5", {}},         {"1,5 ", 1.5f}};  // the dot groups in
                                                                           // German: 15; blanks as
                                                                           // in the boxes
    for (const auto& c : cases)
        EXPECT_EQ(ReadRefractometerFactor(c.text, German), c.factor) << '"' << c.text << '"';
    EXPECT_TRUE(RefractometerFactorMessage.find("Refraktometerfaktor") != std::string_view::npos);
    // A grouping separator is refused with a message that names the decimal separator ("0.5" in
    // German settings would be 5, ten times too large); other refusals keep their message.
    EXPECT_FALSE(ReadRefractometerFactor("0.5", German));
    EXPECT_EQ(RefractometerFactorRefusal("0.5", German),
              "Bitte beim Refraktometerfaktor kein Tausendertrennzeichen eingeben; das "
              "Dezimaltrennzeichen ist „,“ (zum Beispiel 1,5)!");
    EXPECT_EQ(RefractometerFactorRefusal("1,005", NumberFormat::English()),
              "Bitte beim Refraktometerfaktor kein Tausendertrennzeichen eingeben; das "
              "Dezimaltrennzeichen ist „.“ (zum Beispiel 1.5)!");
    EXPECT_EQ(RefractometerFactorRefusal("11", German), RefractometerFactorMessage);
    EXPECT_EQ(RefractometerFactorRefusal("eins", German), RefractometerFactorMessage);
}

// The reading as the fourth text: one written with a grouping separator or below 0 is refused as
// a measured concentration that is no number, nothing computed; one above 32 °Brix is computed
// with a warning after the others.
TEST(Refractometer, ReadingRefusedOrWarned) {
    const struct {
        const char *reading, *message;  // none: computed
        bool warned;
    } cases[] = {
        {"8", nullptr, false},
        {"32", nullptr, false},
        {"0", nullptr, false},
        {"-0", nullptr, false},
        {"32,01", nullptr, true},
        {"1E+3", nullptr, true},
        {"-1",
         "Der Refraktometerwert kann nicht kleiner als 0 sein. Bitte korrigieren Sie Ihre "
         "Eingabe!",
         false},
        {"-0,01",
         "Der Refraktometerwert kann nicht kleiner als 0 sein. Bitte korrigieren Sie "
         "Ihre Eingabe!",
         false},
        {"1.000",
         "Bitte beim Refraktometerwert kein Tausendertrennzeichen eingeben; das "
         "Dezimaltrennzeichen ist „,“ (zum Beispiel 8,5)!",
         false},
    };
    AnswerOptions options;
    options.refractometerFactor = 1.0f;
    for (const auto& c : cases) {
        Answer answer;
        Calculate({"1000", "100", "5", c.reading}, German, options, answer);
        if (c.message) {
            ASSERT_EQ(answer.kind, AnswerKind::InputFailed) << c.reading;
            EXPECT_EQ(answer.inputFailure->field, InputField::tfIstkonzentration);
            EXPECT_EQ(answer.inputFailure->failure, InputFailure::NotANumber);
            EXPECT_EQ(answer.inputFailure->message, c.message);
            continue;
        }
        ASSERT_EQ(answer.kind, AnswerKind::Calculated) << c.reading;
        const auto& warnings = answer.result.Warnungen;
        const bool warned =
            !warnings.empty() && *(warnings.end() - 1) == Warning::RefractometerReadingHigh;
        EXPECT_EQ(warned, c.warned) << c.reading;
    }
    // After the range warning and the overflow's, and only with a refractometer.
    Answer answer;
    Calculate({"10", "20", "50", "40"}, German, options, answer);
    ASSERT_EQ(answer.result.Warnungen.size(), 3u);
    EXPECT_EQ(*(answer.result.Warnungen.end() - 1), Warning::RefractometerReadingHigh);
    EXPECT_EQ(WarningText(Warning::RefractometerReadingHigh),
              "Refraktometerwert über 32 °Brix: bitte Messung und Faktor prüfen.");
    Calculate({"1000", "100", "5", "40"}, German, {}, answer);
    EXPECT_EQ(answer.result.Warnungen.size(), 1u);                 // the low mix's alone
    Calculate({"1000", "100", "5", "1.000"}, German, {}, answer);  // a concentration: 1000
    EXPECT_EQ(answer.kind, AnswerKind::Calculated);
}

TEST(Refractometer, ReadingTimesFactorRoundedToTwoDecimals) {
    const struct {
        float reading, factor;
        const char* measured;
    } cases[] = {
        {4.6f, 1.5f, "6,9"},      // 4,5999999 * 1,5 = 6,8999999 -> 6,9
        {8, 10, "80"},            // the largest factor
        {2.345f, 1, "2,35"},      // float 2,345 lies above the half: up
        {1.005f, 1, "1"},         // float 1,005 lies below the half: down
        {3.333f, 0.333f, "1,11"}  // 1,109889 -> 1,11
    };
    for (const auto& c : cases) {
        const std::optional<float> I = ConcentrationFromReading(c.reading, c.factor);
        ASSERT_TRUE(I);
        EXPECT_EQ(Shown(*I), c.measured) << c.reading << " * " << c.factor;
    }
    EXPECT_FALSE(ConcentrationFromReading(3.4e38f, 10));
}

}  // namespace
