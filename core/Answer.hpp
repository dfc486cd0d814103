// The answer to one calculation: everything a front end shows or decides, from one call.
//
//   void Calculate(const InputTexts& texts, const NumberFormat& format,
//                  const AnswerOptions& options, Answer& answer);
//
// runs the input check, the reading of the texts (and of a refractometer reading), the six steps
// of the arithmetic in their order and, with options.plan, the plan, and keeps in answer what each
// step that ran gave and where and how the first one that failed went wrong. The window shows it
// step by step, the command-line tool and the browser page as a whole. AppendJsonAnswer writes it
// as the one JSON line of `kolvaron-cli --json` and `--batch` and of the page:
// the result object, or {"Eingabefehler":…} for texts that fail the input check, or
// {"Rechenfehler":…} for a calculation that cannot be done. options.plan adds "Plan" to a result;
// options.refractometerFactor (a factor that ReadRefractometerFactor accepted) takes the fourth
// text as the refractometer reading and adds "Istkonzentration". Standard library only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Catalogue.hpp"
#include "InputCheck.hpp"
#include "NumberText.hpp"
#include "Plan.hpp"
#include "Refill.hpp"

namespace kolvaron {

struct AnswerOptions {
    bool plan = false;
    std::optional<float> refractometerFactor;
    // The language of the texts the JSON answer writes (messages, warnings); its names and the
    // range names are the same in every language.
    Language language = Language::de;
};

enum class AnswerKind { Calculated, Overflow, InputFailed, ArithmeticFailed };

// Where and how a calculation that passed the input check could not be done.
struct CalculationFailure {
    // The step of the arithmetic that failed; none when reading the texts did (a number beyond
    // the float range, or a refractometer reading whose concentration is).
    std::optional<RefillStep> step;
    ArithmeticError::Kind kind = ArithmeticError::Kind::OutOfRange;
    InputField field = InputField::tfNachfüllmenge;  // the input the user should correct
};

// One calculation from the texts to everything an answer shows. Kept by the caller and filled
// again for each line, so that a batch allocates nothing per line.
struct Answer {
    AnswerKind kind = AnswerKind::Calculated;
    std::optional<InputFailureInfo> inputFailure;  // InputFailed
    std::optional<CalculationFailure> failure;     // ArithmeticFailed
    std::string_view failureMessage;               // ArithmeticFailed
    // The four values as read, the measured concentration as computed from a reading; valid
    // where Ran(RefillStep::Mixing) or the failing step is a later one.
    RefillInputs inputs;
    // What the steps that ran gave: the shown mixing concentration (0.5 below the minimum) and
    // its range class, the amounts, the overflow, and the warnings in the order the window
    // raises them (the range warning of step 1 also where a later step failed).
    RefillResult result;
    std::optional<float> Istkonzentration;  // with a refractometer factor
    std::optional<RefillPlan> plan;         // with options.plan, where there is one

    // Whether a step ran and gave its result: every step before a failing one; after an
    // overflow neither whole litres nor the mixing duration.
    bool Ran(RefillStep step) const;
    // Whether the calculation failed at this step; a failure in reading the texts counts as
    // the first step's, which reads them.
    bool FailedAt(RefillStep step) const;

    Answer() = default;
    Answer(const Answer&) = delete;  // failureMessage may point into ownMessage_
    Answer& operator=(const Answer&) = delete;

  private:
    friend void Calculate(const InputTexts&, const NumberFormat&, const AnswerOptions&, Answer&);
    std::string ownMessage_;
};

void Calculate(const InputTexts& texts, const NumberFormat& format, const AnswerOptions& options,
               Answer& answer);
void AppendJsonAnswer(std::string& out, const Answer& answer, const NumberFormat& format,
                      const AnswerOptions& options);
AnswerKind AppendAnswer(std::string& out, const InputTexts& texts, const NumberFormat& format,
                        const AnswerOptions& options);

// The batch mode's answers to a line that does not hold four fields, and to one that is too long.
void AppendFieldCountError(std::string& out, unsigned long long lineNumber, std::size_t fieldCount,
                           Language language = Language::de);
void AppendLineTooLongError(std::string& out, unsigned long long lineNumber,
                            unsigned long long length, std::size_t limit,
                            Language language = Language::de);

// The range class as JSON names it ("BelowMinimum").
std::string_view RangeName(ConcentrationRange range);
// A warning's code as JSON names it ("HighConcentration"), and a step by the result it gives,
// as the answer's JSON names that ("Konzentratmenge").
std::string_view WarningName(Warning warning);
std::string_view StepName(RefillStep step);

}  // namespace kolvaron
