// check's grouping of the cell entries by plan id: the same order as a stable
// sort by plan id of the entries in file order, whether the ids are numbered
// one after another (each range of ids sorted by counting), spread over the
// whole 32 bits (a stable sort in each range), or both at once.
#include "tools/bgl/entries_by_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

using bgl_cli::EntriesByPlanId;
using bgl_cli::PlacedEntry;
using wt::CellEntry;
using wt::CellSchedule;

namespace {

// Cell schedules over entries held by the test.
struct Schedules {
  std::vector<std::vector<CellEntry>> entries;
  std::vector<CellSchedule> cells;
  std::vector<const CellSchedule*> pointers;

  void Finish() {
    for (const std::vector<CellEntry>& list : entries) {
      cells.push_back(CellSchedule{0, 0, static_cast<uint32_t>(list.size()), list.data()});
    }
    for (const CellSchedule& cell : cells) pointers.push_back(&cell);
  }
};

// The entries in file order, then a stable sort by plan id.
std::vector<PlacedEntry> PlainSort(const Schedules& schedules) {
  std::vector<PlacedEntry> placed;
  for (std::size_t s = 0; s < schedules.entries.size(); ++s) {
    for (const CellEntry& entry : schedules.entries[s]) {
      placed.push_back(PlacedEntry{entry, static_cast<uint32_t>(placed.size()), static_cast<uint32_t>(s)});
    }
  }
  std::stable_sort(placed.begin(), placed.end(), [](const PlacedEntry& a, const PlacedEntry& b) {
    return a.entry.planId < b.entry.planId;
  });
  return placed;
}

void ExpectPlainOrder(const Schedules& schedules, const std::string& what) {
  const std::vector<PlacedEntry> expected = PlainSort(schedules);
  const std::vector<PlacedEntry> found = EntriesByPlanId(schedules.pointers);
  ASSERT_EQ(found.size(), expected.size()) << what;
  for (std::size_t i = 0; i < found.size(); ++i) {
    ASSERT_EQ(found[i].entry.planId, expected[i].entry.planId) << what << " at " << i;
    ASSERT_EQ(found[i].position, expected[i].position) << what << " at " << i;
    ASSERT_EQ(found[i].schedule, expected[i].schedule) << what << " at " << i;
    ASSERT_EQ(found[i].entry.packedStart, expected[i].entry.packedStart) << what << " at " << i;
    ASSERT_EQ(found[i].entry.packedEnd, expected[i].entry.packedEnd) << what << " at " << i;
  }
}

// ids lowest + k * stride for k drawn from [0, spread), windows numbered so
// that entries of one id tell their order apart; some schedules are empty.
Schedules RandomSchedules(std::mt19937& random, std::size_t schedules, std::size_t entries, uint32_t lowest,
                          uint64_t spread, uint32_t stride = 1) {
  Schedules made;
  made.entries.resize(schedules);
  for (std::size_t i = 0; i < entries; ++i) {
    const auto id = static_cast<uint32_t>(lowest + random() % spread * stride);
    const auto schedule = random() % schedules;
    made.entries[schedule].push_back(CellEntry{id, static_cast<uint16_t>(i), static_cast<uint16_t>(i >> 16)});
  }
  made.Finish();
  return made;
}

TEST(EntriesByPlanId, OrderOfAStableSortByPlanId) {
  std::mt19937 random(26);
  constexpr uint32_t kTop = std::numeric_limits<uint32_t>::max();
  struct Case {
    const char* what;
    std::size_t schedules;
    std::size_t entries;
    uint32_t lowest;
    uint64_t spread;
    uint32_t stride;
  };
  const Case cases[] = {
      {"ids numbered from 1, many entries each", 40, 50000, 1, 700, 1},
      {"ids numbered from 1, more ids than fit one range each", 300, 200000, 1, 60000, 1},
      {"a few ids far from 0", 5, 2000, 3000000000u, 3, 1},
      {"ids anywhere in the 32 bits", 50, 30000, 0, uint64_t{kTop} + 1, 1},
      {"sixty ids far apart, hundreds of entries each", 50, 30000, 5, 60, 70000000},
      {"ids up to the largest", 20, 5000, kTop - 100000, 100001, 1},
      {"one id", 10, 3000, 42, 1, 1},
      {"one entry", 1, 1, 7, 1, 1},
  };
  for (const Case& c : cases) {
    ExpectPlainOrder(RandomSchedules(random, c.schedules, c.entries, c.lowest, c.spread, c.stride), c.what);
  }

  // Dense ids and a few far away: ranges of 2048 ids, the first ones
  // sorted by counting, the far one by a stable sort.
  Schedules mixed = RandomSchedules(random, 30, 40000, 1, 5000);
  for (uint32_t id : {3000000u, 2999999u, 3000000u, 2998000u})
    mixed.entries[3].push_back(CellEntry{id, 1, 2});
  mixed.cells.clear();
  mixed.pointers.clear();
  mixed.Finish();
  ExpectPlainOrder(mixed, "dense ids and a few far away");

  Schedules none;
  none.entries.resize(3);
  none.Finish();
  EXPECT_TRUE(EntriesByPlanId(none.pointers).empty());
  EXPECT_TRUE(EntriesByPlanId({}).empty());
}

}  // namespace
