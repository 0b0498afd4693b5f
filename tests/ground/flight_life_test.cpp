// A whole day's flight through the simulated host: a small data set written
// with the writer, a traffic manager ticking once per simulated second, and
// the trace read back to follow the aircraft from its approach to its next leg.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "bgl_writer/bgl_writer.h"
#include "host/host_services.h"
#include "motion/sphere_reference.h"
#include "plugin/traffic_manager.h"
#include "sim/host/sim_host.h"
#include "sim/host/sphere.h"
#include "test_support/scratch_dir.h"
#include "test_support/taxi_chain.h"

using namespace wt;
using test_support::Chain;

namespace {

using Json = nlohmann::json;

constexpr uint32_t kArrival = 675 * 59;  // 11:03:45: exact in a packed 24-hour time
constexpr uint32_t kLegOneDepart = 675 * 53;
constexpr uint32_t kDeparture = 675 * 64;  // 12:00:00
constexpr uint32_t kLegTwoArrive = 675 * 70;
constexpr uint32_t kWindowStart = 675 * 57;         // 10:41:15
constexpr uint32_t kWindowEnd = 675 * 68;           // 12:45:00
constexpr int32_t kRunStart = 10 * 3600 + 32 * 60;  // 10:32:00, rebuilds at hh:02, :17, :32, :47
constexpr int kRunSeconds = 3 * 3600 + 28 * 60;     // to 14:00:00

constexpr int32_t kElevationMetres = 100;  // 313 ft once converted
constexpr double kTouchLat = 180000.0;     // 50 degrees north, arc-seconds
constexpr double kTouchLon = 36000.0;      // 10 degrees east
constexpr double kLandingHeading = 1.2;    // radians
constexpr double kDepartLat = 180020.0;
constexpr double kDepartLon = 36010.0;

uint16_t Packed(uint32_t seconds) { return bgl::PackScheduleTime(seconds, 6); }

void WriteDataSet(const std::string& root) {
  bgl::TrafficFile traffic;
  traffic.airports = {
      {"AAAA", bgl::RawLatitude(50.0), bgl::RawLongitude(10.0), kElevationMetres},
      {"BBBB", bgl::RawLatitude(50.3), bgl::RawLongitude(10.4), 50},
  };
  traffic.aircraft = {{0, 450, "Test Jet", std::nullopt}};
  bgl::FlightPlan plan;
  plan.planId = 1;
  plan.aircraftId = 0;
  plan.tailNumber = "D-ABCD";
  plan.legs = {
      {Packed(kLegOneDepart), Packed(kArrival), "AAAA", 100, 77, false, false},
      {Packed(kDeparture), Packed(kLegTwoArrive), "BBBB", 120, 78, false, false},
  };
  traffic.flightPlans = {plan};
  // The user's cell: 10 degrees east is column 202, 50 degrees north row 56.
  traffic.cellSchedules = {{202, 56, {{1, Packed(kWindowStart), Packed(kWindowEnd)}}, std::nullopt}};

  bgl::TaxiFile taxi;
  taxi.paths = {
      {"AAAA", 'A', 77, kTouchLat, kTouchLon,
       Chain(kTouchLat, kTouchLon, {{0, kLandingHeading, 4000.0}, {0, 2.8, 600.0}, {0, 4.0, 300.0}}),
       std::nullopt},
      {"AAAA", 'D', 77, kDepartLat, kDepartLon,
       Chain(kDepartLat, kDepartLon, {{0, 0.3, 300.0}, {22, 1.2, 800.0}, {30, 1.2, 2000.0}}), std::nullopt},
  };
  bgl::SaveDataSet(root, traffic, taxi);
}

// One host call of the trace, as much of it as the checks below read.
struct Call {
  int32_t clock = 0;
  std::string call;
  std::vector<double> values;  // position, orientation, speed or the result, whichever the call has
  Json names;                  // HostSetObjectNames only
};

// The calls the checks look at; the part calls and the user's pose, most of
// the trace, are passed over without being parsed.
const char* const kKeptCalls[] = {"HostSetPosition",    "HostSetOrientation",     "HostSetSpeed",
                                  "HostSetObjectNames", "HostOrientationBetween", "HostDestroyObject",
                                  "HostCreateObject"};

bool IsKept(const std::string& line) {
  const std::size_t at = line.find("\"call\":\"");
  if (at == std::string::npos) return false;
  const std::size_t from = at + 8;
  const std::string_view name(line.data() + from, line.find('"', from) - from);
  return std::find(std::begin(kKeptCalls), std::end(kKeptCalls), name) != std::end(kKeptCalls);
}

Call CompactCall(const std::string& line) {
  const Json json = Json::parse(line);
  Call call;
  call.clock = json.at("clock").get<int32_t>();
  call.call = json.at("call").get<std::string>();
  for (const char* field : {"position", "orientation", "result"}) {
    if (json.contains(field) && json[field].is_array()) {
      for (const Json& value : json[field]) call.values.push_back(value.get<double>());
      break;
    }
  }
  if (json.contains("speed")) call.values.push_back(json["speed"].get<double>());
  if (json.contains("names")) call.names = json["names"];
  return call;
}

// The run is made once for the suite; its trace is read once into compact records.
class FlightLifeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string scratch = ScratchDir("flight_life");
    const std::string root = scratch + "/root";
    WriteDataSet(root);
    sim::SimConfig config;
    config.user.latitudeDeg = 50.0;
    config.user.longitudeDeg = 10.0;
    config.startSecondsOfDay = kRunStart;
    config.tracePath = scratch + "/trace.jsonl";
    config.printFaults = false;
    calls_ = new std::vector<Call>;
    sim::SimHost host(config);
    HostServices services;
    services.Install(host.Table(), host.ReferenceNumber());
    {
      TrafficManager manager(services, root);
      for (int frame = 1; frame <= kRunSeconds; ++frame) {
        host.BeginFrame(frame);
        manager.FrameTick();
        RecordApproach(host);
        host.Advance(1.0);
      }
    }
    host.CheckUnload();
    faults_ = host.Faults().size();
    host.FlushTrace();
    std::ifstream in(config.tracePath, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (IsKept(line)) calls_->push_back(CompactCall(line));
    }
  }
  static void TearDownTestSuite() {
    delete calls_;
    calls_ = nullptr;
  }

  // Where the host holds the aircraft after each frame of its approach, by
  // the seconds since the scheduled arrival.
  static void RecordApproach(const sim::SimHost& host) {
    const int64_t s = int64_t{host.ClockSeconds()} - kArrival;
    if (s < 0 || s >= static_cast<int64_t>(std::size(approach_))) return;
    for (const sim::SimObject* object : host.Objects()) {
      if (object->number != 0 && object->alive) approach_[s] = object->position;
    }
  }

  // Calls of one name on frames whose clock lies in [from, to].
  static std::vector<Call> Calls(const std::string& call, uint32_t from, uint32_t to) {
    std::vector<Call> out;
    for (const Call& c : *calls_) {
      if (c.call == call && c.clock >= static_cast<int64_t>(from) && c.clock <= static_cast<int64_t>(to)) {
        out.push_back(c);
      }
    }
    return out;
  }

  static std::vector<Call>* calls_;
  static size_t faults_;
  static GeoPosition approach_[451];
};

std::vector<Call>* FlightLifeTest::calls_ = nullptr;
size_t FlightLifeTest::faults_ = 0;
GeoPosition FlightLifeTest::approach_[451];

TEST_F(FlightLifeTest, ArrivesLandsTaxisDepartsClimbsAndFliesOn) {
  EXPECT_EQ(faults_, 0u);
  const double ground = 313.0 + 10.0;

  // The arrival starts on time at the start of downwind, 7000 ft above the airport.
  const std::vector<Call> placed = Calls("HostSetPosition", kArrival, kArrival);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_NEAR(placed[0].values.at(2), 313.0 + 7000.0, 1e-9);
  const std::vector<Call> approachSpeed = Calls("HostSetSpeed", kArrival, kArrival);
  ASSERT_EQ(approachSpeed.size(), 1u);
  EXPECT_EQ(approachSpeed[0].values.at(0), double{168.805556f});

  // Base at 180 s, final at 270 s.
  const std::vector<Call> base = Calls("HostSetOrientation", kArrival + 180, kArrival + 180);
  ASSERT_EQ(base.size(), 1u);
  EXPECT_NEAR(base[0].values.at(1), kLandingHeading - 1.5707963267948966, 1e-9);
  EXPECT_EQ(Calls("HostOrientationBetween", kArrival + 270, kArrival + 270).size(), 1u);
  // Nothing turns in between: the host flies the pattern.
  EXPECT_TRUE(Calls("HostSetOrientation", kArrival + 1, kArrival + 179).empty());

  // Touchdown at the reference point 450 s after the scheduled arrival, 40 ft/s.
  const std::vector<Call> touchdown = Calls("HostSetPosition", kArrival + 450, kArrival + 450);
  ASSERT_EQ(touchdown.size(), 1u);
  EXPECT_NEAR(touchdown[0].values.at(0), kTouchLat, 1e-9);
  EXPECT_NEAR(touchdown[0].values.at(1), kTouchLon, 1e-9);
  EXPECT_NEAR(touchdown[0].values.at(2), ground, 1e-9);
  EXPECT_EQ(Calls("HostSetSpeed", kArrival + 450, kArrival + 450).at(0).values.at(0), 40.0);

  // Taxi-in at 20 ft/s after the 4000 ft of roll-out (100.5 s), then the stop.
  std::vector<double> taxiSpeeds;
  for (const Call& call : Calls("HostSetSpeed", kArrival + 451, kArrival + 700)) {
    taxiSpeeds.push_back(call.values.at(0));
  }
  EXPECT_EQ(taxiSpeeds, (std::vector<double>{20.0, 20.0, 0.0}));
  EXPECT_EQ(Calls("HostSetSpeed", kArrival + 551, kArrival + 551).size(), 1u);

  // Departure on time at its path's reference point, then 15, 40 and 168.8 ft/s.
  const std::vector<Call> lineUp = Calls("HostSetPosition", kDeparture, kDeparture);
  ASSERT_FALSE(lineUp.empty());
  EXPECT_NEAR(lineUp.back().values.at(0), kDepartLat, 1e-9);
  EXPECT_NEAR(lineUp.back().values.at(1), kDepartLon, 1e-9);
  EXPECT_NEAR(lineUp.back().values.at(2), ground, 1e-9);
  std::vector<double> departSpeeds;
  for (const Call& call : Calls("HostSetSpeed", kDeparture, kDeparture + 100)) {
    departSpeeds.push_back(call.values.at(0));
  }
  const double climb = double{168.805556f};
  // The start sends the speed the record holds (here the 20 ft/s the arrival
  // left in it), the step of the same frame the first node's; then two more
  // nodes, the stop at the end of the path and the climb-out.
  EXPECT_EQ(departSpeeds, (std::vector<double>{20.0, 15.0, 40.0, climb, 0.0, climb}));
  // The first node's speed goes out on the very frame of the start.
  EXPECT_EQ(Calls("HostSetSpeed", kDeparture, kDeparture).size(), 2u);
  bool climbPitch = false;
  for (const Call& call : Calls("HostSetOrientation", kDeparture, kDeparture + 100)) {
    if (std::abs(call.values.at(0) - -0.1949577) < 1e-12) climbPitch = true;
  }
  EXPECT_TRUE(climbPitch);

  // The leg advance 900 s later: names, then the great-circle course to BBBB.
  const std::vector<Call> names = Calls("HostSetObjectNames", kDeparture + 900, kDeparture + 900);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].names, (Json::array({"D-ABCD", "D-ABCD"})));
  const std::vector<Call> course = Calls("HostSetOrientation", kDeparture + 900, kDeparture + 900);
  ASSERT_EQ(course.size(), 1u);
  // The airports as the file holds them (latitude in units of 90/10001750 degree, longitude in
  // units of 360/2^32); the airport record's minutes are floats, good to about 1e-6 degree.
  const auto lat = [](double degrees) { return bgl::RawLatitude(degrees) * 90.0 / 10001750.0; };
  const auto lon = [](double degrees) { return bgl::RawLongitude(degrees) * 360.0 / 4294967296.0; };
  EXPECT_NEAR(course[0].values.at(1) * 180.0 / sphere_reference::kPi,
              sphere_reference::CourseDeg(lat(50.0), lon(10.0), lat(50.3), lon(10.4)), 1e-5);
  EXPECT_EQ(course[0].values.at(0), 0.0);
  EXPECT_EQ(course[0].values.at(2), 0.0);
  EXPECT_EQ(Calls("HostSetPosition", kDeparture + 900, kDeparture + 900).at(0).values.at(2), 12000.0);

  // After the window: stopped, then removed by the early rebuild.
  EXPECT_EQ(Calls("HostSetSpeed", kWindowEnd + 1, kWindowEnd + 1).at(0).values.at(0), 0.0);
  EXPECT_EQ(Calls("HostDestroyObject", kWindowEnd + 2, kWindowEnd + 2).size(), 1u);
  EXPECT_TRUE(Calls("HostCreateObject", kWindowEnd + 2, 24 * 3600).empty());
}

// The pattern as a whole, flown by the host from the few placements and
// turns the plug-in sends: downwind 2.5 nm abeam the touchdown point on the
// reverse landing heading for 5 nm, base back across for 2.5 nm, final down
// the extended centre line, at 7000 ft above the airport falling 1000 ft a
// minute to 2500 ft at the final approach fix and from there straight to the
// touchdown point. The corners are worked out on the reference sphere.
TEST_F(FlightLifeTest, TheApproachFlownByTheHostFollowsThePattern) {
  using sphere_reference::Degrees;
  using sphere_reference::OnCourse;
  constexpr double kFeetPerNm = 6077.0;
  const double elevation = 313.0;
  const double landing = kLandingHeading * 180.0 / sphere_reference::kPi;
  const Degrees touchdown{kTouchLat / 3600.0, kTouchLon / 3600.0};
  const Degrees abeam = OnCourse(touchdown.lat, touchdown.lon, landing + 90.0, 2.5);
  const Degrees baseTurn = OnCourse(abeam.lat, abeam.lon, landing + 180.0, 5.0);
  const Degrees approachFix = OnCourse(baseTurn.lat, baseTurn.lon, landing - 90.0, 2.5);
  const auto feetFrom = [&](const GeoPosition& p, const Degrees& to) {
    return sphere_reference::DistanceNm(p.latitude / 3600.0, p.longitude / 3600.0, to.lat, to.lon) *
           kFeetPerNm;
  };
  const auto offCentreLineFeet = [&](const GeoPosition& p) {
    return sphere_reference::CrossTrackNm(touchdown.lat, touchdown.lon, landing, p.latitude / 3600.0,
                                          p.longitude / 3600.0) *
           kFeetPerNm;
  };

  // Placed exactly abeam the touchdown point. Between the plug-in's calls the
  // host flies a constant heading, which over the 5 nm legs at 50 degrees
  // north drifts some 25 ft from the great circles the corners lie on: the
  // base turn, the final approach fix and the centre line are met within 30 ft
  // (the downwind leg runs 15192.5 ft to the side of it).
  EXPECT_LT(feetFrom(approach_[0], abeam), 0.1);
  EXPECT_LT(feetFrom(approach_[180], baseTurn), 30.0);
  EXPECT_LT(feetFrom(approach_[270], approachFix), 30.0);
  EXPECT_LT(std::abs(offCentreLineFeet(approach_[270])), 30.0);
  // At 449 s about one second of flight (168.8 ft) short of the touchdown point, on the centre line.
  EXPECT_NEAR(feetFrom(approach_[449], touchdown), 168.805556, 30.0);
  EXPECT_LT(std::abs(offCentreLineFeet(approach_[449])), 30.0);
  const Degrees beyond = OnCourse(touchdown.lat, touchdown.lon, landing, 1.0);  // 1 nm down the runway
  EXPECT_GT(feetFrom(approach_[449], beyond), kFeetPerNm);                      // short of it, not past it

  // The heights: 1000 ft a minute down from 7000 ft, then the straight line
  // from 2500 ft at the fix to 10 ft over the runway at 450 s (the fix met a
  // few feet early makes the line a little steeper).
  for (int s = 0; s <= 449; s += 30) {
    SCOPED_TRACE(s);
    const double expected =
        s <= 270 ? 7000.0 - s * 1000.0 / 60.0 : 2500.0 - (s - 270) * (2500.0 - 10.0) / 180.0;
    EXPECT_NEAR(approach_[s].altitude, elevation + expected, 3.0);
  }
  EXPECT_NEAR(approach_[449].altitude, elevation + 10.0 + 2490.0 / 180.0, 3.0);
}

}  // namespace
