// The JSON answer of one calculation. JSON is written by hand: the objects are small and fixed,
// and the batch mode writes one per line for very many lines, straight into its buffer.
#include "Answer.hpp"

#include <algorithm>
#include <cstring>

#include "Catalogue.hpp"
#include "JsonLine.hpp"
#include "Translation.hpp"

namespace kolvaron {

namespace {

// The program's own texts go into JSON as they are; the compiler checks that they may.
constexpr bool WarningsNeedNoEscape() {
    // Text is called without a language here, so the check covers the German warning texts and
    // says nothing of their translations. AppendResultLine relies on it where it writes a German
    // warning unescaped.
    for (const TextId id : WarningTextIds)
        if (!NeedsNoJsonEscape(Text(id))) return false;
    return true;
}
static_assert(WarningsNeedNoEscape());

// A message of the core in JSON, in the answer's language (German as it is, with no copy).
void AppendJsonMessage(std::string& out, std::string_view german, Language language) {
    if (language == Language::de)
        AppendJsonString(out, german);
    else
        AppendJsonString(out, Translated(german, language));
}

// "Plan" piece by piece, each number escaped where the separator needs it.
void PutPlan(JsonLineWriter& line, const RefillPlan& plan, const NumberFormat& format,
             bool escape) {
    line.Put(",\"Plan\":{\"Runden\":[");
    // Rounds that mix at the K of the round before have its amounts too: their first three
    // fields (and the name of the fourth) are the same bytes, copied rather than written anew.
    // (Written anew, --plan takes 3.23 times --batch on bench/cli-plan.sh's mixed lines instead
    // of 2.70, and 402.7 M instructions on 50 000 of them instead of 316.7 M.)
    const PlanRound* previous = nullptr;
    // Offsets into the line, not pointers, so they still hold when the line moves from its first
    // buffer to the heap. They mark the start of the round last written anew.
    std::size_t sameStart = 0, sameLength = 0;
    for (const PlanRound& round : plan) {
        line.Put(previous ? ",{" : "{");
        // The comparison is exact, and with the round just before. If that round was itself a
        // copy, its bytes equal those at sameStart, so a chain works: for rounds A, A, A, B the
        // second and third copy the first, and B is written anew and moves sameStart.
        if (previous && previous->Mischkonzentration == round.Mischkonzentration &&
            previous->Konzentratmenge == round.Konzentratmenge &&
            previous->Wassermenge == round.Wassermenge) {
            line.PutEarlier(sameStart, sameLength);
        } else {
            sameStart = line.size();
            line.Put("\"Mischkonzentration\":");
            line.PutNumber(round.Mischkonzentration, format, escape);
            line.Put(",\"Konzentratmenge\":");
            line.PutNumber(round.Konzentratmenge, format, escape);
            line.Put(",\"Wassermenge\":");
            line.PutNumber(round.Wassermenge, format, escape);
            line.Put(",\"Konzentration\":");
            // Measured after the name of the fourth field and before its value, so a copied round
            // and a new one both go on with the number of Konzentration.
            sameLength = line.size() - sameStart;
        }
        previous = &round;
        line.PutNumber(round.Konzentration, format, escape);
        line.Put("}");
    }
    line.Put(plan.erreicht ? "],\"erreicht\":true" : "],\"erreicht\":false");
    // Without a drain alternative the key stays, with null as its value. The brace after null
    // closes Plan, so the caller must not close it again.
    if (!plan.Ablassen) {
        line.Put(",\"Ablassen\":null}");
        return;
    }
    const DrainAlternative& d = *plan.Ablassen;
    line.Put(",\"Ablassen\":{\"Liter\":");
    line.PutNumber(d.Liter, format, escape);
    line.Put(",\"Nachfuellmenge\":");
    line.PutNumber(d.Nachfuellmenge, format, escape);
    line.Put(",\"Mischkonzentration\":");
    line.PutNumber(d.Mischkonzentration, format, escape);
    line.Put(",\"Konzentratmenge\":");
    line.PutNumber(d.Konzentratmenge, format, escape);
    line.Put(",\"Wassermenge\":");
    line.PutNumber(d.Wassermenge, format, escape);
    // The first brace closes Ablassen, the second Plan.
    line.Put("}}");
}

// Expects an answer whose kind is Calculated or Overflow, and the same options that Calculate was
// given, since they decide which optional keys appear. The line is put together apart from out and
// appended to it at the end.
void AppendResultLine(std::string& out, const Answer& answer, const NumberFormat& format,
                      const AnswerOptions& options) {
    const RefillResult& r = answer.result;
    // Asked once for the whole line: a number is otherwise made of digits, signs and letters, so
    // the separator alone decides whether escaping is needed.
    const bool escape = !NeedsNoJsonEscape(format.decimalSeparator);
    // Room for the longest plan; a line that outgrows it moves to the heap.
    char local[8192];
    JsonLineWriter line(local, sizeof local);
    line.Put("{\"Mischkonzentration\":");
    line.PutNumber(r.Mischkonzentration, format, escape);
    line.Put(",\"Konzentrationsbereich\":");
    line.PutQuoted(RangeName(r.Konzentrationsbereich));
    line.Put(",\"Konzentratmenge\":");
    line.PutNumber(r.Konzentratmenge, format, escape);
    line.Put(",\"Wassermenge\":");
    line.PutNumber(r.Wassermenge, format, escape);
    if (r.Ueberlauf)
        line.Put(",\"Ueberlauf\":true");
    else
        line.Put(",\"Ueberlauf\":false");
    // Gesamtmenge and Anmischdauer are written after an overflow too, although Ran is false for
    // their steps then. A reader thus finds the same keys in both cases.
    line.Put(",\"Gesamtmenge\":");
    line.PutNumber(r.Gesamtmenge, format, escape);
    line.Put(",\"Anmischdauer\":");
    line.PutNumber(r.Anmischdauer, format, escape);
    line.Put(",\"Warnungen\":[");
    bool first = true;
    for (const Warning warning : r.Warnungen) {
        if (!first) line.Put(",");
        first = false;
        // The static_assert above lets the German text go in without escaping. A translation has
        // no such check, so it is escaped into a string first, which costs a temporary per
        // warning.
        if (options.language == Language::de) {
            line.PutQuoted(WarningText(warning));
        } else {
            std::string quoted;
            AppendJsonString(quoted, WarningText(warning, options.language));
            line.Put(quoted);
        }
    }
    line.Put("]");
    if (options.refractometerFactor) {
        line.Put(",\"Istkonzentration\":");
        line.PutNumber(answer.Istkonzentration, format, escape);
    }
    // A plan that was asked for but does not exist gives null; one that was not asked for leaves
    // the key out.
    if (options.plan) {
        if (answer.plan)
            PutPlan(line, *answer.plan, format, escape);
        else
            line.Put(",\"Plan\":null");
    }
    line.Put("}\n");
    line.AppendTo(out);
}

}  // namespace

// InRange leaves the switch for the return below it, so every path returns a name. Without a
// default, a compiler that checks switches can point out a range added later.
std::string_view RangeName(ConcentrationRange range) {
    switch (range) {
        case ConcentrationRange::BelowMinimum:
            return "BelowMinimum";
        case ConcentrationRange::AboveMaximum:
            return "AboveMaximum";
        case ConcentrationRange::InRange:
            break;
    }
    return "InRange";
}

// Relies on RefillStep listing the steps in the order they run. If Water fails, Mixing and
// Concentrate have run, but Water and those after it have not.
bool Answer::Ran(RefillStep step) const {
    switch (kind) {
        case AnswerKind::Calculated:
            return true;
        case AnswerKind::Overflow:
            return step != RefillStep::WholeLitres && step != RefillStep::Duration;
        case AnswerKind::ArithmeticFailed:
            // With no step recorded, reading the texts failed, so no step counts as run.
            return failure && failure->step && step < *failure->step;
        case AnswerKind::InputFailed:
            break;
    }
    return false;
}

// A number beyond the float range leaves step empty, which value_or turns into Mixing:
// FailedAt(Mixing) is then true while Ran(Mixing) is false. A failed input check gives false for
// every step.
bool Answer::FailedAt(RefillStep step) const {
    return kind == AnswerKind::ArithmeticFailed && failure &&
           failure->step.value_or(RefillStep::Mixing) == step;
}

std::string_view WarningName(Warning warning) {
    switch (warning) {
        case Warning::LowConcentration:
            return "LowConcentration";
        case Warning::HighConcentration:
            return "HighConcentration";
        case Warning::Overflow:
            return "Overflow";
        case Warning::RefractometerReadingHigh:
            break;
    }
    return "RefractometerReadingHigh";
}

// These are the keys AppendResultLine writes for the same steps, so the two must change together.
std::string_view StepName(RefillStep step) {
    switch (step) {
        case RefillStep::Mixing:
            return "Mischkonzentration";
        case RefillStep::Concentrate:
            return "Konzentratmenge";
        case RefillStep::Water:
            return "Wassermenge";
        case RefillStep::Overflow:
            return "Ueberlauf";
        case RefillStep::WholeLitres:
            return "Gesamtmenge";
        case RefillStep::Duration:
            break;
    }
    return "Anmischdauer";
}

// Every early return sets kind and the matching failure first. One that comes before
// TryCalculateRefill does not touch answer.result, which then still holds what an earlier call
// left; Ran is false for every step in that case, so ask it before using a value.
void Calculate(const InputTexts& texts, const NumberFormat& format, const AnswerOptions& options,
               Answer& answer) {
    // The answer is filled again for line after line, so what the last one set must go first. The
    // message is a view that may point into ownMessage_, which this call may overwrite.
    answer.inputFailure.reset();
    answer.failure.reset();
    answer.failureMessage = {};
    answer.Istkonzentration.reset();
    answer.plan.reset();
    InputCheckResult check;
    try {
        check = CheckAndReadInputs(texts, format, answer.inputs);
    } catch (const ArithmeticError& e) {
        // A number beyond the float range: seldom typed, so its message may be copied.
        answer.ownMessage_ = e.what();
        // The view must point to the answer's own copy, because the exception and its text end
        // with this handler.
        answer.failureMessage = answer.ownMessage_;
        // No step, because the arithmetic has not begun. If the error names no field, the first
        // one stands in, so that a front end has an input to point at.
        answer.failure = CalculationFailure{std::nullopt, e.kind(),
                                            e.field().value_or(InputField::tfNachfüllmenge)};
        answer.kind = AnswerKind::ArithmeticFailed;
        return;
    }
    if (!check.passed()) {
        answer.inputFailure = check.failed;
        answer.kind = AnswerKind::InputFailed;
        return;
    }
    // Kept aside because Istwert is overwritten below with the concentration, while the warning
    // near the end is about the reading itself.
    const float reading = answer.inputs.Istwert;
    if (options.refractometerFactor) {
        if (const std::optional<std::string_view> refused = RefuseRefractometerReading(
                texts.tfIstkonzentration, reading, format, answer.ownMessage_)) {
            answer.inputFailure = InputFailureInfo{InputField::tfIstkonzentration,
                                                   InputFailure::NotANumber, *refused};
            answer.kind = AnswerKind::InputFailed;
            return;
        }
        // A concentration that cannot be given counts as a failed calculation, not as a refused
        // input, and like the reading of the texts it has no step.
        const std::optional<float> measured =
            ConcentrationFromReading(answer.inputs.Istwert, *options.refractometerFactor);
        if (!measured) {
            answer.failureMessage = RefractometerTooLargeMessage;
            answer.failure = CalculationFailure{std::nullopt, ArithmeticError::Kind::OutOfRange,
                                                InputField::tfIstkonzentration};
            answer.kind = AnswerKind::ArithmeticFailed;
            return;
        }
        // The steps calculate with a concentration, so this replacement must come before
        // TryCalculateRefill.
        answer.inputs.Istwert = *measured;
        answer.Istkonzentration = *measured;
    }
    if (const std::optional<ArithmeticFailure> failure =
            TryCalculateRefill(answer.inputs, answer.result)) {
        answer.failureMessage = failure->message;
        answer.failure = CalculationFailure{failure->step, failure->kind, failure->field};
        answer.kind = AnswerKind::ArithmeticFailed;
        return;
    }
    // Added once the arithmetic has succeeded, so it follows the warnings of the steps, and a
    // failed calculation does not carry it.
    if (options.refractometerFactor && reading > MaxRefractometerReading)
        answer.result.Warnungen.Add(Warning::RefractometerReadingHigh);
    // The plan is built in place in the answer. Where HasPlan says no, it stays empty and the JSON
    // shows null.
    if (options.plan && HasPlan(answer.result)) PlanRefill(answer.inputs, answer.plan.emplace());
    // An overflow is a result with a kind of its own, not a failure: the full result object is
    // written for it too.
    answer.kind = answer.result.Ueberlauf ? AnswerKind::Overflow : AnswerKind::Calculated;
}

void AppendJsonAnswer(std::string& out, const Answer& answer, const NumberFormat& format,
                      const AnswerOptions& options) {
    switch (answer.kind) {
        case AnswerKind::ArithmeticFailed:
            out += "{\"Rechenfehler\":";
            AppendJsonMessage(out, answer.failureMessage, options.language);
            out += "}\n";
            return;
        case AnswerKind::InputFailed: {
            // May be dereferenced because Calculate sets inputFailure wherever it sets this kind.
            const InputFailureInfo& f = *answer.inputFailure;
            out += "{\"Eingabefehler\":{\"field\":";
            AppendJsonString(out, FieldName(f.field));
            out += ",\"failure\":";
            AppendJsonString(out, FailureName(f.failure));
            out += ",\"message\":";
            AppendJsonMessage(out, f.message, options.language);
            out += "}}\n";
            return;
        }
        case AnswerKind::Calculated:
        case AnswerKind::Overflow:
            AppendResultLine(out, answer, format, options);
            return;
    }
}

// For a single answer: the Answer lives for this call, long enough for the message views in it to
// be written out. A caller with many lines can keep one Answer and call the two functions itself.
AnswerKind AppendAnswer(std::string& out, const InputTexts& texts, const NumberFormat& format,
                        const AnswerOptions& options) {
    Answer answer;
    Calculate(texts, format, options, answer);
    AppendJsonAnswer(out, answer, format, options);
    return answer.kind;
}

void AppendFieldCountError(std::string& out, unsigned long long lineNumber, std::size_t fieldCount,
                           Language language) {
    out += "{\"Zeilenfehler\":";
    // The arguments hold views of the to_string temporaries, which last until the end of this
    // whole statement; a list of arguments stored beforehand would outlive them. The names must
    // match the placeholders of the text, or Formatted throws.
    AppendJsonString(out, Formatted(TextId::Batch_FieldCount,
                                    {{"Zeile", std::to_string(lineNumber)},
                                     {"Anzahl", std::to_string(fieldCount)}},
                                    language));
    out += "}\n";
}

void AppendLineTooLongError(std::string& out, unsigned long long lineNumber,
                            unsigned long long length, std::size_t limit, Language language) {
    out += "{\"Zeilenfehler\":";
    AppendJsonString(out, Formatted(TextId::Batch_LineTooLong,
                                    {{"Zeile", std::to_string(lineNumber)},
                                     {"Laenge", std::to_string(length)},
                                     {"Grenze", std::to_string(limit)}},
                                    language));
    out += "}\n";
}

}  // namespace kolvaron
