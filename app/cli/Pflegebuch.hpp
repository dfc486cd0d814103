// kolvaron-cli --pflegebuch DATEI [--stichtag JJJJ-MM-TT] [--json]: the findings of a care
// record file, for a person or a scheduled job. main.cpp hands its options here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "NumberText.hpp"

namespace kolvaron::cli {

struct PflegebuchOptions {
    std::optional<std::string> file;
    std::optional<std::string> stichtag;
};

// Takes args[i] (and its value, moving i on) when it is one of this command's options:
// none when it is not, an empty text when taken, else what is wrong with it.
std::optional<std::string> TakePflegebuchOption(const std::vector<std::string>& args,
                                                std::size_t& i, PflegebuchOptions& options);

// Reads, judges and prints; returns the exit status.
int RunPflegebuch(const PflegebuchOptions& options, const NumberFormat& format, bool json);

// The help's lines for this command.
extern const char* const PflegebuchSynopsis;
extern const char* const PflegebuchHelp;

}  // namespace kolvaron::cli
