// Aircraft whose window at an airport runs across midnight, through the
// simulated host: after a rebuild past midnight each is found where it really
// is — on its stand after an evening arrival, still on the approach or rolling
// out after an arrival a minute before — and leaves as it would by day.
//
// Every plan has a twin 12 hours earlier whose window does not cross midnight:
// rebuilt at the same time of its own schedule, the twin must show exactly the
// same aircraft.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bgl_writer/bgl_writer.h"
#include "host/host_services.h"
#include "plugin/traffic_manager.h"
#include "sim/host/sim_host.h"
#include "sim/host/sphere.h"
#include "test_support/scratch_dir.h"
#include "test_support/taxi_chain.h"

using namespace wt;
using test_support::Chain;

namespace {

constexpr int32_t kHour = 3600;
constexpr uint16_t kDayPeriodCode = 6;    // 24 hours
constexpr uint16_t kHalfDayUnits = 4096;  // 12 hours in 1/8192 of a day

constexpr int32_t kElevationMetres = 100;  // 313 ft once converted
constexpr double kFieldFeet = 313.0;
constexpr double kArrivalGroundFeet = kFieldFeet + 10.0;  // 'A' paths ride 10 ft up
constexpr double kTouchLat = 180000.0;                    // 50 degrees north, arc-seconds
constexpr double kTouchLon = 36000.0;                     // 10 degrees east
constexpr double kStandLat = 180020.0;
constexpr double kStandLon = 36010.0;

// A packed 24-hour time from its fraction of the day (0..8191).
uint16_t AtUnits(uint16_t units) { return static_cast<uint16_t>((kDayPeriodCode << 13) | units); }
uint16_t TwelveHoursOn(uint16_t units) { return static_cast<uint16_t>((units + kHalfDayUnits) % 8192); }

// An out-and-back plan at AAAA, its times in fractions of the day.
struct Rotation {
  const char* tail;
  uint16_t departUnits, arriveUnits;          // BBBB -> AAAA
  uint16_t nextDepartUnits, nextArriveUnits;  // AAAA -> BBBB
  uint16_t windowStartUnits, windowEndUnits;  // in AAAA's cell
};

// 675 s is 64 units exactly: 21:00 is 7168, 06:33:45 is 2240.
constexpr Rotation kEvening{"HB-EVE", 6784, 7168, 2240, 2560, 7104, 2368};  // lands 21:00, leaves 06:33:45
constexpr Rotation kLate{"HB-LATE", 8000, 8186, 300, 500, 8100, 400};       // lands 23:58:56
constexpr Rotation kRollOut{"HB-ROLL", 7950, 8141, 300, 500, 8050, 400};    // lands 23:51:02

Rotation Twin(const Rotation& r, const char* tail) {
  return {tail,
          TwelveHoursOn(r.departUnits),
          TwelveHoursOn(r.arriveUnits),
          TwelveHoursOn(r.nextDepartUnits),
          TwelveHoursOn(r.nextArriveUnits),
          TwelveHoursOn(r.windowStartUnits),
          TwelveHoursOn(r.windowEndUnits)};
}

// The arrival path rolls out, turns off and ends on a parking node (kind 1).
const std::vector<bgl::TaxiNode>& ArrivalNodes() {
  static const std::vector<bgl::TaxiNode> nodes =
      Chain(kTouchLat, kTouchLon, {{0, 1.2, 4000.0}, {0, 2.8, 600.0}, {1, 4.0, 300.0}});
  return nodes;
}

void WriteDataSet(const std::string& root) {
  const std::vector<Rotation> rotations = {kEvening, Twin(kEvening, "HB-EVEN"), kLate, Twin(kLate, "HB-NOON"),
                                           kRollOut, Twin(kRollOut, "HB-ROLLN")};
  bgl::TrafficFile traffic;
  traffic.airports = {
      {"AAAA", bgl::RawLatitude(50.0), bgl::RawLongitude(10.0), kElevationMetres},
      {"BBBB", bgl::RawLatitude(50.3), bgl::RawLongitude(10.4), 50},
  };
  traffic.aircraft = {{0, 450, "Test Jet", std::nullopt}};
  bgl::CellSchedule cell{202, 56, {}, std::nullopt};  // AAAA's cell
  uint32_t planId = 1;
  for (const Rotation& r : rotations) {
    bgl::FlightPlan plan;
    plan.planId = planId;
    plan.aircraftId = 0;
    plan.tailNumber = r.tail;
    plan.legs = {
        {AtUnits(r.departUnits), AtUnits(r.arriveUnits), "AAAA", 100, 77, false, false},
        {AtUnits(r.nextDepartUnits), AtUnits(r.nextArriveUnits), "BBBB", 120, 78, false, false},
    };
    traffic.flightPlans.push_back(plan);
    cell.entries.push_back({planId, AtUnits(r.windowStartUnits), AtUnits(r.windowEndUnits)});
    ++planId;
  }
  traffic.cellSchedules = {cell};

  bgl::TaxiFile taxi;
  taxi.paths = {
      {"AAAA", 'A', 77, kTouchLat, kTouchLon, ArrivalNodes(), std::nullopt},
      {"AAAA", 'D', 77, kStandLat, kStandLon,
       Chain(kStandLat, kStandLon, {{0, 0.3, 300.0}, {22, 1.2, 800.0}, {30, 1.2, 2000.0}}), std::nullopt},
  };
  bgl::SaveDataSet(root, traffic, taxi);
}

class OvernightStandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new std::string(ScratchDir("overnight_stand"));
    WriteDataSet(*root_);
  }
  static void TearDownTestSuite() {
    delete root_;
    root_ = nullptr;
  }

  // The live aircraft by tail number after `frames` one-second frames from
  // `startClock` (the first frame rebuilds), as the host holds them after the
  // last frame.
  static std::map<std::string, sim::SimObject> RunFrom(int32_t startClock, int frames) {
    sim::SimConfig config;
    config.user.latitudeDeg = 50.0;
    config.user.longitudeDeg = 10.0;
    config.startSecondsOfDay = startClock;
    config.printFaults = false;
    sim::SimHost host(config);
    HostServices services;
    services.Install(host.Table(), host.ReferenceNumber());
    std::map<std::string, sim::SimObject> alive;
    {
      TrafficManager manager(services, *root_);
      for (int frame = 1; frame <= frames; ++frame) {
        if (frame > 1) host.Advance(1.0);
        host.BeginFrame(frame);
        manager.FrameTick();
      }
      for (const sim::SimObject* object : host.Objects()) {
        if (object->alive && object->number != 0) alive[object->names[0]] = *object;
      }
    }
    host.CheckUnload();
    EXPECT_TRUE(host.Faults().empty());
    return alive;
  }

  static std::string* root_;
};
std::string* OvernightStandTest::root_ = nullptr;

void ExpectSameAircraft(const sim::SimObject& a, const sim::SimObject& b) {
  EXPECT_EQ(a.position.latitude, b.position.latitude);
  EXPECT_EQ(a.position.longitude, b.position.longitude);
  EXPECT_EQ(a.position.altitude, b.position.altitude);
  EXPECT_EQ(a.orientation.pitch, b.orientation.pitch);
  EXPECT_EQ(a.orientation.heading, b.orientation.heading);
  EXPECT_EQ(a.speed, b.speed);
  EXPECT_EQ(a.parts, b.parts);
}

TEST_F(OvernightStandTest, EveningArrivalIsOnItsStandAfterEveryRebuildOfTheNight) {
  const struct {
    const char* name;
    int32_t start;
    int frames;
  } runs[] = {
      {"rebuilt at 23:30", 23 * kHour + 1800, 60},
      {"across the midnight rebuild", 23 * kHour + 59 * 60 + 30, 120},
      {"rebuilt at 00:00:00", 0, 60},
      {"rebuilt at 00:00:30", 30, 60},
      {"rebuilt at 03:00", 3 * kHour, 60},
  };
  const bgl::TaxiNode& stand = ArrivalNodes().back();
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    const auto alive = RunFrom(run.start, run.frames);
    ASSERT_EQ(alive.count("HB-EVE"), 1u);
    const sim::SimObject& aircraft = alive.at("HB-EVE");
    EXPECT_EQ(aircraft.position.latitude, stand.latitude);
    EXPECT_EQ(aircraft.position.longitude, stand.longitude);
    EXPECT_EQ(aircraft.position.altitude, kArrivalGroundFeet);
    EXPECT_EQ(aircraft.speed, 0.0f);
    for (const char* gear : {"gfront", "gleft", "gright", "gear_l", "gear_r", "gear_n"}) {
      EXPECT_EQ(aircraft.parts.Shown(gear), true) << gear;
    }
  }
}

TEST_F(OvernightStandTest, ArrivalJustBeforeMidnightGoesOnAsItWouldByDay) {
  // Rebuilt 10 s after midnight, and the twins 10 s after noon: 73 s after its
  // arrival the late one is on the downwind leg, 548 s after it the earlier one
  // rolls out; 200 frames on the late one is on final, the other has stopped.
  for (int frames : {20, 200}) {
    SCOPED_TRACE(frames);
    const auto night = RunFrom(10, frames);
    const auto day = RunFrom(12 * kHour + 10, frames);
    for (const auto& [tail, twin] : {std::pair{"HB-LATE", "HB-NOON"}, std::pair{"HB-ROLL", "HB-ROLLN"}}) {
      SCOPED_TRACE(tail);
      ASSERT_EQ(night.count(tail), 1u);
      ASSERT_EQ(day.count(twin), 1u);
      ExpectSameAircraft(night.at(tail), day.at(twin));
    }
    const double lateHeight = night.at("HB-LATE").position.altitude - kFieldFeet;
    EXPECT_GT(lateHeight, frames == 20 ? 5000.0 : 2000.0);
    EXPECT_LT(lateHeight, frames == 20 ? 6000.0 : 3000.0);
    EXPECT_EQ(night.at("HB-ROLL").position.altitude, kArrivalGroundFeet);
    EXPECT_EQ(night.at("HB-ROLL").speed, frames == 20 ? 20.0f : 0.0f);
  }
}

TEST_F(OvernightStandTest, DepartureAfterMidnightRunsAsByDay) {
  // From 06:20 the evening arrival stands, leaves at 06:33:45 and climbs out;
  // its twin does the same 12 hours on.
  const auto morning = RunFrom(6 * kHour + 1200, 1200);
  const auto evening = RunFrom(18 * kHour + 1200, 1200);
  ASSERT_EQ(morning.count("HB-EVE"), 1u);
  ASSERT_EQ(evening.count("HB-EVEN"), 1u);
  ExpectSameAircraft(morning.at("HB-EVE"), evening.at("HB-EVEN"));
  EXPECT_GT(morning.at("HB-EVE").position.altitude, kFieldFeet + 5000.0);
}

}  // namespace
