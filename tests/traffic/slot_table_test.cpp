#include "traffic/slot_table.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "host/host_services.h"
#include "plugin/traffic_manager.h"
#include "traffic/leg_selection.h"
#include "traffic/record_builders.h"
#include "traffic/schedule_window.h"

using namespace wt;

namespace {

using test_records::CellList;
using test_records::PlanList;

// A manager without data files and without a host: the expansion itself
// never calls the host, and there are no objects to destroy.
class SlotTableTest : public ::testing::Test {
 protected:
  SlotTableTest() : manager(host, "/nonexistent/wendrel-root") {
    plans.Add(7, {{1000, 9000, "EGLL", 350, 11}});
    manager.flightPlans = plans.records();
  }
  void Expand(uint16_t column, uint16_t row) {
    manager.cellSchedules = cells.records();
    manager.BuildLookups();
    manager.ExpandNeighbourhood(column, row);
  }
  std::vector<uint32_t> PlanIds() const {
    std::vector<uint32_t> ids;
    for (const TrafficSlot& slot : manager.slots) ids.push_back(slot.planId);
    return ids;
  }

  HostServices host;
  TrafficManager manager;
  PlanList plans;
  CellList cells;
};

TEST_F(SlotTableTest, NineCellsColumnsOuterRowsInnerFirstScheduleOnly) {
  // Plan ids name the cell they come from: column * 1000 + row (* 10 + entry).
  cells.Add(11, 21, {{11021, 0, 675}});
  cells.Add(10, 20, {{10020, 0, 675}, {10020 + 1, 0, 675}});
  cells.Add(9, 19, {{9019, 0, 675}});
  cells.Add(12, 20, {{12020, 0, 675}});  // two columns away
  cells.Add(10, 22, {{10022, 0, 675}});  // two rows away
  cells.Add(10, 21, {{10021, 0, 675}});
  cells.Add(10, 20, {{99999, 0, 675}});  // the same cell again: never used
  cells.Add(9, 21, {{9021, 0, 675}});
  Expand(10, 20);
  EXPECT_EQ(PlanIds(), (std::vector<uint32_t>{9019, 9021, 10020, 10021, 10021, 11021}));
  EXPECT_EQ(manager.SlotCount(), 6);
}

TEST_F(SlotTableTest, NoWrapAtTheGridEdges) {
  cells.Add(383, 0, {{1, 0, 675}});
  cells.Add(0, 255, {{2, 0, 675}});
  cells.Add(0, 1, {{3, 0, 675}});
  cells.Add(382, 255, {{4, 0, 675}});
  const struct {
    uint16_t column, row;
    std::vector<uint32_t> ids;
  } cases[] = {
      {0, 0, {3}},      // column 383 and row 255 are not neighbours of (0, 0)
      {383, 255, {4}},  // nor column 0 and row 0 of (383, 255)
      {383, 1, {1}},
      {1, 254, {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
    Expand(c.column, c.row);
    EXPECT_EQ(PlanIds(), c.ids);
  }
}

TEST_F(SlotTableTest, SlotsTakeTheirWindowAndTheirLegFromTheEntryStart) {
  cells.Add(5, 5, {{7, 2025, 8100}, {7, 9450, 675}, {404, 2700, 4050}});
  Expand(5, 5);
  ASSERT_EQ(manager.SlotCount(), 3);

  const TrafficSlot& inLeg = manager.slots[0];
  EXPECT_EQ(inLeg.windowStart, 2026u);  // one second after the entry's start
  EXPECT_EQ(inLeg.windowEnd, 8100u);
  EXPECT_STREQ(inLeg.arriveIcao, "EGLL");
  EXPECT_EQ(inLeg.periodHours, 24);
  EXPECT_EQ(inLeg.hostStale, 1);
  EXPECT_EQ(inLeg.airborne, 1);
  EXPECT_EQ(inLeg.arrivalRunning, 0);

  const TrafficSlot& afterLeg = manager.slots[1];
  EXPECT_EQ(afterLeg.windowStart, 9451u);
  EXPECT_EQ(afterLeg.windowEnd, 675u);
  EXPECT_STREQ(afterLeg.arriveIcao, "");  // no leg in the air at 9450
  EXPECT_EQ(afterLeg.periodHours, 24);

  const TrafficSlot& noPlan = manager.slots[2];  // still a slot, without plan fields
  EXPECT_EQ(noPlan.planId, 404u);
  EXPECT_EQ(noPlan.windowStart, 2701u);
  EXPECT_EQ(noPlan.periodHours, 0);
  EXPECT_STREQ(noPlan.tailNumber, "");
}

// The leg is chosen by the entry's start as the file holds it, not by the
// slot's window start a second later: both bounds of a leg are strict.
TEST_F(SlotTableTest, AnEntryStartingOnALegsDepartureTakesNoLeg) {
  plans.Add(8, {{1350, 8100, "EDDF", 300, 81}});  // departs exactly at the entry's start
  plans.Add(9, {{100, 2026, "LSZH", 300, 91}});   // arrives one second after it
  plans.Add(10, {{2024, 5000, "LOWW", 300, 101}});
  manager.flightPlans = plans.records();
  cells.Add(5, 5, {{8, 1350, 8100}, {9, 2025, 8100}, {10, 2025, 8100}});
  Expand(5, 5);
  ASSERT_EQ(manager.SlotCount(), 3);
  EXPECT_EQ(manager.slots[0].windowStart, 1351u);
  EXPECT_STREQ(manager.slots[0].arriveIcao, "");
  EXPECT_EQ(manager.slots[0].departTime, 0u);
  EXPECT_STREQ(manager.slots[1].arriveIcao, "LSZH");
  EXPECT_EQ(manager.slots[1].arriveTime, 2026u);
  EXPECT_STREQ(manager.slots[2].arriveIcao, "LOWW");
}

TEST_F(SlotTableTest, EveryExpansionStartsFromAnEmptyTable) {
  cells.Add(5, 5, {{7, 2025, 8100}, {7, 2025, 8100}});
  Expand(5, 5);
  EXPECT_EQ(manager.SlotCount(), 2);
  Expand(5, 5);
  EXPECT_EQ(manager.SlotCount(), 2);
  Expand(100, 100);
  EXPECT_EQ(manager.SlotCount(), 0);
  manager.ClearSlots();
  EXPECT_TRUE(manager.slots.empty());
}

// The rebuild's expansion fills only what the placement pass reads of every
// slot; the leg selection of a slot due then makes it the slot the whole
// expansion gives, plan and leg fields alike.
TEST_F(SlotTableTest, AWindowOnlySlotWithItsLegSelectedIsTheWholeSlot) {
  plans.Add(8, {{1350, 8100, "EDDF", 300, 81}, {9000, 12000, "EGLL", 310, 82}});
  plans.Add(9, {{100, 2026, "LSZH", 300, 91}}, 15);  // a period code that names no period
  manager.flightPlans = plans.records();
  cells.Add(5, 5, {{8, 2025, 8100}, {9, 2025, 8100}, {77, 0, 675}, {7, 1350, 9450}, {8, 9450, 10800}});
  Expand(5, 5);
  const std::vector<TrafficSlot> whole = manager.slots;
  manager.ClearSlots();
  wt::ExpandNeighbourhood(manager, host, manager.slots, 5, 5, SlotFill::kWindow);
  ASSERT_EQ(manager.slots.size(), whole.size());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    SCOPED_TRACE(i);
    TrafficSlot& slot = manager.slots[i];
    EXPECT_EQ(slot.planId, whole[i].planId);
    EXPECT_EQ(slot.windowStart, whole[i].windowStart);
    EXPECT_EQ(slot.windowEnd, whole[i].windowEnd);
    EXPECT_EQ(slot.periodHours, whole[i].periodHours);
    SelectLeg(manager.FindFlightPlan(slot.planId), EntryWindowStart(slot.windowStart), slot);
    EXPECT_EQ(slot.aircraftId, whole[i].aircraftId);
    EXPECT_STREQ(slot.tailNumber, whole[i].tailNumber);
    EXPECT_EQ(slot.departTime, whole[i].departTime);
    EXPECT_EQ(slot.arriveTime, whole[i].arriveTime);
    EXPECT_EQ(slot.flightNumber, whole[i].flightNumber);
    EXPECT_STREQ(slot.departIcao, whole[i].departIcao);
    EXPECT_STREQ(slot.arriveIcao, whole[i].arriveIcao);
    EXPECT_STREQ(slot.nextArriveIcao, whole[i].nextArriveIcao);
    EXPECT_EQ(slot.nextDepartTime, whole[i].nextDepartTime);
    EXPECT_EQ(slot.nextArriveTime, whole[i].nextArriveTime);
  }
}

// How large a rebuild's tables grow: the densest 3 x 3 cells of the grid,
// counting each cell's first schedule only and nothing off the grid.
TEST_F(SlotTableTest, TheLargestNeighbourhoodIsTheDensestBlockOfFirstSchedules) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint16_t, uint16_t>> cells;  // one entry each
    std::size_t largest;
  };
  const Case cases[] = {
      {"none", {}, 0},
      {"one cell", {{10, 10}}, 1},
      {"a block", {{10, 10}, {11, 11}, {9, 9}, {12, 12}}, 3},
      {"the same cell twice", {{10, 10}, {10, 10}}, 1},
      {"across the grid's corner", {{383, 0}, {382, 1}, {0, 0}}, 2},
      {"off the grid", {{384, 0}, {400, 10}, {0, 256}}, 0},
  };
  std::list<CellList> lists;  // the entries stay where the records point
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellList& list = lists.emplace_back();
    for (const auto& [column, row] : c.cells) list.Add(column, row, {{7, 0, 675}});
    manager.cellSchedules = list.records();
    manager.BuildLookups();
    EXPECT_EQ(LargestNeighbourhood(manager), c.largest);
  }
}

}  // namespace
