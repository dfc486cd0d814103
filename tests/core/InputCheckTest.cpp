// The input check: order of the fields, empty before number, and agreement with the reader.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "InputCheck.hpp"
#include "Refill.hpp"

using namespace kolvaron;

namespace {

// One row of input and the outcome it must have. The texts stand in the order the check takes
// them: volume, refill amount, target and measured concentration. In a row that passes, failure
// and message are fillers no test looks at.
struct CheckCase {
    const char* texts[4];
    std::optional<InputField> field;  // nullopt: passed
    InputFailure failure;
    const char* message;
};

constexpr auto Empty = InputFailure::Empty;
constexpr auto NaN = InputFailure::NotANumber;

// Several rows hold more than one bad field, so they also pin which one is named: in "1000",
// "200", "", "abc" the empty third text must be reported, not the fourth, which is no number.
const CheckCase GermanCases[] = {
    {{"", "", "", ""},
     InputField::tfBehälter,
     Empty,
     "Bitte noch das Volumen Ihres Kühlschmierstoffbehälters eingeben!"},
    {{"abc", "", "", ""},
     InputField::tfBehälter,
     NaN,
     "Bitte beim Volumen Ihres Kühlschmierstoffbehälters nur Zahlen eingeben!"},
    {{"1000", "", "8", "7"},
     InputField::tfNachfüllmenge,
     Empty,
     "Bitte noch Ihre benötigte Nachfüllmenge eingeben!"},
    {{"1000", "x", "8", "7"},
     InputField::tfNachfüllmenge,
     NaN,
     "Bitte bei Ihre benötigte Nachfüllmenge nur Zahlen eingeben!"},
    {{"1000", "200", "", "abc"},
     InputField::tfSollkonzentration,
     Empty,
     "Bitte noch Ihre benötigte Sollkonzentration eingeben!"},
    {{"1000", "200", "acht", "7"},
     InputField::tfSollkonzentration,
     NaN,
     "Bitte bei Ihre benötigte Sollkonzentration nur Zahlen eingeben!"},
    {{"1000", "200", "8", ""},
     InputField::tfIstkonzentration,
     Empty,
     "Bitte noch Ihre gemessene Istkonzentration eingeben."},
    {{"1000", "200", "8", "7 %"},
     InputField::tfIstkonzentration,
     NaN,
     "Bitte bei Ihre gemessene Istkonzentration nur Zahlen eingeben!"},
    // Blanks only are not empty: they fail the number test.
    {{"   ", "200", "8", "7"},
     InputField::tfBehälter,
     NaN,
     "Bitte beim Volumen Ihres Kühlschmierstoffbehälters nur Zahlen eingeben!"},
    {{"1000", "200", "8", "\t"},
     InputField::tfIstkonzentration,
     NaN,
     "Bitte bei Ihre gemessene Istkonzentration nur Zahlen eingeben!"},
    // Whole, zero, negative, decimal comma, and beyond the float range all pass.
    {{"1000", "0", "-3", "12,5"}, std::nullopt, Empty, ""},
    {{"1E+39", "200", "8", "7"}, std::nullopt, Empty, ""},
    {{"1000", "200", "-1E+40", "7"}, std::nullopt, Empty, ""},
    {{"1.000.000,0000001", "0,1", "  +8 ", "7e-3"}, std::nullopt, Empty, ""},
    // Beyond the float range in the first field: the check still names the later failure.
    {{"1E+39", "200", "x", "7"},
     InputField::tfSollkonzentration,
     NaN,
     "Bitte bei Ihre benötigte Sollkonzentration nur Zahlen eingeben!"},
    {{"1000", "200", "8", "7"}, std::nullopt, Empty, ""},
};

// Carries no state of its own; it lets both tests below run over the same rows.
class GermanCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(GermanCheckTest, FirstFailureInFieldOrder) {
    const CheckCase& c = GetParam();
    const InputCheckResult r =
        CheckInputs({c.texts[0], c.texts[1], c.texts[2], c.texts[3]}, NumberFormat::German());
    // A passing row has no failure to compare, so the test ends before r.failed is dereferenced.
    if (!c.field) {
        EXPECT_TRUE(r.passed());
        return;
    }
    ASSERT_FALSE(r.passed());
    EXPECT_EQ(r.failed->field, *c.field);
    EXPECT_EQ(r.failed->failure, c.failure);
    EXPECT_EQ(r.failed->message, c.message);
}

// Checking and reading in one pass gives the check's outcome, and then what reading the texts
// gives: the same values, or the same failure for a number beyond the float range.
TEST_P(GermanCheckTest, CheckAndReadInOnePassAgreesWithBoth) {
    const CheckCase& c = GetParam();
    const NumberFormat german = NumberFormat::German();
    const InputCheckResult plain =
        CheckInputs({c.texts[0], c.texts[1], c.texts[2], c.texts[3]}, german);
    // Three outcomes are kept apart here: a failed check leaves both variables empty, a successful
    // read fills expected, and a number beyond the float range fills only expectedError. The row
    // starting with "1E+39" and otherwise valid takes the last way.
    std::optional<RefillInputs> expected;
    std::string expectedError;
    if (plain.passed()) {
        try {
            expected = ReadInputs({c.texts[0], c.texts[1], c.texts[2], c.texts[3]}, german);
        } catch (const ArithmeticError& e) {
            expectedError = e.what();
        }
    }

    RefillInputs inputs;
    // Stays empty when the call throws, so a thrown failure can't be mistaken for a returned
    // result.
    std::optional<InputCheckResult> r;
    std::string error;
    try {
        r = CheckAndReadInputs({c.texts[0], c.texts[1], c.texts[2], c.texts[3]}, german, inputs);
    } catch (const ArithmeticError& e) {
        error = e.what();
    }
    // Compared even when no error is expected. For "1E+39", "200", "x", "7" the plain check fails
    // at the third field, so the one-pass form must return that failure and not throw over the
    // first number.
    EXPECT_EQ(error, expectedError);
    // After an expected throw there is neither a result nor a set of values to compare.
    if (!expectedError.empty()) return;
    ASSERT_TRUE(r);
    ASSERT_EQ(r->passed(), plain.passed());
    if (!plain.passed()) {
        EXPECT_EQ(r->failed->field, plain.failed->field);
        EXPECT_EQ(r->failed->failure, plain.failed->failure);
        EXPECT_EQ(r->failed->message, plain.failed->message);
        return;
    }
    // Reached only when the check passed and reading threw nothing, so expected holds a value. The
    // floats must match exactly, since both ways read the same texts.
    EXPECT_EQ(inputs.Volumen, expected->Volumen);
    EXPECT_EQ(inputs.Nachfuellmenge, expected->Nachfuellmenge);
    EXPECT_EQ(inputs.Sollwert, expected->Sollwert);
    EXPECT_EQ(inputs.Istwert, expected->Istwert);
}

INSTANTIATE_TEST_SUITE_P(Cases, GermanCheckTest, testing::ValuesIn(GermanCases));

TEST(CheckInputs, DecimalSeparatorFollowsTheRegion) {
    // The other three texts are "1", a number in either format, so the first text alone decides
    // the outcome.
    const auto check = [](const char* text, const NumberFormat& f) {
        return CheckInputs({text, "1", "1", "1"}, f).passed();
    };
    EXPECT_TRUE(check("12,5", NumberFormat::German()));
    EXPECT_TRUE(check("12.5", NumberFormat::English()));
    EXPECT_TRUE(check("1,000.5", NumberFormat::English()));
    // In the English format the point is the decimal separator, and a grouping comma may not
    // follow it.
    EXPECT_FALSE(check("1.000,5", NumberFormat::English()));
    EXPECT_FALSE(check("12,5,", NumberFormat::German()));
}

TEST(CheckInputs, AgreesWithTheReaderOnEveryText) {
    const NumberFormat german = NumberFormat::German();
    for (const char* text : {"12,5", "1.000", ",5", "1E3", "x", " ", "1E+39", "--1", "1,2,3"}) {
        // Stays true for "1E+39" too: its ArithmeticError concerns the size of the number, and the
        // check lets such a text pass.
        bool reads = true;
        try {
            ReadNumberText(text, german);
        } catch (const NotANumberText&) {
            reads = false;
        } catch (const ArithmeticError&) {
        }
        EXPECT_EQ(CheckInputs({text, "1", "1", "1"}, german).passed(), reads) << text;
    }
}

// The JSON answer shows names in this spelling as "field" and "failure", so a renamed enumerator
// must not change them unnoticed.
TEST(CheckInputs, NamesOfFieldsAndFailures) {
    EXPECT_EQ(FieldName(InputField::tfBehälter), "tfBehälter");
    EXPECT_EQ(FieldName(InputField::tfIstkonzentration), "tfIstkonzentration");
    EXPECT_EQ(FailureName(InputFailure::NotANumber), "NotANumber");
}

}  // namespace
