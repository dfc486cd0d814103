// One calculation of the command-line tool, from the four texts to the lines it prints: the
// same check, steps and number texts as the window, in text or JSON form.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "NumberText.hpp"

namespace kolvaron::cli {

// 70 and 74 as in sysexits.h: an internal fault, and a failed read or write.
enum ExitStatus {
    Ok = 0,
    InputFailed = 1,
    ArithmeticFailed = 2,
    Overflow = 3,
    Usage = 64,
    InternalError = 70,
    IoFailed = 74
};

// Appends the answer for four texts: to out what belongs on standard output, to err what belongs
// on standard error. Appending lets the batch mode write line after line into one buffer.
ExitStatus AppendCalculation(std::string& out, std::string& err, const std::string_view (&texts)[4],
                             const NumberFormat& format, bool json);

// The JSON lines for a batch line that does not hold four fields, and for one that is too long.
void AppendFieldCountError(std::string& out, unsigned long long lineNumber, std::size_t fieldCount);
void AppendLineTooLongError(std::string& out, unsigned long long lineNumber,
                            unsigned long long length, std::size_t limit);

void AppendJsonString(std::string& out, std::string_view text);

}  // namespace kolvaron::cli
