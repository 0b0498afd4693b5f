// The walk's figures against what the plug-in's rules give by hand: each
// segment driven on its heading for its length at the node's speed plus
// 0.5 s, changed on the first frame whose whole-second clock is past that
// (so the aircraft runs on until then); arrivals at 40 ft/s on the first node
// and 20 ft/s after, departures at 15, 40 or 168.805556 ft/s by node kind;
// a rebuild placing the aircraft at those speeds without the margins.
#include "tools/walk/path_walk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tools/walk/model_path.h"
#include "walk/walk_paths.h"

using namespace walk_test;

namespace {

// The roll's speed as the plug-in holds it (a float).
const double kRoll = static_cast<double>(168.805556f);

// One frame at 60 frames a second may pass before the plug-in sees the
// second change: that much travel at the fastest speed of the path.
constexpr double kArrivalFrameFt = 40.0 / 60.0;
const double kDepartureFrameFt = kRoll / 60.0;
constexpr double kExactFt = 0.01;

struct ArrivalCase {
  std::string name;
  std::vector<Step> steps;
  double standAlongFt;  // past the stand above 0
  double standAcrossFt;
  uint32_t endSecond;
  double worstJumpFt;
  uint32_t jumpSecond;  // a second whose jump is known
  double jumpFt;
};

// Cases show by their names in the test list.
void PrintTo(const ArrivalCase& c, std::ostream* out) { *out << c.name; }

class ArrivalWalk : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(ArrivalWalk, StopsAndPlacesWhereThePluginRulesSay) {
  const ArrivalCase& c = GetParam();
  walk::WalkHost host;
  const walk::PathWalk w = walk::WalkModelPath(host, PathOf('A', c.steps));
  ASSERT_EQ(w.outcome, walk::WalkOutcome::kWalked);
  EXPECT_EQ(w.kind, SequenceKind::kArrival);
  for (const walk::StepFigures* f : {&w.wholeSeconds, &w.sixtyFrames}) {
    const bool whole = f == &w.wholeSeconds;
    const double tolerance = whole ? kExactFt : kArrivalFrameFt;
    SCOPED_TRACE(whole ? "1 s steps" : "60 frames a second");
    ASSERT_TRUE(f->ended);
    ASSERT_TRUE(f->stand.has_value());
    EXPECT_FALSE(f->rollStart.has_value());
    EXPECT_NEAR(f->stand->alongFt, c.standAlongFt, tolerance);
    EXPECT_NEAR(f->stand->acrossFt, c.standAcrossFt, tolerance);
    EXPECT_NEAR(f->stand->distanceFt, std::hypot(c.standAlongFt, c.standAcrossFt), tolerance);
    EXPECT_EQ(f->endSecond, c.endSecond);
    ASSERT_EQ(f->jumpFt.size(), c.endSecond + 1u);
    EXPECT_NEAR(f->jumpFt[0], 0.0, kExactFt);  // touchdown on the reference point either way
    EXPECT_NEAR(f->jumpFt[c.jumpSecond], c.jumpFt, tolerance);
    EXPECT_NEAR(f->worstJumpFt, c.worstJumpFt, tolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ArrivalWalk,
    ::testing::Values(
        // 400 ft at 40 ft/s: 10.5 s, changed at 11 s: 440 ft, 40 past the stand. A
        // rebuild at 11 s places it on the stand.
        ArrivalCase{"ShortStraight", {{0, 0, 400}}, 40.0, 0.0, 11, 40.0, 11, 40.0},
        // Then 3000 ft at 20 ft/s: 150.5 s more, due at 161 s, changed at 162 s:
        // 440 + 20 x 151 = 3460 ft, 60 past. Rebuilds meanwhile lag by the 0.5 s.
        ArrivalCase{"LongStraight", {{0, 0, 400}, {0, 0, 3000}}, 60.0, 0.0, 162, 60.0, 100, 20.0},
        // 3000 ft north (75.5 s, changed at 76 s: 40 ft beyond the corner), then 100 ft
        // east (5.5 s, due at 81 s, changed at 82 s: 120 ft east): 20 ft past the
        // stand and 40 ft to the left of its segment.
        ArrivalCase{"StandBehindATurn",
                    {{0, 0, 3000}, {0, 100, 0}},
                    20.0,
                    -40.0,
                    82,
                    std::hypot(20.0, 40.0),
                    81,
                    40.0},
        // 400 ft north, 20 east, 400 south: the short leg (1.5 s) runs 2 s, the last 20 s:
        // the walk ends 40 ft short of the stand and 20 ft to the left (east of a
        // southbound segment); at 13 s the rebuild is 20 ft west and 80 ft south.
        ArrivalCase{"TightTurn",
                    {{0, 0, 400}, {0, 20, 0}, {0, 0, -400}},
                    -40.0,
                    -20.0,
                    33,
                    std::hypot(20.0, 80.0),
                    13,
                    std::hypot(20.0, 80.0)}),
    [](const ::testing::TestParamInfo<ArrivalCase>& param) { return param.param.name; });

struct DepartureCase {
  std::string name;
  std::vector<Step> steps;  // the last one the take-off roll
  double rollAcrossFt;      // off the centre line where the roll begins
  double liftOffPastFt;     // beyond the roll node's end
  double jumpAtElevenFt;    // a rebuild in the roll's first second
};

void PrintTo(const DepartureCase& c, std::ostream* out) { *out << c.name; }

class DepartureWalk : public ::testing::TestWithParam<DepartureCase> {};

TEST_P(DepartureWalk, RollsAndLiftsOffWhereThePluginRulesSay) {
  const DepartureCase& c = GetParam();
  walk::WalkHost host;
  const walk::PathWalk w = walk::WalkModelPath(host, PathOf('D', c.steps));
  ASSERT_EQ(w.outcome, walk::WalkOutcome::kWalked);
  EXPECT_EQ(w.kind, SequenceKind::kDeparture);
  for (const walk::StepFigures* f : {&w.wholeSeconds, &w.sixtyFrames}) {
    const bool whole = f == &w.wholeSeconds;
    const double tolerance = whole ? kExactFt : kDepartureFrameFt;
    SCOPED_TRACE(whole ? "1 s steps" : "60 frames a second");
    ASSERT_TRUE(f->ended);
    EXPECT_FALSE(f->stand.has_value());
    ASSERT_TRUE(f->rollStart.has_value());
    ASSERT_TRUE(f->liftOff.has_value());
    // The first node takes 10.5 s (150 ft at 15 ft/s, 400 at 40) and changes
    // at 11 s; the roll, 3000 ft at 100 kt plus 0.5 s, is due at 28.77 s and
    // ends at 29 s, having run 18 s.
    EXPECT_NEAR(f->rollStart->acrossFt, c.rollAcrossFt, tolerance);
    EXPECT_NEAR(f->liftOff->acrossFt, c.rollAcrossFt, tolerance);
    EXPECT_NEAR(f->liftOff->alongFt, c.liftOffPastFt, tolerance);
    EXPECT_EQ(f->endSecond, 29u);
    ASSERT_EQ(f->jumpFt.size(), 30u);
    // The rebuild starts the roll at 10 s, without the margin: 1 s of roll ahead.
    EXPECT_NEAR(f->jumpFt[11], c.jumpAtElevenFt, tolerance);
    EXPECT_NEAR(f->worstJumpFt, c.jumpAtElevenFt, tolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DepartureWalk,
    ::testing::Values(
        // 15 ft past the line-up point when the roll turns north: 15 ft right of the
        // centre line. (Rolls run north: the host holds the heading from frame to
        // frame, which off a meridian drifts from the great circle of the segment.)
        DepartureCase{"TaxiThenTurnOntoTheRoll",
                      {{0, 150, 0}, {30, 0, 3000}},
                      15.0,
                      18 * kRoll - 3000.0,
                      std::hypot(kRoll, 15.0)},
        // A line-up node (40 ft/s): 40 ft past it.
        DepartureCase{"FastTaxiThenTurnOntoTheRoll",
                      {{22, 400, 0}, {30, 0, 3000}},
                      40.0,
                      18 * kRoll - 3000.0,
                      std::hypot(kRoll, 40.0)},
        // In line with the runway: on the centre line, 15 ft into the roll when it begins.
        DepartureCase{"StraightOntoTheRoll",
                      {{0, 0, 150}, {30, 0, 3000}},
                      0.0,
                      15.0 + 18 * kRoll - 3000.0,
                      kRoll - 15.0}),
    [](const ::testing::TestParamInfo<DepartureCase>& param) { return param.param.name; });

TEST(PathWalk, AtOneSecondStepsTheClimbBeginsASecondAfterThePathIsUsedUp) {
  walk::WalkHost host;
  const walk::PathWalk w = walk::WalkModelPath(host, PathOf('d', {{30, 0, 3000}}));
  // Alone on the roll from the reference point: due at 18.27 s, used up at 19 s,
  // rolled 19 s; a rebuild then places it on the climb-out just as far.
  for (const walk::StepFigures* f : {&w.wholeSeconds, &w.sixtyFrames}) {
    EXPECT_EQ(f->endSecond, 19u);
    EXPECT_NEAR(f->rollStart->acrossFt, 0.0, kExactFt);
    EXPECT_NEAR(f->rollStart->alongFt, -3000.0, kExactFt);
    EXPECT_NEAR(f->liftOff->alongFt, 19 * kRoll - 3000.0, kDepartureFrameFt);
    EXPECT_LE(f->worstJumpFt, kDepartureFrameFt + kExactFt);
  }
}

TEST(PathWalk, PathsTheSequencesNeverStepAreNotWalked) {
  struct Case {
    char code;
    std::vector<Step> steps;
    walk::WalkOutcome outcome;
  };
  const std::vector<Case> cases = {
      {'A', {}, walk::WalkOutcome::kNoNodes},
      {'D', {}, walk::WalkOutcome::kNoNodes},
      {'X', {{0, 0, 400}}, walk::WalkOutcome::kNotSelected},
  };
  walk::WalkHost host;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.code));
    const walk::PathWalk w = walk::WalkModelPath(host, PathOf(c.code, c.steps));
    EXPECT_EQ(w.outcome, c.outcome);
    EXPECT_TRUE(w.wholeSeconds.jumpFt.empty());
  }
}

TEST(PathWalk, HeadingAndLengthAsTheDesignerGaveThemAreWalked) {
  // 400 ft apart but filed as 370 ft: 9.75 s, changed at 10 s: exactly on the stand,
  // and a rebuild at any second is where the walk is.
  schedule::Path path = PathOf('A', {{0, 0, 400}});
  path.nodes[0].lengthFt = 370.0;
  walk::WalkHost host;
  const walk::PathWalk w = walk::WalkModelPath(host, path);
  for (const walk::StepFigures* f : {&w.wholeSeconds, &w.sixtyFrames}) {
    EXPECT_NEAR(f->stand->distanceFt, 0.0, f == &w.wholeSeconds ? kExactFt : kArrivalFrameFt);
    EXPECT_LE(f->worstJumpFt, kArrivalFrameFt + kExactFt);
  }
  EXPECT_NEAR(walk::Metres(40.0), 12.192, 1e-9);
}

}  // namespace
