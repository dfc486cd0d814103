// The JSON answer of one calculation, byte for byte as `kolvaron-cli --batch` and the browser
// page write it, and the line writer underneath it, which must grow rather than overrun.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Answer.hpp"
#include "JsonLine.hpp"

using namespace kolvaron;

namespace {

std::string AnswerLine(const InputTexts& texts, const AnswerOptions& options = {},
                       const NumberFormat& format = NumberFormat::German()) {
    std::string out = "before\n";
    AppendAnswer(out, texts, format, options);
    EXPECT_EQ(out.substr(0, 7), "before\n") << "the answer is appended";
    return out.substr(7);
}

const std::string Low =
    "\"Die gewünschte Konzentration kann unter Berücksichtigung einer zu empfehlenden "
    "Zugabekonzentration nicht erreicht werden! Wir empfehlen eine Senkung der Konzentration "
    "über mehrere Anmischvorgänge mit 1%!\"";

TEST(Answer, EveryKindOfLine) {
    EXPECT_EQ(AnswerLine({"1000", "200", "8", "7"}),
              R"({"Mischkonzentration":"12","Konzentrationsbereich":"InRange",)"
              R"("Konzentratmenge":"24","Wassermenge":"176","Ueberlauf":false,)"
              R"("Gesamtmenge":"200","Anmischdauer":"12,5","Warnungen":[]})"
              "\n");
    EXPECT_EQ(AnswerLine({"100", "150", "8", "7"}),
              R"({"Mischkonzentration":"7,7","Konzentrationsbereich":"InRange",)"
              R"("Konzentratmenge":"11,55","Wassermenge":"138,45","Ueberlauf":true,)"
              R"("Gesamtmenge":null,"Anmischdauer":null,"Warnungen":["Überlaufgefahr! Das )"
              R"(Behältervolumen ist für Ihre gewünschte Nachfüllmenge zu gering! Bitte )"
              R"(korrigieren Sie Ihre Eingabe"]})"
              "\n");
    EXPECT_EQ(AnswerLine({"1000", "", "8", "7"}),
              R"({"Eingabefehler":{"field":"tfNachfüllmenge","failure":"Empty",)"
              R"("message":"Bitte noch Ihre benötigte Nachfüllmenge eingeben!"}})"
              "\n");
    EXPECT_EQ(AnswerLine({"1000", "0", "8", "7"}),
              R"({"Rechenfehler":"Mit einer Nachfüllmenge von 0 kann nicht gerechnet werden. )"
              R"(Bitte geben Sie eine Nachfüllmenge größer als 0 ein!"})"
              "\n");
    EXPECT_EQ(AnswerLine({"1000", "1", "1E+39", "7"}),
              R"({"Rechenfehler":"Die eingegebene Sollkonzentration ist zu groß, um damit zu )"
              R"(rechnen. Bitte korrigieren Sie Ihre Eingabe!"})"
              "\n");
}

TEST(Answer, PlanAndRefractometerOnlyWhenAsked) {
    const AnswerOptions plan{true, std::nullopt};
    EXPECT_EQ(AnswerLine({"1000", "100", "5", "5,6"}, plan),
              R"({"Mischkonzentration":"0,5","Konzentrationsbereich":"BelowMinimum",)"
              R"("Konzentratmenge":"0,5","Wassermenge":"99,5","Ueberlauf":false,)"
              R"("Gesamtmenge":"100","Anmischdauer":"6,2","Warnungen":[)" +
                  Low +
                  R"(],"Plan":{"Runden":[{"Mischkonzentration":"1","Konzentratmenge":"1",)"
                  R"("Wassermenge":"99","Konzentration":"5,14"},{"Mischkonzentration":"3,7",)"
                  R"("Konzentratmenge":"3,7","Wassermenge":"96,3","Konzentration":"5"}],)"
                  R"("erreicht":true,"Ablassen":{"Liter":"17","Nachfuellmenge":"117",)"
                  R"("Mischkonzentration":"0,5","Konzentratmenge":"0,58",)"
                  R"("Wassermenge":"116,42"}}})"
                  "\n");
    EXPECT_TRUE(AnswerLine({"1000", "200", "8", "7"}, plan)
                    .ends_with(R"("Warnungen":[],"Plan":null})"
                               "\n"));
    // No plan with an overflow, and none for an error.
    EXPECT_TRUE(AnswerLine({"10", "20", "50", "0"}, plan)
                    .ends_with(R"(],"Plan":null})"
                               "\n"));
    EXPECT_EQ(AnswerLine({"1000", "0", "8", "7"}, plan).find("Plan"), std::string::npos);

    // A reading of 4,6 at factor 1,5 is 6,9 %: K = (80 - 800/100*6,9)/2 = 12,4.
    const AnswerOptions refractometer{false, 1.5f};
    EXPECT_EQ(AnswerLine({"1000", "200", "8", "4,6"}, refractometer),
              R"({"Mischkonzentration":"12,4","Konzentrationsbereich":"InRange",)"
              R"("Konzentratmenge":"24,8","Wassermenge":"175,2","Ueberlauf":false,)"
              R"("Gesamtmenge":"200","Anmischdauer":"12,5","Warnungen":[],)"
              R"("Istkonzentration":"6,9"})"
              "\n");
    // The reading is checked as the measured concentration is.
    EXPECT_NE(AnswerLine({"1000", "200", "8", "x"}, refractometer)
                  .find("Bitte bei Ihre gemessene Istkonzentration nur Zahlen eingeben!"),
              std::string::npos);
    EXPECT_EQ(AnswerLine({"1000", "200", "8", "3E+38"}, {false, 10.0f}),
              "{\"Rechenfehler\":\"" + std::string(RefractometerTooLargeMessage) + "\"}\n");
}

// What the answer holds beside its line, for the window that shows it step by step and the page:
// the steps that ran, where and how the first that did not went wrong, the shown mixing
// concentration and its range class, and the warnings in the window's order.
struct ContentCase {
    const char* what;
    InputTexts texts;
    std::optional<float> factor;
    AnswerKind kind;
    // For InputFailed and ArithmeticFailed: the box to correct.
    std::optional<InputField> field;
    // For ArithmeticFailed: the failing step, none for a failure in reading the texts.
    std::optional<RefillStep> failedStep;
    // Where step 1 ran: the shown mixing concentration and its class.
    float shown;
    ConcentrationRange range;
    std::vector<Warning> warnings;
};

TEST(Answer, HoldsEveryStepThatRanAndWhereTheFirstFailed) {
    using enum AnswerKind;
    using enum InputField;
    using enum ConcentrationRange;
    using S = RefillStep;
    const auto none = std::nullopt;
    const ContentCase cases[] = {
        {"in range", {"1000", "200", "8", "7"}, none, Calculated, none, none, 12, InRange, {}},
        {"low",
         {"1000", "100", "5", "5,6"},
         none,
         Calculated,
         none,
         none,
         0.5f,
         BelowMinimum,
         {Warning::LowConcentration}},
        {"high",
         {"1000", "100", "6,1", "5"},
         none,
         Calculated,
         none,
         none,
         16,
         AboveMaximum,
         {Warning::HighConcentration}},
        {"overflow",
         {"100", "150", "8", "7"},
         none,
         Overflow,
         none,
         none,
         7.7f,
         InRange,
         {Warning::Overflow}},
        {"high and overflow",
         {"100", "150", "30", "0"},
         none,
         Overflow,
         none,
         none,
         20,
         AboveMaximum,
         {Warning::HighConcentration, Warning::Overflow}},
        {"empty", {"", "", "", ""}, none, InputFailed, tfBehälter, none, 0, InRange, {}},
        {"no number",
         {"1", "2", "x", "4"},
         none,
         InputFailed,
         tfSollkonzentration,
         none,
         0,
         InRange,
         {}},
        {"empty last",
         {"1", "2", "3", ""},
         none,
         InputFailed,
         tfIstkonzentration,
         none,
         0,
         InRange,
         {}},
        {"too large 1",
         {"1E+39", "200", "8", "7"},
         none,
         ArithmeticFailed,
         tfBehälter,
         none,
         0,
         InRange,
         {}},
        {"too large 2",
         {"1000", "1E+39", "8", "7"},
         none,
         ArithmeticFailed,
         tfNachfüllmenge,
         none,
         0,
         InRange,
         {}},
        {"too large 3",
         {"1000", "200", "1E+39", "7"},
         none,
         ArithmeticFailed,
         tfSollkonzentration,
         none,
         0,
         InRange,
         {}},
        {"too large 4",
         {"1000", "200", "8", "-9E+39"},
         none,
         ArithmeticFailed,
         tfIstkonzentration,
         none,
         0,
         InRange,
         {}},
        {"refill 0",
         {"1000", "0", "8", "7"},
         none,
         ArithmeticFailed,
         tfNachfüllmenge,
         S::Mixing,
         0,
         InRange,
         {}},
        {"mixing beyond floats",
         {"3E+38", "200", "999999", "0"},
         none,
         ArithmeticFailed,
         tfNachfüllmenge,
         S::Mixing,
         0,
         InRange,
         {}},
        // Step 1 gave 200 % and its warning; the concentrate, 6E+38 L, is beyond the floats.
        {"concentrate beyond floats",
         {"3E+38", "3E+38", "200", "0"},
         none,
         ArithmeticFailed,
         tfNachfüllmenge,
         S::Concentrate,
         200,
         AboveMaximum,
         {Warning::HighConcentration}},
        {"reading", {"1000", "200", "8", "4,6"}, 1.5f, Calculated, none, none, 12.4f, InRange, {}},
        {"reading beyond floats",
         {"1000", "200", "8", "3E+38"},
         10.0f,
         ArithmeticFailed,
         tfIstkonzentration,
         none,
         0,
         InRange,
         {}},
    };
    Answer answer;  // one for all, as a batch keeps it: nothing may stay from the case before
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.what);
        Calculate(c.texts, NumberFormat::German(), {false, c.factor}, answer);
        ASSERT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.inputFailure.has_value(), c.kind == InputFailed);
        EXPECT_EQ(answer.failure.has_value(), c.kind == ArithmeticFailed);
        if (answer.inputFailure) {
            EXPECT_EQ(answer.inputFailure->field, c.field);
        }
        if (answer.failure) {
            EXPECT_EQ(answer.failure->field, c.field);
            EXPECT_EQ(answer.failure->step, c.failedStep);
            EXPECT_FALSE(answer.failureMessage.empty());
        }
        for (int i = 0; i <= static_cast<int>(S::Duration); ++i) {
            const auto step = static_cast<S>(i);
            const bool failedBefore =
                c.kind == ArithmeticFailed && step >= c.failedStep.value_or(S::Mixing);
            const bool ran = c.kind == Calculated ||
                             (c.kind == Overflow && step < S::WholeLitres) ||
                             (c.kind == ArithmeticFailed && !failedBefore);
            EXPECT_EQ(answer.Ran(step), ran) << i;
            EXPECT_EQ(answer.FailedAt(step),
                      c.kind == ArithmeticFailed && step == c.failedStep.value_or(S::Mixing))
                << i;
        }
        if (!answer.Ran(S::Mixing)) continue;
        EXPECT_EQ(answer.result.Mischkonzentration, c.shown);
        EXPECT_EQ(answer.result.Konzentrationsbereich, c.range);
        EXPECT_EQ(
            std::vector<Warning>(answer.result.Warnungen.begin(), answer.result.Warnungen.end()),
            c.warnings);
        EXPECT_EQ(answer.result.Gesamtmenge.has_value(), answer.Ran(S::WholeLitres));
        EXPECT_EQ(answer.result.Anmischdauer.has_value(), answer.Ran(S::Duration));
    }
    // The measured concentration from a reading is the one computed with, and named.
    Calculate({"1000", "200", "8", "4,6"}, NumberFormat::German(), {false, 1.5f}, answer);
    EXPECT_EQ(answer.Istkonzentration, 6.9f);
    EXPECT_EQ(answer.inputs.Istwert, 6.9f);
    EXPECT_EQ(answer.inputs.Volumen, 1000.0f);
    Calculate({"1000", "200", "8", "4,6"}, NumberFormat::German(), {}, answer);
    EXPECT_FALSE(answer.Istkonzentration);
}

// A decimal separator that JSON must escape is escaped in every number, the plan's included.
TEST(Answer, SeparatorsThatNeedEscapingAreEscaped) {
    const NumberFormat odd{"\"", "\x01"};
    const std::string line = AnswerLine({"1000", "100", "5", "5\"6"}, {true, std::nullopt}, odd);
    EXPECT_NE(line.find(R"("Konzentration":"5\u002214")"), std::string::npos) << line;
    EXPECT_NE(line.find(R"("Wassermenge":"116\u002242")"), std::string::npos) << line;
}

// The plan's number texts are kept from line to line: a line in another regional format must
// not get the texts of the one before.
TEST(Answer, PlanTextsFollowEachLinesFormat) {
    const AnswerOptions plan{true, std::nullopt};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(AnswerLine({"1000", "100", "5", "5,6"}, plan).find(R"("Konzentration":"5,14")"),
                  std::string::npos);
        EXPECT_NE(AnswerLine({"1000", "100", "5", "5.6"}, plan, NumberFormat::English())
                      .find(R"("Konzentration":"5.14")"),
                  std::string::npos);
        EXPECT_NE(AnswerLine({"1000", "100", "5", "5\u00b76"}, plan, {"\u00b7", "."})
                      .find("\"Konzentration\":\"5\u00b714\""),
                  std::string::npos);
    }
}

// However long the pieces, the writer keeps every byte and writes none past its room: a start
// buffer of eight bytes, and pieces from one byte to 100 000. Under AddressSanitizer an overrun
// would stop the test; without it, the comparison would.
TEST(JsonLine, GrowsInsteadOfOverrunning) {
    char small[8];
    JsonLineWriter line(small, sizeof small);
    std::string expected;
    const NumberFormat wide{std::string(40, ','), "."};  // a separator longer than the buffer
    const NumberFormat escaped{"\x02", "."};
    for (int round = 0; round < 3; ++round) {
        line.Put("{\"Feld\":");
        expected += "{\"Feld\":";
        const std::string text(round == 2 ? 100000 : 5 * round + 1, 'x');
        line.PutQuoted(text);
        expected += '"' + text + '"';
        line.Put(std::string_view(","));
        expected += ',';
        line.PutNumber(12.5f, wide, false);
        expected += "\"12" + std::string(40, ',') + "5\"";
        line.PutNumber(0.25f, escaped, true);
        expected += "\"0\\u000225\"";
        line.PutNumber(std::nullopt, escaped, true);
        expected += "null";
    }
    std::string out = "x";
    line.AppendTo(out);
    EXPECT_TRUE(out == "x" + expected);  // not printed: 100 kB
    EXPECT_EQ(line.size(), expected.size());
}

TEST(JsonLine, StringsEscapedAsJsonRequires) {
    std::string out;
    AppendJsonString(out, "a\"b\\c\nd\te\rf\x01g\x1f\x7fü");
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\nd\\te\\rf\\u0001g\\u001f\x7fü\"");
}

// Each warning kind has its text, and a result lists its warnings in the window's order.
TEST(Warnings, ListedInTheWindowsOrder) {
    for (std::size_t i = 0; i < WarningKinds; ++i)
        EXPECT_FALSE(WarningText(static_cast<Warning>(i)).empty());
    const RefillResult both = CalculateRefill({10, 20, 50, 0});
    ASSERT_EQ(both.Warnungen.size(), 2u);
    EXPECT_EQ(*both.Warnungen.begin(), Warning::HighConcentration);
    EXPECT_EQ(*(both.Warnungen.begin() + 1), Warning::Overflow);
    EXPECT_TRUE(CalculateRefill({1000, 200, 8, 7}).Warnungen.empty());
    const RefillResult low = CalculateRefill({1000, 100, 5, 5.6f});
    ASSERT_EQ(low.Warnungen.size(), 1u);
    EXPECT_EQ(*low.Warnungen.begin(), Warning::LowConcentration);
}

// The failures as values are the failures the throwing form throws.
TEST(Warnings, FailuresWithoutExceptionsMatchTheThrownOnes) {
    for (const RefillInputs in : {RefillInputs{1000, 0, 8, 7}, RefillInputs{1000, 0, 8, 8},
                                  RefillInputs{3e38f, 1e-30f, 100, 0}}) {
        RefillResult r;
        const std::optional<ArithmeticFailure> failure = TryCalculateRefill(in, r);
        ASSERT_TRUE(failure);
        try {
            CalculateRefill(in);
            ADD_FAILURE() << "no exception";
        } catch (const ArithmeticError& e) {
            EXPECT_EQ(e.what(), std::string(failure->message));
            EXPECT_EQ(e.kind(), failure->kind);
            EXPECT_EQ(e.field(), failure->field);
        }
    }
}

}  // namespace
