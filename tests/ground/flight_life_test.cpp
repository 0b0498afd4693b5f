// A whole day's flight through the simulated host: a small data set written
// with the writer, a traffic manager ticking once per simulated second, and
// the trace read back to follow the aircraft from its approach to its next leg.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "bgl_writer/bgl_writer.h"
#include "host/host_services.h"
#include "plugin/traffic_manager.h"
#include "sim/host/sim_host.h"
#include "sim/host/sphere.h"
#include "test_support/scratch_dir.h"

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

// Nodes whose end points follow from their headings and lengths on the host's sphere.
std::vector<bgl::TaxiNode> Chain(double lat, double lon,
                                 const std::vector<std::tuple<uint16_t, double, double>>& legs) {
  std::vector<bgl::TaxiNode> nodes;
  GeoPosition at{lat, lon, 0.0};
  for (const auto& [kind, heading, length] : legs) {
    at = sim::OffsetPosition(at, {length * std::sin(heading), 0.0, length * std::cos(heading)});
    nodes.push_back({kind, 0, heading, length, at.latitude, at.longitude});
  }
  return nodes;
}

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

class FlightLifeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string root = ScratchDir("flight_life");
    WriteDataSet(root);
    sim::SimConfig config;
    config.user.latitudeDeg = 50.0;
    config.user.longitudeDeg = 10.0;
    config.startSecondsOfDay = kRunStart;
    config.tracePath = "flight_life_trace.jsonl";
    config.printFaults = false;
    sim::SimHost host(config);
    HostServices services;
    services.Install(host.Table(), host.ReferenceNumber());
    {
      TrafficManager manager(services, root);
      for (int frame = 1; frame <= kRunSeconds; ++frame) {
        host.BeginFrame(frame);
        manager.FrameTick();
        host.Advance(1.0);
      }
    }
    host.CheckUnload();
    faults_ = host.Faults().size();
    host.FlushTrace();
    std::ifstream in(config.tracePath);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty()) trace_.push_back(Json::parse(line));
    }
  }

  // Calls of one name on frames whose clock lies in [from, to].
  std::vector<Json> Calls(const std::string& call, uint32_t from, uint32_t to) const {
    std::vector<Json> out;
    for (const Json& line : trace_) {
      if (line.value("call", "") != call) continue;
      const int64_t clock = line.value("clock", -1);
      if (clock >= from && clock <= to) out.push_back(line);
    }
    return out;
  }

  std::vector<Json> trace_;
  size_t faults_ = 0;
};

TEST_F(FlightLifeTest, ArrivesLandsTaxisDepartsClimbsAndFliesOn) {
  EXPECT_EQ(faults_, 0u);
  const double ground = 313.0 + 10.0;

  // The arrival starts on time at the start of downwind, 7000 ft above the airport.
  const std::vector<Json> placed = Calls("HostSetPosition", kArrival, kArrival);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_NEAR(placed[0]["position"][2].get<double>(), 313.0 + 7000.0, 1e-9);
  const std::vector<Json> approachSpeed = Calls("HostSetSpeed", kArrival, kArrival);
  ASSERT_EQ(approachSpeed.size(), 1u);
  EXPECT_EQ(approachSpeed[0]["speed"].get<double>(), double{168.805556f});

  // Base at 180 s, final at 270 s.
  const std::vector<Json> base = Calls("HostSetOrientation", kArrival + 180, kArrival + 180);
  ASSERT_EQ(base.size(), 1u);
  EXPECT_NEAR(base[0]["orientation"][1].get<double>(), kLandingHeading - 1.5707963267948966, 1e-9);
  EXPECT_EQ(Calls("HostOrientationBetween", kArrival + 270, kArrival + 270).size(), 1u);
  // Nothing turns in between: the host flies the pattern.
  EXPECT_TRUE(Calls("HostSetOrientation", kArrival + 1, kArrival + 179).empty());

  // Touchdown at the reference point 450 s after the scheduled arrival, 40 ft/s.
  const std::vector<Json> touchdown = Calls("HostSetPosition", kArrival + 450, kArrival + 450);
  ASSERT_EQ(touchdown.size(), 1u);
  EXPECT_NEAR(touchdown[0]["position"][0].get<double>(), kTouchLat, 1e-9);
  EXPECT_NEAR(touchdown[0]["position"][1].get<double>(), kTouchLon, 1e-9);
  EXPECT_NEAR(touchdown[0]["position"][2].get<double>(), ground, 1e-9);
  EXPECT_EQ(Calls("HostSetSpeed", kArrival + 450, kArrival + 450).at(0)["speed"].get<double>(), 40.0);

  // Taxi-in at 20 ft/s after the 4000 ft of roll-out (100.5 s), then the stop.
  std::vector<double> taxiSpeeds;
  for (const Json& call : Calls("HostSetSpeed", kArrival + 451, kArrival + 700)) {
    taxiSpeeds.push_back(call["speed"].get<double>());
  }
  EXPECT_EQ(taxiSpeeds, (std::vector<double>{20.0, 20.0, 0.0}));
  EXPECT_EQ(Calls("HostSetSpeed", kArrival + 551, kArrival + 551).size(), 1u);

  // Departure on time at its path's reference point, then 15, 40 and 168.8 ft/s.
  const std::vector<Json> lineUp = Calls("HostSetPosition", kDeparture, kDeparture);
  ASSERT_FALSE(lineUp.empty());
  EXPECT_NEAR(lineUp.back()["position"][0].get<double>(), kDepartLat, 1e-9);
  EXPECT_NEAR(lineUp.back()["position"][1].get<double>(), kDepartLon, 1e-9);
  EXPECT_NEAR(lineUp.back()["position"][2].get<double>(), ground, 1e-9);
  std::vector<double> departSpeeds;
  for (const Json& call : Calls("HostSetSpeed", kDeparture, kDeparture + 100)) {
    departSpeeds.push_back(call["speed"].get<double>());
  }
  const double climb = double{168.805556f};
  // The start sends the speed the record holds (here the 20 ft/s the arrival
  // left in it), the step of the same frame the first node's; then two more
  // nodes, the stop at the end of the path and the climb-out.
  EXPECT_EQ(departSpeeds, (std::vector<double>{20.0, 15.0, 40.0, climb, 0.0, climb}));
  // The first node's speed goes out on the very frame of the start.
  EXPECT_EQ(Calls("HostSetSpeed", kDeparture, kDeparture).size(), 2u);
  bool climbPitch = false;
  for (const Json& call : Calls("HostSetOrientation", kDeparture, kDeparture + 100)) {
    if (std::abs(call["orientation"][0].get<double>() - -0.1949577) < 1e-12) climbPitch = true;
  }
  EXPECT_TRUE(climbPitch);

  // The leg advance 900 s later: names, then the course to the next airport.
  const std::vector<Json> names = Calls("HostSetObjectNames", kDeparture + 900, kDeparture + 900);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0]["names"], (Json::array({"D-ABCD", "D-ABCD"})));
  const std::vector<Json> course = Calls("HostSetOrientation", kDeparture + 900, kDeparture + 900);
  ASSERT_EQ(course.size(), 1u);
  EXPECT_GT(course[0]["orientation"][1].get<double>(), 0.0);
  EXPECT_EQ(Calls("HostSetPosition", kDeparture + 900, kDeparture + 900).at(0)["position"][2], 12000.0);

  // After the window: stopped, then removed by the early rebuild.
  EXPECT_EQ(Calls("HostSetSpeed", kWindowEnd + 1, kWindowEnd + 1).at(0)["speed"].get<double>(), 0.0);
  EXPECT_EQ(Calls("HostDestroyObject", kWindowEnd + 2, kWindowEnd + 2).size(), 1u);
  EXPECT_TRUE(Calls("HostCreateObject", kWindowEnd + 2, 24 * 3600).empty());
}

}  // namespace
