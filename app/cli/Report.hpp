// One calculation of the command-line tool, from the four texts to the lines it prints: the
// same check, steps and number texts as the window, in text or JSON form (the JSON from the
// core's answer writer, which the browser page uses too).
#pragma once

#include <string>

#include "Answer.hpp"
#include "ExitStatus.hpp"
#include "NumberText.hpp"

namespace kolvaron::cli {

ExitStatus StatusOf(AnswerKind kind);

// Appends the answer for four texts: to out what belongs on standard output, to err what belongs
// on standard error.
ExitStatus AppendCalculation(std::string& out, std::string& err, const InputTexts& texts,
                             const NumberFormat& format, const AnswerOptions& options, bool json);

// The text form of an answer that holds a result.
void AppendResultText(std::string& out, const Answer& answer, const NumberFormat& format,
                      Language language = Language::de);

}  // namespace kolvaron::cli
