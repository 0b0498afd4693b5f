/*
 * Pins down when the traffic manager rebuilds: on the first tick, when the clock stands 900
 * seconds or more from the last rebuild in either direction, and when the user's aircraft enters
 * another grid cell. A test wires a simulated host, the service wrappers and a manager together,
 * moves the clock or the aircraft, ticks, and reads the built time and cell to see whether a
 * rebuild happened. A second fixture replaces the host's position and clock entries with functions
 * fed from static values, so that a test can hand the manager readings of its own choosing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/host_services.h"
#include "plugin/traffic_manager.h"
#include "sim/host/sim_host.h"
#include "test_support/scratch_dir.h"

using namespace wt;

namespace {

// A traffic manager over an empty data folder, served by an in-process simulated host.
struct Rule {
  explicit Rule(sim::SimConfig config) : host(Quiet(std::move(config))), manager(services, EmptyRoot()) {
    services.Install(host.Table(), host.ReferenceNumber());
  }
  static sim::SimConfig Quiet(sim::SimConfig config) {
    config.printFaults = false;
    return config;
  }
  static std::string EmptyRoot() { return ScratchDir("refresh_rule_empty"); }
  // One frame at the host's current clock.
  void Tick() { manager.FrameTick(); }
  sim::SimHost host;
  HostServices services;
  TrafficManager manager;
};

sim::SimConfig At(int32_t secondsOfDay) {
  sim::SimConfig config;
  config.startSecondsOfDay = secondsOfDay;
  config.user = {51.5, -0.5, 0, 0, 0};
  return config;
}

constexpr int32_t kNoon = 12 * 3600;

TEST(RefreshRule, FirstTickRebuildsWhateverTheTime) {
  // Second 0 is among the starts, where a built time of 0 alone might not prove a rebuild; the
  // cell leaving 65535 does. Longitude -0.5 gives (180 - 0.5) / 0.9375 = 191.47, column 191, and
  // latitude 51.5 gives (90 - 51.5) / 0.703125 = 54.76, row 54.
  for (int32_t start : {0, kNoon, 86399}) {
    Rule rule(At(start));
    EXPECT_EQ(rule.manager.builtCellColumn, 65535);
    rule.Tick();
    EXPECT_EQ(rule.manager.builtTime, start);
    EXPECT_EQ(rule.manager.builtCellColumn, 191);
    EXPECT_EQ(rule.manager.builtCellRow, 54);
  }
}

TEST(RefreshRule, TimeAwayFromTheLastRebuild) {
  struct Case {
    const char* name;
    int32_t start;
    int32_t later;  // clock of the second tick
    bool rebuilds;
  };
  // The user stands still here, so only the clock can cause a rebuild. The distance is a plain
  // difference of seconds of the day, not taken modulo a day: from 86399 to 0 one second has
  // passed, but the difference is 86399, so the tick rebuilds.
  const Case cases[] = {
      {"899 seconds on", kNoon, kNoon + 899, false},
      {"900 seconds on", kNoon, kNoon + 900, true},
      {"wrap past midnight", 86340, 0, true},
      {"wrap from 23:59:59", 86399, 0, true},
      {"clock set back 899", kNoon, kNoon - 899, false},
      {"clock set back 900", kNoon, kNoon - 900, true},
      {"clock set back an hour", kNoon, kNoon - 3600, true},
  };
  for (const Case& c : cases) {
    Rule rule(At(c.start));
    rule.Tick();
    ASSERT_EQ(rule.manager.builtTime, c.start) << c.name;
    rule.host.SetClock(c.later);
    rule.Tick();
    EXPECT_EQ(rule.manager.builtTime, c.rebuilds ? c.later : c.start) << c.name;
  }
}

TEST(RefreshRule, NineHundredSecondsOfFramesRebuildOnTheFirstTickThatReachesThem) {
  Rule rule(At(kNoon));
  // Frames 0 to 899 keep the noon build and frame 900 rebuilds. The last frame is at 999 seconds,
  // 99 after that rebuild, so a second one would be wrong.
  for (int frame = 0; frame < 1000; ++frame) {
    rule.Tick();
    const int32_t expected = rule.host.ClockSeconds() < kNoon + 900 ? kNoon : kNoon + 900;
    ASSERT_EQ(rule.manager.builtTime, expected) << "frame at " << rule.host.ClockSeconds();
    rule.host.Advance(1.0);
  }
}

// Grid cell of a host position, worked out here from the grid's definition.
void ExpectedCell(const GeoPosition& p, int* column, int* row) {
  // Host longitudes run from 0 to 1296000 arc-seconds eastwards, while columns count from 180
  // degrees west, so the western half is shifted first: 1294200 is 359.5 degrees, then -0.5,
  // column 191. Rows count down from the north pole.
  double lonDeg = p.longitude / 3600.0;
  if (lonDeg > 180.0) lonDeg -= 360.0;
  *column = static_cast<int>(std::floor((lonDeg + 180.0) / (360.0 / 384.0)));
  *row = static_cast<int>(std::floor((90.0 - p.latitude / 3600.0) / (180.0 / 256.0)));
}

TEST(RefreshRule, FlyingUserRebuildsOnTheFirstTickInANewCell) {
  struct Case {
    const char* name;
    sim::UserAircraft user;
    int firstColumn, firstRow, nextColumn, nextRow;
  };
  // 360 knots is 6 arc-seconds a second along a great circle; the boundaries lie 30.6 arc-seconds ahead.
  const Case cases[] = {
      {"east across longitude 0", {0.1, -0.0085, 0, 90, 360}, 191, 127, 192, 127},
      {"north across the equator", {-0.0085, 0.1, 0, 0, 360}, 192, 128, 192, 127},
      {"west across 180 degrees", {0.1, -179.9915, 0, 270, 360}, 0, 127, 383, 127},
  };
  for (const Case& c : cases) {
    sim::SimConfig config = At(kNoon);
    config.user = c.user;
    Rule rule(config);
    int32_t crossedAt = -1;
    // Twelve seconds stay far below 900, so a change of built time can only come from the cell.
    // The aircraft is 30 arc-seconds on at frame 5 and 36 at frame 6, past the boundary at 30.6;
    // the frames after that show that one crossing gives one rebuild.
    for (int frame = 0; frame < 12; ++frame) {
      rule.Tick();
      int column = 0;
      int row = 0;
      ExpectedCell(rule.host.ObjectByNumber(0)->position, &column, &row);
      ASSERT_EQ(rule.manager.builtCellColumn, column) << c.name << " frame " << frame;
      ASSERT_EQ(rule.manager.builtCellRow, row) << c.name << " frame " << frame;
      if (crossedAt < 0 && (column != c.firstColumn || row != c.firstRow))
        crossedAt = rule.host.ClockSeconds();
      EXPECT_EQ(rule.manager.builtTime, crossedAt < 0 ? kNoon : crossedAt) << c.name << " frame " << frame;
      rule.host.Advance(1.0);
    }
    EXPECT_EQ(rule.manager.builtCellColumn, c.nextColumn) << c.name;
    EXPECT_EQ(rule.manager.builtCellRow, c.nextRow) << c.name;
    // Six ticks in the first cell, the boundary passed between the sixth and seventh.
    EXPECT_EQ(crossedAt, kNoon + 6) << c.name;
  }
}

// Each tick reads the user's aircraft, its orientation, then its position,
// then the time of day, before anything else.
TEST(RefreshRule, EveryTickReadsTheUsersOrientationBeforeItsPosition) {
  sim::SimConfig config = At(kNoon);
  config.tracePath = ScratchDir("user_pose") + "/trace.jsonl";
  {
    Rule rule(config);
    rule.host.BeginFrame(1);
    rule.Tick();  // rebuilds: reads the time once more to place the slots
    rule.host.Advance(1.0);
    rule.host.BeginFrame(2);
    // One second later in the same cell nothing is due, so this tick shows the bare sequence of
    // reads.
    rule.Tick();
  }
  std::vector<std::string> frameOne, frameTwo;
  std::ifstream in(config.tracePath);
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json json = nlohmann::json::parse(line);
    if (!json.contains("call")) continue;
    std::string call = json["call"].get<std::string>();
    if (json.contains("object")) call += " " + std::to_string(json["object"].get<int>());
    if (json["frame"] == 1) frameOne.push_back(call);
    if (json["frame"] == 2) frameTwo.push_back(call);
  }
  const std::vector<std::string> pose = {"HostGetUserObject 0", "HostGetOrientation 0", "HostGetPosition 0",
                                         "HostGetTimeOfDay"};
  // The rebuild adds calls to the first frame, so only its start is compared; this check keeps
  // begin() + 4 inside the vector.
  ASSERT_GE(frameOne.size(), pose.size());
  EXPECT_EQ(std::vector<std::string>(frameOne.begin(), frameOne.begin() + 4), pose);
  EXPECT_EQ(frameTwo, pose);  // no traffic in an empty world: the tick is the pose and the clock
}

}  // namespace

// A host that reports what the test says for the user's position and the clock.
struct SaidByTheTest {
  // Static, because table entries are plain function pointers with no object to carry state. The
  // values outlive a test, so a test sets the ones it depends on before it ticks.
  static inline GeoPosition userPosition{};
  static inline HostClock clock{};
  static void WT_CALL GetPosition(ObjectRef, GeoPosition* position) { *position = userPosition; }
  static HostClock WT_CALL GetTimeOfDay() { return clock; }
};

struct HostileRule {
  HostileRule() : host(Rule::Quiet(At(kNoon))), manager(services, Rule::EmptyRoot()) {
    // Starting from the whole simulated table keeps the calls that are not replaced below on a
    // working host.
    std::copy(host.Table(), host.Table() + kHostEntryCount, table.begin());
    table[host_entry::kGetPosition] = reinterpret_cast<HostEntry>(&SaidByTheTest::GetPosition);
    table[host_entry::kGetTimeOfDay] = reinterpret_cast<HostEntry>(&SaidByTheTest::GetTimeOfDay);
    services.Install(table.data(), host.ReferenceNumber());
  }
  sim::SimHost host;
  std::array<HostEntry, kHostEntryCount> table{};
  HostServices services;
  TrafficManager manager;
};

TEST(RefreshRule, AUserPositionOffTheSphereNamesNoCellAndRebuildsNothing) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const GeoPosition london{51.5 * 3600, 1296000 - 0.5 * 3600, 0};
  // Besides NaN and infinity, the finite values start half an arc-second past a pole, which is at
  // 324000, and half an arc-second past two full circles of longitude, which are 2592000.
  const GeoPosition unusable[] = {{kNaN, london.longitude, 0},
                                  {london.latitude, kNaN, 0},
                                  {kInf, london.longitude, 0},
                                  {london.latitude, -kInf, 0},
                                  {324000.5, 0, 0},
                                  {-1e9, 0, 0},
                                  {0, 2592000.5, 0},
                                  {0, -1e300, 0}};
  for (const GeoPosition& position : unusable) {
    SCOPED_TRACE(std::to_string(position.latitude) + "," + std::to_string(position.longitude));
    HostileRule rule;
    SaidByTheTest::userPosition = london;
    SaidByTheTest::clock = HostClock{12, 0, 0, 0};
    rule.manager.FrameTick();
    ASSERT_EQ(rule.manager.builtCellColumn, 191);
    // Far from the last rebuild in time, but with no cell to rebuild in.
    SaidByTheTest::userPosition = position;
    // Two hours are 7200 seconds, so the time rule alone would rebuild; an unchanged built time
    // shows that the unusable position holds it back.
    SaidByTheTest::clock = HostClock{14, 0, 0, 0};
    rule.manager.FrameTick();
    EXPECT_EQ(rule.manager.builtTime, kNoon);
    EXPECT_EQ(rule.manager.builtCellColumn, 191);
    EXPECT_EQ(rule.manager.userCellColumn, 191);
    // The next usable position applies the rule again.
    SaidByTheTest::userPosition = london;
    // The clock is still 14:00 and the last build is still noon, so the rebuild held back above
    // happens now.
    rule.manager.FrameTick();
    EXPECT_EQ(rule.manager.builtTime, 14 * 3600);
  }
}

TEST(RefreshRule, AClockOfAnyWordsGivesAWrappedTimeOfDay) {
  HostileRule rule;
  const HostClock clocks[] = {{INT32_MAX, INT32_MAX, INT32_MAX, 0}, {INT32_MIN, -1, 7, 0}, {-1, 0, 0, 0}};
  for (const HostClock& clock : clocks) {
    SaidByTheTest::clock = clock;
    // Unsigned arithmetic wraps modulo 2^32, where signed overflow would be undefined. Hours of -1
    // become 4294967295, which times 3600 wraps to 4294963696 and reads back as -3600.
    const uint32_t wrapped = static_cast<uint32_t>(clock.hours) * 3600u +
                             static_cast<uint32_t>(clock.minutes) * 60u +
                             static_cast<uint32_t>(clock.seconds);
    EXPECT_EQ(rule.manager.TimeOfDaySeconds(), static_cast<int32_t>(wrapped));
  }
}
