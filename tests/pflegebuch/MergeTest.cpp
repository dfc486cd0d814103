// Merging two care records by id: nothing dropped without a report, a record merged into itself
// unchanged.
#include <gtest/gtest.h>

#include "Exchange.hpp"
#include "Fixtures.hpp"
#include "Merge.hpp"

namespace kolvaron::pflegebuch {
namespace {

using test::ACheck;
using test::AMachine;
using test::At;

// Two machines with one check each. The tests below address these records by position, so adding
// or reordering entries here changes what they test.
CareRecord Mine() {
    CareRecord r;
    r.Maschinen = {AMachine("m1"), AMachine("m2")};
    r.Pruefungen = {ACheck("p1", "m1"), ACheck("p2", "m2", "2027-01-03T08:00:00+01:00")};
    return r;
}

TEST(PflegebuchMerge, IntoItselfChangesNothing) {
    const CareRecord mine = Mine();
    const MergeResult merged = Merge(mine, mine);
    // Equality covers the order of both lists as well as their contents, so a merge that
    // reshuffled records would fail here.
    EXPECT_EQ(merged.record, mine);
    EXPECT_EQ(WriteCareRecord(merged.record), WriteCareRecord(mine));
    EXPECT_EQ(merged.report.sameMachines, 2u);
    EXPECT_EQ(merged.report.sameChecks, 2u);
    EXPECT_TRUE(merged.report.addedMachines.empty());
    EXPECT_TRUE(merged.report.addedChecks.empty());
    EXPECT_TRUE(merged.report.machineConflicts.empty());
    EXPECT_TRUE(merged.report.checkConflicts.empty());
}

TEST(PflegebuchMerge, WhatOnlyTheOtherHasIsAddedAfterOnesOwn) {
    CareRecord theirs;
    // Their m3 stands before the shared m1, so the expected order m1, m2, m3 shows that one's own
    // records keep their places and new ones follow.
    theirs.Maschinen = {AMachine("m3"), AMachine("m1")};
    // p3 belongs to m3, which only this side has. The merged file can be read back only if the
    // machine came along with its check, because the reader refuses a check whose machine is
    // missing.
    theirs.Pruefungen = {ACheck("p3", "m3"), ACheck("p4", "m1"), ACheck("p1", "m1")};
    const MergeResult merged = Merge(Mine(), theirs);
    std::vector<std::string> machines, checks;
    for (const auto& m : merged.record.Maschinen) machines.push_back(m.id);
    for (const auto& c : merged.record.Pruefungen) checks.push_back(c.id);
    EXPECT_EQ(machines, (std::vector<std::string>{"m1", "m2", "m3"}));
    EXPECT_EQ(checks, (std::vector<std::string>{"p1", "p2", "p3", "p4"}));
    // The report gives positions in the merged lists, not in theirs: m3 is at 0 in their file and
    // at 2 in the result.
    EXPECT_EQ(merged.report.addedMachines, (std::vector<std::size_t>{2}));
    EXPECT_EQ(merged.report.addedChecks, (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(merged.report.sameMachines, 1u);
    EXPECT_EQ(merged.report.sameChecks, 1u);
    // The result is a valid file again.
    EXPECT_TRUE(ReadCareRecord(WriteCareRecord(merged.record)).record);
}

TEST(PflegebuchMerge, TheLaterChangeIsKeptAndTheOtherReported) {
    const CareRecord mine = Mine();
    CareRecord theirs = mine;
    // Their p1 was corrected later; my m2 was renamed later than theirs.
    theirs.Pruefungen[0].pH = 8.1;
    // Later than the 08:30 at which my p1 was last changed, so their pH of 8.1 replaces 8.8.
    theirs.Pruefungen[0].geaendert = At("2027-01-04T10:00:00+01:00");
    theirs.Maschinen[1].Name = "FZ 1 alt";
    // A month before the fixture's change on 2026-12-01, so here my version stays.
    theirs.Maschinen[1].geaendert = At("2026-11-01T08:00:00+01:00");
    const MergeResult merged = Merge(mine, theirs);
    EXPECT_EQ(merged.record.Pruefungen[0].pH, 8.1);
    EXPECT_EQ(merged.record.Maschinen[1].Name, mine.Maschinen[1].Name);
    ASSERT_EQ(merged.report.checkConflicts.size(), 1u);
    EXPECT_TRUE(merged.report.checkConflicts[0].keptTheirs);
    // The conflict holds the whole version that lost, so nothing is dropped unseen: mine where
    // theirs was kept, theirs where mine was kept.
    EXPECT_EQ(merged.report.checkConflicts[0].other, mine.Pruefungen[0]);
    ASSERT_EQ(merged.report.machineConflicts.size(), 1u);
    EXPECT_FALSE(merged.report.machineConflicts[0].keptTheirs);
    EXPECT_EQ(merged.report.machineConflicts[0].other.Name, "FZ 1 alt");
    // The other way round, the same versions win.
    const MergeResult back = Merge(theirs, mine);
    // The time of change decides, not the order of the arguments; that order matters only for a
    // tie, as in the next test.
    EXPECT_EQ(back.record.Pruefungen[0].pH, 8.1);
    EXPECT_EQ(back.record.Maschinen[1].Name, mine.Maschinen[1].Name);
}

TEST(PflegebuchMerge, AChangeAtTheSameInstantKeepsOnesOwnAndReportsTheirs) {
    const CareRecord mine = Mine();
    CareRecord theirs = mine;
    theirs.Pruefungen[1].Nitrit = 12;
    // The same instant, written in another offset.
    theirs.Pruefungen[1].geaendert = At("2027-01-03T07:00:00Z");
    const MergeResult merged = Merge(mine, theirs);
    // 07:00Z and 08:00+01:00 are one instant, so the first argument wins. The whole check is
    // compared, so its time must also keep the offset it had in my file.
    EXPECT_EQ(merged.record.Pruefungen[1], mine.Pruefungen[1]);
    ASSERT_EQ(merged.report.checkConflicts.size(), 1u);
    EXPECT_EQ(merged.report.checkConflicts[0].other.Nitrit, 12);
}

TEST(PflegebuchMerge, ASaveWithoutAChangeIsNoConflict) {
    const CareRecord mine = Mine();
    CareRecord theirs = mine;
    // Only the time of change differs. Two versions are compared without it, so the machine counts
    // as the same, yet the later time is still carried into the result.
    theirs.Maschinen[0].geaendert = At("2027-01-04T12:00:00+01:00");
    const MergeResult merged = Merge(mine, theirs);
    EXPECT_TRUE(merged.report.machineConflicts.empty());
    EXPECT_EQ(merged.report.sameMachines, 2u);
    EXPECT_EQ(merged.record.Maschinen[0].geaendert, theirs.Maschinen[0].geaendert);
}

}  // namespace
}  // namespace kolvaron::pflegebuch
