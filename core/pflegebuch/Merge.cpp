// Merging by id: one look-up table per list, one pass over the other record.
#include "Merge.hpp"

#include <string_view>
#include <unordered_map>

namespace kolvaron::pflegebuch {

namespace {

// The content apart from when it was last changed: two saves of the same data are the same.
template <typename Item>
bool SameContent(const Item& a, const Item& b) {
    Item x = a;
    x.geaendert = b.geaendert;
    return x == b;
}

template <typename Item>
void MergeList(std::vector<Item>& merged, const std::vector<Item>& theirs,
               std::vector<std::size_t>& added, std::size_t& same,
               std::vector<Conflict<Item>>& conflicts) {
    // The table points into the merged items' ids: no item may move while it is in use.
    merged.reserve(merged.size() + theirs.size());
    std::unordered_map<std::string_view, std::size_t> index;
    index.reserve(merged.size());
    for (std::size_t i = 0; i < merged.size(); ++i) index.emplace(merged[i].id, i);
    for (const Item& item : theirs) {
        const auto found = index.find(item.id);
        if (found == index.end()) {
            added.push_back(merged.size());
            merged.push_back(item);
            continue;
        }
        // (An id repeated within theirs cannot come from the reader; it would land here.)
        Item& kept = merged[found->second];
        const bool theirsLater = CompareInstants(item.geaendert, kept.geaendert) > 0;
        if (SameContent(kept, item)) {
            ++same;
            if (theirsLater) kept.geaendert = item.geaendert;
            continue;
        }
        Conflict<Item> conflict;
        conflict.keptTheirs = theirsLater;
        conflict.other = theirsLater ? kept : item;
        if (theirsLater) kept = item;
        conflict.kept = kept;
        conflicts.push_back(std::move(conflict));
    }
}

}  // namespace

MergeResult Merge(const CareRecord& mine, const CareRecord& theirs) {
    MergeResult result;
    result.record = mine;
    MergeReport& r = result.report;
    MergeList(result.record.Maschinen, theirs.Maschinen, r.addedMachines, r.sameMachines,
              r.machineConflicts);
    MergeList(result.record.Pruefungen, theirs.Pruefungen, r.addedChecks, r.sameChecks,
              r.checkConflicts);
    return result;
}

}  // namespace kolvaron::pflegebuch
