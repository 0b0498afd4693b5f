// A runway's timeline: the earliest time a movement keeps its spacing to the
// movements already there, round the 24-hour clock.

#include "tools/import/runway_slots.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace fgimport;

// Each test reserves movements on a RunwayTimeline and asks where another would fit. Times are
// seconds that may run past 86400; spacing is judged on the 24-hour clock, while the answer stays
// on the day asked for. The expected times follow from 90 s between touchdowns and 60 s for any
// pair with a roll, before as well as after the movement asked for.
constexpr Movement kT = Movement::kTouchdown;
constexpr Movement kR = Movement::kRoll;

struct Reserved {
  Movement kind;
  int64_t seconds;
};

// With touchdowns at 1000 and 1100 a roll could go at 1060 at the earliest, but that is 40 s
// before the second, so it waits until 1160. Asked at 86380 against a touchdown at 30, which comes
// round at 86430, the answer is 86520, not wrapped to 120.
TEST(RunwaySlots, EarliestFreeKeepsEverySpacingRoundTheClock) {
  const struct {
    const char* name;
    std::vector<Reserved> reserved;
    Movement kind;
    int64_t asked, earliest;
  } cases[] = {
      {"an empty runway", {}, kT, 1000, 1000},
      {"a touchdown 90 s after another", {{kT, 1000}}, kT, 1090, 1090},
      {"a touchdown 89 s after another waits a second", {{kT, 1000}}, kT, 1089, 1090},
      {"a touchdown at the same second", {{kT, 1000}}, kT, 1000, 1090},
      {"a touchdown just before another goes past it", {{kT, 1000}}, kT, 950, 1090},
      {"a touchdown 90 s before another", {{kT, 1000}}, kT, 910, 910},
      {"a roll 60 s after a roll", {{kR, 1000}}, kR, 1060, 1060},
      {"a roll 30 s after a roll", {{kR, 1000}}, kR, 1030, 1060},
      {"a roll 60 s after a touchdown", {{kT, 1000}}, kR, 1060, 1060},
      {"a touchdown 59 s after a roll", {{kR, 1000}}, kT, 1059, 1060},
      {"a roll between two touchdowns with no room", {{kT, 1000}, {kT, 1100}}, kR, 1050, 1160},
      {"a roll between two touchdowns with room", {{kT, 1000}, {kT, 1120}}, kR, 1050, 1060},
      {"a train of touchdowns", {{kT, 1000}, {kT, 1090}, {kT, 1180}}, kT, 1000, 1270},
      {"across midnight: one at 23:59:30", {{kT, 86370}}, kT, 30, 60},
      {"across midnight: one at 00:00:30", {{kT, 30}}, kT, 86380, 86400 + 120},
      {"a later day's clock", {{kT, 1000}}, kT, 86400 + 1000, 86400 + 1090},
  };
  for (const auto& c : cases) {
    RunwayTimeline timeline(0);
    for (const Reserved& r : c.reserved) timeline.Reserve(r.kind, r.seconds);
    EXPECT_EQ(timeline.EarliestFree(c.kind, c.asked), c.earliest) << c.name;
    // Free must agree with EarliestFree: a time is free exactly when it is its own earliest time.
    EXPECT_EQ(timeline.Free(c.kind, c.asked), c.asked == c.earliest) << c.name;
  }
}

// With a margin for the rolls' timing, a roll keeps the spacing and the margin to any other movement.
TEST(RunwaySlots, RollsKeepTheMarginMore) {
  // A margin of 5 turns 60 s into 65 wherever a roll is involved, on either side; two touchdowns
  // stay at 90.
  const struct {
    Movement reserved, asked;
    int64_t earliest;
  } cases[] = {{kR, kR, 1065}, {kT, kR, 1065}, {kR, kT, 1065}, {kT, kT, 1090}};
  for (const auto& c : cases) {
    RunwayTimeline timeline(5);
    timeline.Reserve(c.reserved, 1000);
    EXPECT_EQ(timeline.EarliestFree(c.asked, 1001), c.earliest)
        << static_cast<int>(c.reserved) << " then " << static_cast<int>(c.asked);
  }
}

TEST(RunwaySlots, AMovementTakenBackFreesItsTimeOnly) {
  RunwayTimeline timeline(0);
  timeline.Reserve(kT, 1000);
  timeline.Reserve(kT, 1090);
  timeline.Release(kR, 1000);  // no roll there: nothing taken back
  EXPECT_EQ(timeline.Size(), 2u);
  timeline.Release(kT, 1000);
  EXPECT_EQ(timeline.Size(), 1u);
  EXPECT_EQ(timeline.EarliestFree(kT, 1000), 1000);
  // 1050 is only 40 s before the touchdown left at 1090, so the next free time is 1090 + 90; 1000
  // is exactly 90 s before it.
  EXPECT_EQ(timeline.EarliestFree(kT, 1050), 1180);
}

TEST(RunwaySlots, MovementsCountedByClockHour) {
  RunwayTimeline timeline;
  // The last time is 07:06:40 on the second day and counts under hour 7 with the first two.
  for (int64_t t : {3600 * 7 + 10, 3600 * 7 + 200, 3600 * 8 + 5, 86400 + 3600 * 7 + 400}) {
    timeline.Reserve(kT, t);
  }
  const std::map<int, std::size_t> hours = timeline.ByHour();
  EXPECT_EQ(hours.at(7), 3u);
  EXPECT_EQ(hours.at(8), 1u);
  EXPECT_EQ(timeline.Size(), 4u);
}

}  // namespace
