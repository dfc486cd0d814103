// The exchange file of the care record (docs/pflegebuch.md): one JSON document
// {"Format": "kolvaron-pflegebuch", "Version": 1, "Maschinen": […], "Pruefungen": […]}.
// The reader takes the whole text and gives the record or the first fault, with its JSON path
// and a German reason; it never guesses. Every Version ever written is read (each has its reader
// here); the writer writes the current one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Record.hpp"

namespace kolvaron::pflegebuch {

// Larger texts are refused before reading: a care record of a large plant over many years stays
// well below this, and reading one costs a few times its size in memory.
inline constexpr std::size_t MaxFileMebibytes = 64;
inline constexpr std::size_t MaxFileBytes = MaxFileMebibytes << 20;

struct ReadError {
    std::string path;    // "$.Maschinen[2].Name"; empty for the text as a whole
    std::string reason;  // German
    // "PATH: REASON", or the reason alone.
    std::string Message() const { return path.empty() ? reason : path + ": " + reason; }
};

struct ReadResult {
    std::optional<CareRecord> record;
    ReadError error;  // when there is no record
    int version = 0;  // the file's Version, where it got that far
};

ReadResult ReadCareRecord(std::string_view text);

// The current Version: one machine or check per line, absent values as null.
std::string WriteCareRecord(const CareRecord& record);
// One machine or check as the file writes it: a JSON object on one line.
std::string WriteMachine(const Machine& machine);
std::string WriteCheck(const Check& check);

// How many characters (Unicode code points) a UTF-8 text holds.
std::size_t CharacterCount(std::string_view text);

}  // namespace kolvaron::pflegebuch
