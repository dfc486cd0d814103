// Merging two care records (a backup or another device's file into one's own), by id. An id
// found in only one is taken; the same id with the same content is kept once; the same id with
// other content keeps the version with the later `geaendert` (one's own where both were changed
// at the same instant) and reports the other in full. Nothing is dropped without a report, and
// merging a record into itself changes nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "Record.hpp"

namespace kolvaron::pflegebuch {

template <typename Item>
struct Conflict {
    Item kept;
    Item other;               // the version not kept
    bool keptTheirs = false;  // the kept one came from the merged-in record
};

struct MergeReport {
    std::vector<std::size_t> addedMachines, addedChecks;  // positions in the merged record
    std::size_t sameMachines = 0, sameChecks = 0;         // found in both, equal
    std::vector<Conflict<Machine>> machineConflicts;
    std::vector<Conflict<Check>> checkConflicts;
};

struct MergeResult {
    CareRecord record;  // one's own order first, then what the other added, in its order
    MergeReport report;
};

// Both records as the reader gives them (unique ids, every check's machine there); the result is
// one as well.
MergeResult Merge(const CareRecord& mine, const CareRecord& theirs);

}  // namespace kolvaron::pflegebuch
