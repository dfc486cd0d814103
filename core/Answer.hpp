// The answer to one calculation as one JSON line, written by the same code for every front end
// that answers in JSON (`kolvaron-cli --json` and `--batch`, the browser page):
//
//   AnswerKind AppendAnswer(std::string& out, const InputTexts& texts,
//                           const NumberFormat& format, const AnswerOptions& options);
//
// appends to out one JSON object and a line end: the result object, or {"Eingabefehler":…} for
// texts that fail the input check, or {"Rechenfehler":…} for a calculation that cannot be done.
// options.plan adds "Plan" to a result; options.refractometerFactor (a factor that
// ReadRefractometerFactor accepted) takes the fourth text as the refractometer reading and adds
// "Istkonzentration". The kind returned says which answer it was. Standard library only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "InputCheck.hpp"
#include "NumberText.hpp"
#include "Plan.hpp"
#include "Refill.hpp"

namespace kolvaron {

struct AnswerOptions {
    bool plan = false;
    std::optional<float> refractometerFactor;
};

enum class AnswerKind { Calculated, Overflow, InputFailed, ArithmeticFailed };

// One calculation from the texts to everything an answer shows. Kept by the caller and filled
// again for each line, so that a batch allocates nothing per line.
struct Answer {
    AnswerKind kind = AnswerKind::Calculated;
    std::optional<InputFailureInfo> inputFailure;  // InputFailed
    std::string_view failureMessage;               // ArithmeticFailed
    RefillInputs inputs;                           // the measured concentration as computed with
    RefillResult result;                           // Calculated, Overflow
    std::optional<float> Istkonzentration;         // with a refractometer factor
    std::optional<RefillPlan> plan;                // with options.plan, where there is one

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
void AppendFieldCountError(std::string& out, unsigned long long lineNumber, std::size_t fieldCount);
void AppendLineTooLongError(std::string& out, unsigned long long lineNumber,
                            unsigned long long length, std::size_t limit);

// The range class as JSON names it ("BelowMinimum").
std::string_view RangeName(ConcentrationRange range);

}  // namespace kolvaron
