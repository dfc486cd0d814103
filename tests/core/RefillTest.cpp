// The refill steps against the worked examples, each result as the window would write it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "InputCheck.hpp"
#include "Refill.hpp"

using namespace kolvaron;

namespace {

// The format used for both reading and writing in these tests: a decimal comma and a grouping dot.
// Formatted results are compared as text, so "12,5" and "12.5" would count as different results.
const NumberFormat German = NumberFormat::German();

// One row runs from the typed texts to the shown results. The inputs stand in the order ReadInputs
// takes them: tank volume, refill amount, wanted and present concentration. For the first row K =
// 7 + (8 - 7) * 1000 / 200 = 12, so 200 L need 24 L of concentrate and 176 L of water.
struct WorkedExample {
    const char* inputs[4];
    const char* mixing;
    ConcentrationRange range;
    const char* concentrate;
    const char* water;
    const char* wholeLitres;  // nullptr: overflow, not computed
    // Follows from the amount as entered, not from the whole litres: 13,5 L give 13.5 / 16 = 0.84,
    // shown as 0,8, while the rounded 14 L would give 0.875 and show 0,9. It is nullptr in the
    // same row as the whole litres.
    const char* duration;
};

constexpr auto In = ConcentrationRange::InRange;
constexpr auto Below = ConcentrationRange::BelowMinimum;
constexpr auto Above = ConcentrationRange::AboveMaximum;

// Several rows sit right at the range limits and show that K is judged after rounding to one
// decimal. With 4,994 wanted from 5,5 the raw K is 0.44, rounds to 0.4 and counts as below, though
// 0,5 is shown; 4,996 gives 0.46, rounds to 0.5 and is in range. A K above 15 is reported but not
// cut back.
const WorkedExample Examples[] = {
    {{"1000", "200", "8", "7"}, "12", In, "24", "176", "200", "12,5"},
    {{"500", "80", "6", "5,2"}, "10,2", In, "8,16", "71,84", "80", "5"},
    {{"1000", "100", "5", "5,5"}, "0,5", In, "0,5", "99,5", "100", "6,2"},
    {{"1000", "100", "4,994", "5,5"}, "0,5", Below, "0,5", "99,5", "100", "6,2"},
    {{"1000", "100", "4,996", "5,5"}, "0,5", In, "0,5", "99,5", "100", "6,2"},
    {{"1000", "100", "5", "5,6"}, "0,5", Below, "0,5", "99,5", "100", "6,2"},
    {{"1000", "100", "6", "5"}, "15", In, "15", "85", "100", "6,2"},
    {{"1000", "100", "6,004", "5"}, "15", In, "15", "85", "100", "6,2"},
    {{"1000", "100", "6,1", "5"}, "16", Above, "16", "84", "100", "6,2"},
    {{"1000", "10", "10", "0"}, "1000", Above, "100", "-90", "10", "0,6"},
    {{"500", "125", "4", "2,5"}, "8,5", In, "10,62", "114,38", "125", "7,8"},
    {{"1000", "12,5", "8", "7"}, "87", Above, "10,88", "1,62", "12", "0,8"},
    {{"1000", "13,5", "8", "7"}, "81,1", Above, "10,95", "2,55", "14", "0,8"},
    {{"1000", "100", "8", "8"}, "8", In, "8", "92", "100", "6,2"},
    {{"200", "200", "8", "3"}, "8", In, "16", "184", "200", "12,5"},
    {{"1000", "0,001", "10", "0"}, "1E+07", Above, "100", "-100", "0", "0"},
    {{"100", "150", "8", "7"}, "7,7", In, "11,55", "138,45", nullptr, nullptr},
    // K_raw is 4.25 and 13.25 on paper, a half of the first decimal: evaluated in double it goes
    // to the even side; evaluated in float, the rounding errors lift it over and K is 0.1 higher.
    {{"15", "2", "1", "0,5"}, "4,2", In, "0,08", "1,92", "2", "0,1"},
    {{"15", "2", "2,2", "0,5"}, "13,2", In, "0,26", "1,74", "2", "0,1"},
};

class WorkedExampleTest : public testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExampleTest, EveryResultAsWritten) {
    const WorkedExample& ex = GetParam();
    const RefillInputs in =
        ReadInputs({ex.inputs[0], ex.inputs[1], ex.inputs[2], ex.inputs[3]}, German);
    const RefillResult r = CalculateRefill(in);
    EXPECT_EQ(FormatNumberText(r.Mischkonzentration, German), ex.mixing);
    EXPECT_EQ(r.Konzentrationsbereich, ex.range);
    EXPECT_EQ(FormatNumberText(r.Konzentratmenge, German), ex.concentrate);
    EXPECT_EQ(FormatNumberText(r.Wassermenge, German), ex.water);
    EXPECT_EQ(r.Ueberlauf, ex.wholeLitres == nullptr);
    if (ex.wholeLitres) {
        // Must be an ASSERT: it ends the test before the two optionals are dereferenced below,
        // which would be undefined if either were empty.
        ASSERT_TRUE(r.Gesamtmenge && r.Anmischdauer);
        EXPECT_EQ(FormatNumberText(*r.Gesamtmenge, German), ex.wholeLitres);
        EXPECT_EQ(FormatNumberText(*r.Anmischdauer, German), ex.duration);
    } else {
        EXPECT_FALSE(r.Gesamtmenge);
        EXPECT_FALSE(r.Anmischdauer);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, WorkedExampleTest, testing::ValuesIn(Examples));

// The steps one by one give what CalculateRefill gives, so the window's own sequence agrees.
TEST(RefillSteps, StepByStepMatchesCalculateRefill) {
    // K = 5 + (6.1 - 5) * 1000 / 100 = 16. The comparisons below can be exact because the stored
    // results are already rounded, which removes the float noise of 6.1f.
    const RefillInputs in{1000, 100, 6.1f, 5};
    const MixingConcentration k = ComputeMixingConcentration(in);
    EXPECT_EQ(k.Mischkonzentration, 16.0f);
    EXPECT_EQ(ComputeConcentrateAmount(in.Nachfuellmenge, k.Mischkonzentration), 16.0f);
    EXPECT_EQ(ComputeWaterAmount(in.Nachfuellmenge, k.Mischkonzentration), 84.0f);
    // The overflow test is strict: a refill of 200 L into a 200 L tank still fits, and 199.9 L of
    // volume is already too small for it.
    EXPECT_FALSE(CheckTankOverflow(in.Volumen, in.Nachfuellmenge));
    EXPECT_FALSE(CheckTankOverflow(200, 200));
    EXPECT_TRUE(CheckTankOverflow(199.9f, 200));
    EXPECT_EQ(ComputeWholeLitres(12.5f), 12.0f);
    EXPECT_EQ(ComputeWholeLitres(13.5f), 14.0f);
    EXPECT_EQ(ComputeMixingDuration(100), 6.2f);
}

TEST(RefillSteps, ConcentrationsOutsideZeroToHundredAreNotRejected) {
    // K = -20 + (150 + 20) * 1000 / 100 = 1680, so 100 L would take 1680 L of concentrate and 100
    // - 1680 = -1580 L of water. Plausible input ranges are not the business of the calculation.
    const RefillResult r = CalculateRefill({1000, 100, 150, -20});
    EXPECT_EQ(r.Konzentrationsbereich, ConcentrationRange::AboveMaximum);
    EXPECT_EQ(r.Mischkonzentration, 1680.0f);
    EXPECT_EQ(r.Wassermenge, -1580.0f);  // water is negative for K above 100
}

TEST(RefillSteps, RangeWarningsNamedByCause) {
    EXPECT_EQ(RangeWarning(ConcentrationRange::InRange), std::nullopt);
    EXPECT_EQ(RangeWarning(ConcentrationRange::BelowMinimum), LowConcentrationWarning);
    EXPECT_EQ(RangeWarning(ConcentrationRange::AboveMaximum), HighConcentrationWarning);
    EXPECT_TRUE(LowConcentrationWarning.starts_with("Die gewünschte Konzentration kann unter"));
    EXPECT_TRUE(OverflowWarning.ends_with("Bitte korrigieren Sie Ihre Eingabe"));
}

struct FailingCase {
    RefillInputs inputs;
    ArithmeticError::Kind kind;
};

class ArithmeticFailureTest : public testing::TestWithParam<FailingCase> {};

TEST_P(ArithmeticFailureTest, FailsNamingTheRefillAmount) {
    try {
        CalculateRefill(GetParam().inputs);
        // Reached when nothing was thrown. Without it a calculation that quietly returned infinity
        // or NaN would pass this test.
        FAIL() << "no ArithmeticError";
    } catch (const ArithmeticError& e) {
        EXPECT_EQ(e.kind(), GetParam().kind);
        EXPECT_EQ(e.field(), InputField::tfNachfüllmenge);
        EXPECT_NE(std::string(e.what()).find("Nachfüllmenge"), std::string::npos);
    }
}

// The divisor is the refill amount, so it is the field blamed in these rows. With N = 0 the
// numerator decides the kind: 8 against 7 leaves something to divide, 8 against 8 leaves 0 / 0.
// Negative zero compares equal to zero and takes the same path.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArithmeticFailureTest,
    testing::Values(FailingCase{{1000, 0, 8, 7}, ArithmeticError::Kind::DivisionByZero},
                    FailingCase{{1000, 0, 8, 8}, ArithmeticError::Kind::ZeroByZero},
                    FailingCase{{1000, -0.0f, 0, 0}, ArithmeticError::Kind::ZeroByZero},
                    // N tiny against the others: K beyond the float range.
                    FailingCase{{3e38f, 1e-30f, 100, 0}, ArithmeticError::Kind::OutOfRange}));

TEST(ReadInputs, FirstFailingTextInOrderNamesItsField) {
    try {
        // The second, third and fourth texts all fail, for different reasons. 1E+39 lies beyond
        // the float maximum of about 3.4E+38, and being the earliest it decides both the kind and
        // the field.
        ReadInputs({"1000", "1E+39", "1E+40", "x"}, German);
        FAIL();
    } catch (const ArithmeticError& e) {
        EXPECT_EQ(e.kind(), ArithmeticError::Kind::OutOfRange);
        EXPECT_EQ(e.field(), InputField::tfNachfüllmenge);
    }
    try {
        ReadInputs({"1000", "1", "2", "x"}, German);
        FAIL();
    } catch (const NotANumberText& e) {
        EXPECT_EQ(e.field(), InputField::tfIstkonzentration);
    }
    // With German settings the dot groups: 12.5 is 125.
    EXPECT_EQ(ReadInputs({"12.5", "1", "2", "3"}, German).Volumen, 125.0f);
}

// The rounding every stored result goes through.
struct RoundCase {
    float x;
    int decimals;
    float expected;
};

class RoundTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundTest, HalvesToEven) {
    EXPECT_EQ(RoundDecimal(GetParam().x, GetParam().decimals), GetParam().expected)
        << GetParam().x << " to " << GetParam().decimals;
}

// 10.625, 114.375 and 6.25 are exact in binary and so are true halves, which go to the even digit:
// 10.62, 114.38, 6.2. The row with 3e38 would overflow a float if it were scaled by 100 on the
// way; it must come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTest,
    testing::Values(RoundCase{10.625f, 2, 10.62f}, RoundCase{114.375f, 2, 114.38f},
                    RoundCase{6.25f, 1, 6.2f}, RoundCase{6.75f, 1, 6.8f}, RoundCase{12.5f, 0, 12},
                    RoundCase{13.5f, 0, 14}, RoundCase{-2.5f, 0, -2}, RoundCase{-6.25f, 1, -6.2f},
                    // 0.45 is not a half in float: it lies below and goes down.
                    RoundCase{0.45f, 1, 0.4f}, RoundCase{0.44f, 1, 0.4f}, RoundCase{0.46f, 1, 0.5f},
                    RoundCase{15.04f, 1, 15}, RoundCase{3e38f, 2, 3e38f}, RoundCase{1e-40f, 2, 0}));

}  // namespace
