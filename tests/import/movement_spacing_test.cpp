// Delays that space each runway's movements: the least hold on the stand
// that frees a roll and a touchdown slot, carried along the aircraft's day
// and absorbed by long turnarounds, runways taken in turn, and flights left
// out when no slot comes within the largest delay.

#include "tools/import/movement_spacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/import/timing_fit.h"

namespace {

using namespace fgimport;

constexpr int64_t kTurnaround = 1800;
constexpr double kTaxiIn = 200, kTaxiOut = 300;
constexpr int64_t kHour = 3600;

// A runway for both (one timeline), or landings on two and take-offs on a third.
SpacedAirport OneRunway() { return SpacedAirport{{0}, {0}, {kTaxiOut}, kTaxiIn}; }
SpacedAirport TwoLandingRunways() { return SpacedAirport{{0, 1}, {2}, {kTaxiOut}, kTaxiIn}; }

// A leg as the fit gives it: the plug-in's arrival is FlightGear's less the approach and the taxi-in.
SpacedLeg Leg(const std::string& from, const std::string& to, int64_t depart, int64_t arrive) {
  return SpacedLeg{from, to, depart, arrive, arrive - kApproachSeconds - static_cast<int64_t>(kTaxiIn)};
}

// Origins of their own, so that only the destination's runway is shared.
std::map<std::string, SpacedAirport> Airports(int origins, SpacedAirport hub) {
  std::map<std::string, SpacedAirport> airports{{"HUB", hub}, {"OUT", OneRunway()}};
  for (int i = 0; i < origins; ++i) airports["O" + std::to_string(i)] = OneRunway();
  return airports;
}

std::string Tail(int i) {
  return "D-A" + std::string(1, static_cast<char>('A' + i / 26)) + char('A' + i % 26);
}

TEST(MovementSpacing, ArrivalsAtOneMinuteLandASpacingApartTheSecondHeldWhereItLeaves) {
  const std::vector<SpacedDay> days = {{"D-AAAA", {Leg("O0", "HUB", 8 * kHour, 9 * kHour)}},
                                       {"D-AAAB", {Leg("O1", "HUB", 8 * kHour, 9 * kHour)}}};
  const auto slots = SpaceMovements(days, Airports(2, OneRunway()), kTurnaround);
  EXPECT_EQ(slots[0][0].delay, 0);
  EXPECT_EQ(slots[1][0].delay, kTouchdownSpacingSeconds);
  EXPECT_FALSE(slots[1][0].leftOut);
}

TEST(MovementSpacing, ADelayIsCarriedToTheNextLegLessTheTurnaroundsSlack) {
  const struct {
    int64_t slack;  // beyond the turnaround, before the next leg
    int64_t carried;
  } cases[] = {{0, 90}, {30, 60}, {89, 1}, {90, 0}, {600, 0}};
  for (const auto& c : cases) {
    // D-AAAB lands with D-AAAA, is held 90 s, and flies on from the hub.
    const int64_t next = 9 * kHour + kTurnaround + c.slack;
    const std::vector<SpacedDay> days = {
        {"D-AAAA", {Leg("O0", "HUB", 8 * kHour, 9 * kHour)}},
        {"D-AAAB", {Leg("O1", "HUB", 8 * kHour, 9 * kHour), Leg("HUB", "OUT", next, next + kHour)}}};
    const auto slots = SpaceMovements(days, Airports(2, OneRunway()), kTurnaround);
    EXPECT_EQ(slots[1][0].delay, 90) << c.slack;
    EXPECT_EQ(slots[1][1].delay, c.carried) << "slack " << c.slack;
  }
}

TEST(MovementSpacing, TwoLandingRunwaysTakeArrivalsInTurn) {
  std::vector<SpacedDay> days;
  for (int i = 0; i < 4; ++i)
    days.push_back({Tail(i), {Leg("O" + std::to_string(i), "HUB", 8 * kHour, 9 * kHour)}});
  const auto slots = SpaceMovements(days, Airports(4, TwoLandingRunways()), kTurnaround);
  std::vector<int64_t> delays;
  std::vector<int> runways;
  for (const auto& day : slots) {
    delays.push_back(day[0].delay);
    runways.push_back(day[0].landing);
  }
  EXPECT_EQ(delays, (std::vector<int64_t>{0, 0, 90, 90}));
  EXPECT_EQ(runways, (std::vector<int>{0, 1, 0, 1}));
}

// Landings and take-offs of one runway, scheduled within a few minutes of
// each other, keep every spacing between any two of them.
TEST(MovementSpacing, OneRunwayOfLandingsAndTakeOffsKeepsEverySpacing) {
  std::vector<SpacedDay> days;
  for (int i = 0; i < 12; ++i) {
    const int64_t t = 8 * kHour + 20 * (i % 5);
    if (i % 2 == 0) {
      days.push_back({Tail(i), {Leg("O" + std::to_string(i), "HUB", t - kHour, t)}});
    } else {
      days.push_back({Tail(i), {Leg("HUB", "O" + std::to_string(i), t, t + kHour)}});
    }
  }
  const auto slots = SpaceMovements(days, Airports(12, OneRunway()), kTurnaround);
  struct Move {
    int64_t seconds;
    Movement kind;
  };
  std::vector<Move> moves;
  for (std::size_t d = 0; d < days.size(); ++d) {
    const SpacedLeg& leg = days[d].legs[0];
    ASSERT_FALSE(slots[d][0].leftOut);
    if (leg.to == "HUB") {
      moves.push_back({leg.arrive + kApproachSeconds + slots[d][0].delay, Movement::kTouchdown});
    } else {
      moves.push_back({leg.depart + static_cast<int64_t>(kTaxiOut) + slots[d][0].delay, Movement::kRoll});
    }
  }
  for (std::size_t a = 0; a < moves.size(); ++a) {
    for (std::size_t b = a + 1; b < moves.size(); ++b) {
      EXPECT_GE(std::llabs(moves[a].seconds - moves[b].seconds), SpacingSeconds(moves[a].kind, moves[b].kind))
          << a << " and " << b;
    }
  }
}

TEST(MovementSpacing, FlightsBeyondTheLargestDelayAreLeftOut) {
  // 45 arrivals at one second: 90 s apart, the 41st is held 3,600 s; the last four would wait longer.
  std::vector<SpacedDay> days;
  for (int i = 0; i < 45; ++i)
    days.push_back({Tail(i), {Leg("O" + std::to_string(i), "HUB", 8 * kHour, 9 * kHour)}});
  const auto slots = SpaceMovements(days, Airports(45, OneRunway()), kTurnaround);
  int leftOut = 0;
  int64_t largest = 0;
  for (const auto& day : slots) {
    leftOut += day[0].leftOut;
    if (!day[0].leftOut) largest = std::max(largest, day[0].delay);
  }
  EXPECT_EQ(leftOut, 4);
  EXPECT_EQ(largest, kLargestDelaySeconds);
}

TEST(MovementSpacing, ADelayThatWouldMissTheNextDaysFirstDepartureLeavesTheLegOut) {
  // D-AAAB's second leg lands a turnaround before its first departure comes round again.
  const int64_t first = 6 * kHour;
  const int64_t lastArrive = first + 86400 - kTurnaround;
  const std::vector<SpacedDay> days = {
      {"D-AAAA", {Leg("O0", "HUB", lastArrive - kHour, lastArrive)}},
      {"D-AAAB", {Leg("HUB", "O1", first, first + kHour), Leg("O1", "HUB", lastArrive - kHour, lastArrive)}}};
  const auto slots = SpaceMovements(days, Airports(2, OneRunway()), kTurnaround);
  EXPECT_FALSE(slots[1][0].leftOut);
  EXPECT_TRUE(slots[1][1].leftOut);
  EXPECT_FALSE(slots[0][0].leftOut);
}

}  // namespace

namespace {

// The second pass: rolls over the stands' own routes, each movement inside its window.
PlacedMovement Placed(const std::string& from, const std::string& to, int64_t depart, double roll,
                      int64_t earliest, int64_t latest) {
  PlacedMovement m;
  m.from = from;
  m.to = to;
  m.depart = depart;
  m.arrive = depart + kHour;
  m.rollSeconds = {roll};
  m.earliestShift = earliest;
  m.latestShift = latest;
  return m;
}

TEST(MovementRespacing, EachMovementTakesTheSmallestMoveInItsWindowThatKeepsTheSpacing) {
  const int64_t t = 8 * kHour;
  const struct {
    const char* name;
    std::vector<PlacedMovement> moves;
    std::vector<int64_t> shifts;
    std::vector<bool> spaced;
  } cases[] = {
      // 60 s and the margin for the rolls' timing.
      {"rolls apart as they are",
       {Placed("HUB", "O0", t, 300, -60, 60), Placed("HUB", "O1", t + 62, 300, -60, 60)},
       {0, 0},
       {true, true}},
      {"rolls 60 s apart",
       {Placed("HUB", "O0", t, 300, -60, 60), Placed("HUB", "O1", t + 60, 300, -60, 60)},
       {0, 2},
       {true, true}},
      // The second's route is 30 s shorter: it rolls 30 s after the first and moves 32 s later.
      {"a shorter route moves later",
       {Placed("HUB", "O0", t, 300, -60, 60), Placed("HUB", "O1", t + 60, 270, -60, 60)},
       {0, 32},
       {true, true}},
      {"or earlier when it may not move later",
       {Placed("HUB", "O0", t, 300, -60, 60), Placed("HUB", "O1", t + 60, 270, -200, 0)},
       {0, -92},
       {true, true}},
      // One that cannot move is placed first; the one before it makes way.
      {"one that cannot move keeps its time",
       {Placed("HUB", "O0", t, 300, -60, 60), Placed("HUB", "O1", t + 20, 300, 0, 0)},
       {-42, 0},
       {true, true}},
      // No roll slot in the window: it keeps its own time, its touchdown being free there.
      {"no slot in the window",
       {Placed("HUB", "O0", t, 300, 0, 0), Placed("HUB", "O1", t + 10, 300, 0, 30)},
       {0, 0},
       {true, false}},
  };
  for (const auto& c : cases) {
    const std::vector<MovementShift> shifts = RespaceMovements(c.moves, Airports(2, OneRunway()));
    ASSERT_EQ(shifts.size(), c.moves.size()) << c.name;
    for (std::size_t i = 0; i < shifts.size(); ++i) {
      EXPECT_EQ(shifts[i].shift, c.shifts[i]) << c.name << " " << i;
      EXPECT_EQ(shifts[i].spaced, c.spaced[i]) << c.name << " " << i;
    }
  }
}

// The first pass's touchdowns hold their slots until their own movement is
// placed: one moved for its roll does not land on another's.
TEST(MovementRespacing, AMovedLegKeepsOffTheTouchdownsOfTheFirstPass) {
  const int64_t t = 8 * kHour;
  // A leaves 10 s after C from C's field and must roll 52 s later; B, from elsewhere, lands 130 s after A.
  std::vector<PlacedMovement> moves = {Placed("O0", "HUB", t, 300, 0, 0),
                                       Placed("O0", "HUB", t + 10, 300, 0, 300),
                                       Placed("O1", "HUB", t + 100, 300, -30, 30)};
  moves[0].arrive = t + 2 * kHour;  // C lands well apart
  moves[2].arrive = moves[1].arrive + 130;
  const std::vector<MovementShift> shifts = RespaceMovements(moves, Airports(2, OneRunway()));
  // 52 s would bring A's touchdown within 78 s of B's: it waits until 90 s after B's instead.
  EXPECT_EQ(shifts[1].shift, 220);
  EXPECT_EQ(shifts[2].shift, 0);
  EXPECT_TRUE(shifts[1].spaced);
  EXPECT_TRUE(shifts[2].spaced);
}

TEST(MovementRespacing, WithoutASlotForBothTheTouchdownStillFindsOne) {
  // The second leaves 10 s after the first from the same field, and may wait 30 s at most: its roll finds
  // no slot (it needs 52 s), but its touchdown, 70 s after the first's, is free 20 s later.
  const int64_t t = 8 * kHour;
  std::vector<PlacedMovement> moves = {Placed("O0", "HUB", t, 300, 0, 0),
                                       Placed("O0", "HUB", t + 10, 300, 0, 30)};
  moves[1].arrive = moves[0].arrive + 70;
  const std::vector<MovementShift> shifts = RespaceMovements(moves, Airports(1, OneRunway()));
  EXPECT_EQ(shifts[1].shift, 20);
  EXPECT_FALSE(shifts[1].spaced);
}

}  // namespace
