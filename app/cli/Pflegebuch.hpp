// kolvaron-cli --pflegebuch DATEI [--stichtag JJJJ-MM-TT] [--json]: the findings of a care
// record file, for a person or a scheduled job. main.cpp's option table sets the options and
// hands them here.
#pragma once

#include <optional>
#include <string>

#include "Catalogue.hpp"
#include "NumberText.hpp"

namespace kolvaron::cli {

struct PflegebuchOptions {
    std::optional<std::string> file;
    std::optional<std::string> stichtag;
};

// What is wrong with the call, if anything: --stichtag without --pflegebuch or not a date,
// or inputs of the calculation beside them.
std::optional<std::string> PflegebuchUsageError(const PflegebuchOptions& options, bool inputs);

// Reads, judges and prints in the language given; returns the exit status.
int RunPflegebuch(const PflegebuchOptions& options, const NumberFormat& format, bool json,
                  Language language);

}  // namespace kolvaron::cli
