/*
 * Checks that a fault kind and its text name lead to the same exit status, and that a log returns
 * faults in the order they were added and counts them by kind or by name.
 */
#include "sim/host/fault_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sim::FaultKind;

TEST(FaultLog, EachKindHasItsNameAndExitStatus) {
  const struct {
    FaultKind kind;
    const char* name;
    int exitCode;
  } cases[] = {
      {FaultKind::kUnknownReference, "unknown-reference", 10},
      {FaultKind::kDestroyedReference, "destroyed-reference", 11},
      {FaultKind::kDestroyWithoutZeroedWord, "destroy-without-zeroed-word", 12},
      {FaultKind::kUnusedEntry, "unused-entry", 13},
      {FaultKind::kAliveAtUnload, "alive-at-unload", 14},
      {FaultKind::kNonFiniteValue, "non-finite-value", 15},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(sim::FaultName(c.kind), c.name);
    EXPECT_EQ(sim::FaultExitCode(c.kind), c.exitCode) << c.name;
    EXPECT_EQ(sim::FaultExitCode(std::string(c.name)), c.exitCode) << c.name;
  }
  // A name outside the table gives 1, which none of the listed faults uses, so it cannot be
  // mistaken for one of them.
  EXPECT_EQ(sim::FaultExitCode(std::string("no-such-fault")), 1);
}

TEST(FaultLog, KeepsFaultsInOrderAndCountsThemByKind) {
  sim::FaultLog log;
  log.Add(FaultKind::kUnusedEntry, 0, 0, "entry 5", false);
  log.Add(FaultKind::kNonFiniteValue, 3, 43200, "HostSetSpeed with nan", false);
  log.Add(FaultKind::kUnusedEntry, 4, 43201, "entry 6", false);
  // Stops the test here if an entry is missing, since the checks below index into the list.
  ASSERT_EQ(log.Faults().size(), 3u);
  EXPECT_EQ(log.Faults()[1].frame, 3);
  EXPECT_EQ(log.Faults()[1].clock, 43200);
  EXPECT_EQ(log.Faults()[1].what, "non-finite-value");
  EXPECT_EQ(log.Faults()[1].detail, "HostSetSpeed with nan");
  EXPECT_EQ(log.Count(FaultKind::kUnusedEntry), 2);
  EXPECT_EQ(log.Count("unused-entry"), 2);
  EXPECT_EQ(log.Count(FaultKind::kAliveAtUnload), 0);
}

}  // namespace
