// Text output of one calculation, in the window's order and in German sentences for the plan;
// the JSON form is the core's.
#include "Report.hpp"

#include <string_view>

namespace kolvaron::cli {

namespace {

// Formats straight into the tail of out, with no temporary string: out grows by the capacity the
// format may need, FormatNumberText writes there and returns the end of its text, and the second
// resize cuts off the rest. With 10 characters in out, a capacity of 32 and a 4-character number,
// the size goes 10, 42, 14. The end pointer points into out's own buffer, so nothing may change
// out before that cut.
void AppendNumberText(std::string& out, float value, const NumberFormat& format) {
    const std::size_t start = out.size();
    out.resize(start + NumberTextCapacity(format));
    char* const end = FormatNumberText(value, format, out.data() + start);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

void AppendPlanText(std::string& out, const RefillPlan& plan, const NumberFormat& format) {
    const auto number = [&](float value) { AppendNumberText(out, value, format); };
    // Numbers the rounds from 1 and, after the loop, holds their count for the closing sentence.
    std::size_t n = 0;
    for (const PlanRound& round : plan) {
        out += "Runde ";
        out += std::to_string(++n);
        out += ": mit ";
        number(round.Mischkonzentration);
        out += " % anmischen, ";
        number(round.Konzentratmenge);
        out += " L Konzentrat und ";
        number(round.Wassermenge);
        out += " L Wasser; danach ";
        number(round.Konzentration);
        out += " % im Behälter\n";
    }
    if (plan.erreicht) {
        // Only a count of 1 takes the singular "1 Runde"; 2 gives "nach 2 Runden erreicht".
        out += n == 1
                   ? "Die Sollkonzentration ist nach 1 Runde erreicht.\n"
                   : "Die Sollkonzentration ist nach " + std::to_string(n) + " Runden erreicht.\n";
    } else {
        out += "Die Sollkonzentration wird mit diesen Runden nicht erreicht.\n";
    }
    // Independent of erreicht: the one-step alternative, or the sentence that there is none,
    // follows even when the rounds reach the target.
    if (plan.Ablassen) {
        const DrainAlternative& d = *plan.Ablassen;
        out += "Oder in einem Vorgang: zuerst ";
        number(d.Liter);
        out += " L ablassen, dann ";
        number(d.Nachfuellmenge);
        out += " L mit ";
        number(d.Mischkonzentration);
        out += " % anmischen, ";
        number(d.Konzentratmenge);
        out += " L Konzentrat und ";
        number(d.Wassermenge);
        out += " L Wasser\n";
    } else {
        out += "Ablassen vor dem Nachfüllen führt nicht in einem Vorgang zum Ziel.\n";
    }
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

void AppendResultText(std::string& out, const Answer& answer, const NumberFormat& format) {
    const RefillResult& r = answer.result;
    // The unit brings its own leading space and line end, so a value that is absent drops its
    // whole line.
    const auto line = [&](std::string_view caption, float value, std::string_view unit) {
        out += caption;
        AppendNumberText(out, value, format);
        out += unit;
    };
    if (answer.Istkonzentration) line("Istkonzentration: ", *answer.Istkonzentration, " %\n");
    // In the window's order: the settings for the device first, then the evaluation.
    line("Mischung: ", r.Mischkonzentration, " %\n");
    if (r.Gesamtmenge) line("Menge: ", *r.Gesamtmenge, " L\n");
    line("Benötigte Wassermenge: ", r.Wassermenge, " L\n");
    line("Benötigte Konzentratmenge: ", r.Konzentratmenge, " L\n");
    if (r.Anmischdauer) line("Durchschnittliche Anmischdauer: ", *r.Anmischdauer, " min\n");
    for (const Warning warning : r.Warnungen) {
        out += "Warnung: ";
        out += WarningText(warning);
        out += '\n';
    }
    if (answer.plan) AppendPlanText(out, *answer.plan, format);
}

// In JSON form failures go to out as well and err stays untouched; in text form they go to err
// alone. The exit status depends only on the kind, so it is the same in both forms.
ExitStatus AppendCalculation(std::string& out, std::string& err, const InputTexts& texts,
                             const NumberFormat& format, const AnswerOptions& options, bool json) {
    Answer answer;
    Calculate(texts, format, options, answer);
    if (json) {
        AppendJsonAnswer(out, answer, format, options);
    } else {
        switch (answer.kind) {
            case AnswerKind::ArithmeticFailed:
                err += answer.failureMessage;
                err += '\n';
                break;
            case AnswerKind::InputFailed:
                // Relies on Calculate having set inputFailure whenever the kind is InputFailed.
                err += answer.inputFailure->message;
                err += '\n';
                break;
            case AnswerKind::Calculated:
            // An overflow still has a result to print; only the status, 3 instead of 0, sets it
            // apart from Calculated here.
            case AnswerKind::Overflow:
                AppendResultText(out, answer, format);
                break;
        }
    }
    return StatusOf(answer.kind);
}

}  // namespace kolvaron::cli
