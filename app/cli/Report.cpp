// Text output of one calculation, in the window's order, its lines from the text catalogue and the
// plan's sentences as the core writes them; the JSON form is the core's.
#include "Report.hpp"

#include <string_view>

#include "Catalogue.hpp"
#include "FastNumbers.hpp"
#include "PlanText.hpp"
#include "Translation.hpp"

namespace kolvaron::cli {

namespace {

// One line of the catalogue's text with its figures in the regional format.
void AppendLine(std::string& out, std::string_view pattern, TextArguments arguments) {
    AppendFormatted(out, pattern, arguments);
    out += '\n';
}

}  // namespace

// Calculated leaves the switch for the final return, which also catches a value without a case.
// With no default, compilers can warn when a new kind is not handled here.
ExitStatus StatusOf(AnswerKind kind) {
    switch (kind) {
        case AnswerKind::Calculated:
            break;
        case AnswerKind::Overflow:
            return Overflow;
        case AnswerKind::InputFailed:
            return InputFailed;
        case AnswerKind::ArithmeticFailed:
            return ArithmeticFailed;
    }
    return Ok;
}

void AppendResultText(std::string& out, const Answer& answer, const NumberFormat& format,
                      Language language) {
    const RefillResult& r = answer.result;
    const auto line = [&](TextId id, float value) {
        AppendLine(out, Text(id, language), {{"Wert", FormatNumberText(value, format)}});
    };
    if (answer.Istkonzentration)
        line(TextId::Cli_Result_Istkonzentration, *answer.Istkonzentration);
    // In the window's order: the settings for the device first, then the evaluation.
    line(TextId::Cli_Result_Mischung, r.Mischkonzentration);
    if (r.Gesamtmenge) line(TextId::Cli_Result_Menge, *r.Gesamtmenge);
    line(TextId::Cli_Result_Wassermenge, r.Wassermenge);
    line(TextId::Cli_Result_Konzentratmenge, r.Konzentratmenge);
    if (r.Anmischdauer) line(TextId::Cli_Result_Anmischdauer, *r.Anmischdauer);
    for (const Warning warning : r.Warnungen)
        AppendLine(out, Text(TextId::Cli_Result_Warning, language),
                   {{"Text", WarningText(warning, language)}});
    if (answer.plan)
        for (const PlanLine& planLine :
             PlanLines(*answer.plan, answer.inputs, answer.result, format, language)) {
            out += planLine.text;
            out += '\n';
        }
}

ExitStatus AppendCalculation(std::string& out, std::string& err, const InputTexts& texts,
                             const NumberFormat& format, const AnswerOptions& options, bool json) {
    Answer answer;
    Calculate(texts, format, options, answer);
    if (json) {
        AppendJsonAnswer(out, answer, format, options);
    } else {
        switch (answer.kind) {
            case AnswerKind::ArithmeticFailed:
                err += Translated(answer.failureMessage, options.language);
                err += '\n';
                break;
            case AnswerKind::InputFailed:
                err += Translated(answer.inputFailure->message, options.language);
                err += '\n';
                break;
            case AnswerKind::Calculated:
            case AnswerKind::Overflow:
                AppendResultText(out, answer, format, options.language);
                break;
        }
    }
    return StatusOf(answer.kind);
}

}  // namespace kolvaron::cli
