// One calculation of the command-line tool, from the four texts to the lines it prints: the
// same check, steps and number texts as the window, in text or JSON form.
#pragma once

#include <string>
#include <string_view>

#include "NumberText.hpp"

namespace kolvaron::cli {

enum ExitStatus { Ok = 0, InputFailed = 1, ArithmeticFailed = 2, Overflow = 3, Usage = 64 };

struct Report {
    ExitStatus status = Ok;
    std::string out;  // what goes to standard output
    std::string err;  // what goes to standard error
};

Report Calculate(const std::string_view (&texts)[4], const NumberFormat& format, bool json);

// The JSON line for a batch line that does not hold four fields.
std::string LineErrorJson(unsigned long long lineNumber, std::size_t fieldCount);

std::string JsonString(std::string_view text);

}  // namespace kolvaron::cli
