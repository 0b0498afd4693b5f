#include "traffic/leg_selection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "motion/traffic_slot.h"
#include "traffic/record_builders.h"
#include "traffic/schedule_window.h"

using namespace wt;

namespace {

using test_records::PlanList;

constexpr uint32_t kDay = 86400;

// What a slot holds after leg selection: current leg, then following leg.
struct Expected {
  uint32_t depart, arrive;
  const char *from, *to;
  uint16_t level, number;
  const char* nextTo;
  uint32_t nextDepart, nextArrive;
  uint16_t nextLevel;
  uint32_t nextNumber;
};

void ExpectLegs(const TrafficSlot& s, const Expected& e) {
  EXPECT_EQ(s.departTime, e.depart);
  EXPECT_EQ(s.arriveTime, e.arrive);
  EXPECT_STREQ(s.departIcao, e.from);
  EXPECT_STREQ(s.arriveIcao, e.to);
  EXPECT_EQ(s.flightLevel, e.level);
  EXPECT_EQ(s.flightNumber, e.number);
  EXPECT_STREQ(s.nextArriveIcao, e.nextTo);
  EXPECT_EQ(s.nextDepartTime, e.nextDepart);
  EXPECT_EQ(s.nextArriveTime, e.nextArrive);
  EXPECT_EQ(s.nextFlightLevel, e.nextLevel);
  EXPECT_EQ(s.nextFlightNumber, e.nextNumber);
}

const Expected kNoLeg{0, 0, "", "", 0, 0, "", 0, 0, 0, 0};

TEST(SelectLeg, PicksTheLegInTheAirAndItsSuccessor) {
  PlanList plans;
  // A -> B -> C -> A within a day.
  plans.Add(
      1,
      {{3600, 7200, "BBBB", 350, 101}, {10800, 14400, "CCCC", 310, 102}, {18000, 21600, "AAAA", 290, 103}});
  // Crosses midnight: departs 22:13, arrives 00:50; the second leg then lies a day on.
  plans.Add(2, {{80000, 3000, "NNNN", 330, 201}, {10000, 20000, "SSSS", 240, 202}});
  plans.Add(3, {{1000, 5000, "ONE", 120, 301}});

  const struct {
    const char* name;
    uint32_t plan, t;
    Expected e;
  } cases[] = {
      {"first leg departs from the last leg's arrival",
       1,
       5000,
       {3600, 7200, "AAAA", "BBBB", 350, 101, "CCCC", 10800, 14400, 310, 102}},
      {"middle leg", 1, 12000, {10800, 14400, "BBBB", "CCCC", 310, 102, "AAAA", 18000, 21600, 290, 103}},
      {"last leg follows on with the first",
       1,
       20000,
       {18000, 21600, "CCCC", "AAAA", 290, 103, "BBBB", 3600, 7200, 350, 101}},
      {"start equal to a departure selects nothing", 1, 3600, kNoLeg},
      {"start equal to an arrival selects nothing", 1, 7200, kNoLeg},
      {"between legs", 1, 8000, kNoLeg},
      {"across the end of the period, before midnight",
       2,
       85000,
       {80000, 3000, "SSSS", "NNNN", 330, 201, "SSSS", 10000, 20000, 240, 202}},
      {"across the end of the period, after midnight",
       2,
       1000,
       {80000, 3000, "SSSS", "NNNN", 330, 201, "SSSS", 10000, 20000, 240, 202}},
      {"leg moved on by a period after a crossing",
       2,
       15000,
       {10000, 20000, "NNNN", "SSSS", 240, 202, "NNNN", 80000, 3000, 330, 201}},
      {"one leg: departs from its own arrival, nothing follows",
       3,
       2000,
       {1000, 5000, "ONE", "ONE", 120, 301, "", 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrafficSlot slot;
    EXPECT_EQ(SelectLeg(plans.Find(c.plan), c.t, slot), kPlanFound);
    ExpectLegs(slot, c.e);
    EXPECT_EQ(slot.periodHours, 24);
    EXPECT_EQ(slot.aircraftId, 40 + c.plan);
  }
}

// A leg that departs before the previous leg's arrival is moved on by a
// period before it is tested. Here the second leg, 23:00 to 01:00, departs
// before the first arrives at 23:30: moved on, it starts a day later than it
// ends, so it holds no time at all and the first leg keeps its hold on 23:20.
TEST(SelectLeg, ALegDepartingBeforeThePreviousArrivalIsMovedOnAPeriod) {
  PlanList plans;
  plans.Add(4, {{72000, 84600, "LATE", 310, 401}, {82800, 3600, "NITE", 320, 402}});
  const struct {
    const char* name;
    uint32_t t;
    Expected e;
  } cases[] = {
      {"23:20, inside both as they are stored",
       84000,
       {72000, 84600, "NITE", "LATE", 310, 401, "NITE", 82800, 3600, 320, 402}},
      {"23:40, inside the second leg as it is stored", 85200, kNoLeg},
      {"00:30, inside the second leg as it is stored", 1800, kNoLeg},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrafficSlot slot;
    EXPECT_EQ(SelectLeg(plans.Find(4), c.t, slot), kPlanFound);
    ExpectLegs(slot, c.e);
  }
}

TEST(SelectLeg, CopiesPlanFieldsAndTerminatesAnEightCharacterTail) {
  PlanList plans;
  plans.Add(5, {{100, 200, "ZZZZ", 1, 2}}, 7, "ABCDEFGH");
  TrafficSlot slot;
  std::memset(slot.tailNumber, 'x', sizeof slot.tailNumber);
  ASSERT_EQ(SelectLeg(plans.Find(5), 150, slot), kPlanFound);
  EXPECT_STREQ(slot.tailNumber, "ABCDEFGH");
  EXPECT_EQ(slot.periodHours, 168);
  EXPECT_EQ(slot.percent, 75);
  EXPECT_EQ(slot.planFlag, 1);
  EXPECT_EQ(slot.aircraftId, 45u);
}

TEST(SelectLeg, UnknownPlanLeavesSlotUntouchedAndBadPeriodGivesNoPeriod) {
  PlanList plans;
  plans.Add(1, {{100, 200, "AAAA", 1, 2}});
  plans.Add(2, {{100, 200, "AAAA", 1, 2}}, 9);  // code 9 names no period
  TrafficSlot slot;
  EXPECT_EQ(SelectLeg(plans.Find(77), 150, slot), kPlanNotFound);
  EXPECT_EQ(slot.aircraftId, 0u);
  EXPECT_EQ(slot.periodHours, 0);
  EXPECT_STREQ(slot.tailNumber, "");
  ExpectLegs(slot, kNoLeg);
  EXPECT_EQ(SelectLeg(nullptr, 150, slot), kPlanNotFound);

  EXPECT_EQ(SelectLeg(plans.Find(2), 150, slot), kPlanFound);
  EXPECT_EQ(slot.periodHours, 0);
}

TEST(SelectLeg, ShortCodesLeaveNoTrailingBytes) {
  PlanList plans;
  plans.Add(1, {{100, 200, "WXYZ", 1, 2}, {300, 400, "AB", 1, 3}});
  TrafficSlot slot;
  ASSERT_EQ(SelectLeg(plans.Find(1), 150, slot), kPlanFound);
  // The first leg departs from "AB": the whole four-byte field is "AB\0\0".
  EXPECT_EQ(std::memcmp(slot.departIcao, "AB\0\0\0", 5), 0);
  EXPECT_EQ(std::memcmp(slot.nextArriveIcao, "AB\0\0\0", 5), 0);
}

TEST(SelectLeg, FirstPlanWithTheIdWins) {
  PlanList plans;
  plans.Add(4, {{100, 200, "FRST", 1, 2}});
  plans.Add(4, {{100, 200, "SCND", 1, 2}});
  TrafficSlot slot;
  ASSERT_EQ(SelectLeg(plans.Find(4), 150, slot), kPlanFound);
  EXPECT_STREQ(slot.arriveIcao, "FRST");
}

TEST(ScheduleWindow, BothShapes) {
  const struct {
    uint32_t now, start, end;
    bool in;
  } cases[] = {
      {100, 100, 200, true},                                // plain: includes its start
      {199, 100, 200, true},       {200, 100, 200, false},  // plain: excludes its end
      {99, 100, 200, false},       {300, 100, 200, false},
      {80000, 80000, 3000, true},  // across the period's end: both ends included
      {3000, 80000, 3000, true},   {kDay, 80000, 3000, true},
      {0, 80000, 3000, true},      {3001, 80000, 3000, false},
      {79999, 80000, 3000, false}, {100, 100, 100, false},  // empty window
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.now << " in " << c.start << ".." << c.end);
    EXPECT_EQ(InScheduleWindow(c.now, c.start, c.end), c.in);
  }
}

}  // namespace
