// wendrel-sim run on a small data set written with the writer; the trace it
// writes is read back and checked against positions worked out here.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "motion/sphere_reference.h"
#include "test_support/scratch_dir.h"
#include "test_support/stub_host.h"
#include "tools/bgl_writer/bgl_writer.h"

using namespace wt;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr uint8_t kDayCode = 6;

struct Place {
  const char* icao;
  double lat, lon;
};
constexpr Place kEgll{"EGLL", 51.4775, -0.4614};
constexpr Place kKjfk{"KJFK", 40.6398, -73.7789};
constexpr Place kLfpg{"LFPG", 49.0097, 2.5479};

// One scheduled flight that should be in cruise during the run.
struct Flight {
  const char* tail;
  const char* model;
  double knots;
  Place from, to;
  uint32_t departTime;  // seconds of the day
  uint16_t flightLevel;
};

const Flight kFlights[] = {
    {"G-JETAA", "Jet Liner", 480, kEgll, kKjfk, 40500, 350},  // departs 11:15
    {"N12345", "Wide Body", 450, kKjfk, kEgll, 20250, 390},   // departs 05:37:30
    {"F-SHORT", "Jet Liner", 480, kEgll, kLfpg, 41175, 240},  // departs 11:26:15, 188 nm
};

uint16_t T(uint32_t seconds) { return bgl::PackScheduleTime(seconds, kDayCode); }

bgl::Leg Leg(uint32_t depart, uint32_t arrive, const char* to, uint16_t level) {
  return bgl::Leg{T(depart), T(arrive), to, level, 7, false, false};
}

// The user's cell: columns of 360/384 degrees east from 180 W, rows of 180/256 degrees south from 90 N.
uint16_t ColumnOf(double lonDeg) {
  return static_cast<uint16_t>(std::floor((lonDeg + 180.0) / (360.0 / 384)));
}
uint16_t RowOf(double latDeg) { return static_cast<uint16_t>(std::floor((90.0 - latDeg) / (180.0 / 256))); }

bgl::TrafficFile DataSet() {
  bgl::TrafficFile f;
  for (const Place& p : {kEgll, kKjfk, kLfpg}) {
    f.airports.push_back({p.icao, bgl::RawLatitude(p.lat), bgl::RawLongitude(p.lon), 25});
  }
  f.aircraft = {{0, 480, "Jet Liner", std::nullopt}, {1, 450, "Wide Body", std::nullopt}};
  bgl::FlightPlan p1;
  p1.planId = 1;
  p1.aircraftId = 0;
  p1.tailNumber = "G-JETAA";
  p1.periodCode = kDayCode;
  p1.legs = {Leg(40500, 67500, "KJFK", 350), Leg(74250, 12825, "EGLL", 370)};
  bgl::FlightPlan p2;
  p2.planId = 2;
  p2.aircraftId = 1;
  p2.tailNumber = "N12345";
  p2.periodCode = kDayCode;
  p2.legs = {Leg(20250, 45900, "EGLL", 390), Leg(50625, 75600, "KJFK", 390)};
  bgl::FlightPlan p3;
  p3.planId = 3;
  p3.aircraftId = 0;
  p3.tailNumber = "F-SHORT";
  p3.periodCode = kDayCode;
  p3.legs = {Leg(41175, 60750, "LFPG", 240), Leg(64125, 67500, "EGLL", 250)};
  f.flightPlans = {p1, p2, p3};
  // Windows: the first two around noon; the third entry of plan 1 lies in the evening.
  f.cellSchedules = {
      {ColumnOf(kEgll.lon),
       RowOf(kEgll.lat),
       {{1, T(41175), T(67500)}, {2, T(20925), T(45900)}},
       std::nullopt},
      {static_cast<uint16_t>(ColumnOf(kEgll.lon) + 1),
       static_cast<uint16_t>(RowOf(kEgll.lat) - 1),
       {{3, T(41850), T(60750)}, {1, T(60750), T(66825)}},
       std::nullopt},
  };
  return f;
}

const Flight* FlightOfTail(const std::string& tail) {
  for (const Flight& f : kFlights) {
    if (tail == f.tail) return &f;
  }
  return nullptr;
}

std::vector<json> ReadTrace(const fs::path& path) { return test_support::ReadTrace(path.string()); }

TEST(EndToEnd, ObjectsAreCreatedInCruiseAndReplacedAtEveryRebuild) {
  const fs::path scratch = ScratchDir("end_to_end");
  const fs::path root = scratch / "root";
  bgl::SaveDataSet(root.string(), DataSet(), bgl::TaxiFile{});
  const fs::path trace = scratch / "trace.jsonl";
  // 12:00 to 12:19 in one-minute frames: rebuilds at 12:00 and 12:15, then unload.
  const std::string command =
      std::string("\"") + WT_SIM_PATH + "\" --root \"" + root.string() + "\" --plugin \"" + WT_PLUGIN_PATH +
      "\" --position 51.4775,-0.4614 --time 12:00 --duration 20m" + " --step 60 --strict --trace \"" +
      trace.string() + "\" > \"" + (scratch / "summary.txt").string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::vector<json> lines = ReadTrace(trace);
  ASSERT_FALSE(lines.empty());

  std::map<int, std::string> tailOf;          // object number -> tail number
  std::map<int, int> createdAt, destroyedAt;  // object number -> line index
  std::set<int> rebuildFrames;
  std::size_t lastTick = 0;  // the last line of a frame tick's own calls
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const json& line = lines[i];
    ASSERT_FALSE(line.contains("fault")) << line.dump();
    const std::string call = line.value("call", "");
    if (call == "HostGetTimeOfDay") lastTick = i;
    if (call == "HostDestroyObject") destroyedAt[line["object"].get<int>()] = static_cast<int>(i);
    if (call != "HostCreateObject") continue;
    ASSERT_FALSE(line["result"].is_null()) << line.dump();
    const int object = line["result"].get<int>();
    createdAt[object] = static_cast<int>(i);
    rebuildFrames.insert(line["frame"].get<int>());

    // Activation, then the names, position, orientation and speed, one after another.
    ASSERT_LT(i + 5, lines.size());
    const char* order[] = {"HostActivateObject", "HostSetObjectNames", "HostSetPosition",
                           "HostSetOrientation", "HostSetSpeed"};
    for (std::size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(lines[i + 1 + k]["call"], order[k]) << lines[i + 1 + k].dump();
      EXPECT_EQ(lines[i + 1 + k]["object"], object);
    }
    const std::string tail = lines[i + 2]["names"][0];
    EXPECT_EQ(lines[i + 2]["names"][1], tail);
    const Flight* flight = FlightOfTail(tail);
    ASSERT_NE(flight, nullptr) << tail;
    tailOf[object] = tail;
    EXPECT_EQ(line["model"], flight->model);

    // Where the flight is at this frame's clock, worked out on the reference sphere.
    const double clock = line["clock"].get<double>();
    // At the departure airport for the first 900 s and again once past the route's end
    // (F-SHORT at 12:15 has flown 270 nm of its 188).
    double flownNm = (clock - 900 - flight->departTime) * flight->knots / 3600.0;
    const double routeNm =
        sphere_reference::DistanceNm(flight->from.lat, flight->from.lon, flight->to.lat, flight->to.lon);
    if (flownNm < 0 || flownNm > routeNm) flownNm = 0;
    const sphere_reference::Degrees at = sphere_reference::Towards(flight->from.lat, flight->from.lon,
                                                                   flight->to.lat, flight->to.lon, flownNm);
    const json& position = lines[i + 3]["position"];
    EXPECT_NEAR(position[0].get<double>(), at.lat * 3600.0, 0.5) << tail << " at " << clock;
    EXPECT_NEAR(position[1].get<double>(), 1296000.0 + at.lon * 3600.0, 0.5) << tail << " at " << clock;
    EXPECT_EQ(position[2].get<double>(), flight->flightLevel * 100.0);
    const json& orientation = lines[i + 4]["orientation"];
    EXPECT_NEAR(
        orientation[1].get<double>() * 180.0 / sphere_reference::kPi,
        sphere_reference::CourseDeg(flight->from.lat, flight->from.lon, flight->to.lat, flight->to.lon),
        1e-3);
    EXPECT_EQ(orientation[0].get<double>(), 0.0);
    EXPECT_NEAR(lines[i + 5]["speed"].get<double>(), flight->knots * 6077.0 / 3600.0, 1e-3);
  }

  // Two rebuilds, each creating the three flights in their windows.
  EXPECT_EQ(rebuildFrames, (std::set<int>{1, 16}));
  ASSERT_EQ(createdAt.size(), 6u);
  std::multiset<std::string> tails;
  for (const auto& [object, tail] : tailOf) tails.insert(tail);
  EXPECT_EQ(tails,
            (std::multiset<std::string>{"F-SHORT", "F-SHORT", "G-JETAA", "G-JETAA", "N12345", "N12345"}));

  // Every object is destroyed once: the first three at the second rebuild,
  // before anything new is created, the last three at unload, after the last tick.
  ASSERT_EQ(destroyedAt.size(), createdAt.size());
  int firstOfSecond = static_cast<int>(lines.size());
  for (const auto& [object, index] : createdAt) {
    if (lines[static_cast<std::size_t>(index)]["frame"] == 16) firstOfSecond = std::min(firstOfSecond, index);
  }
  for (const auto& [object, index] : createdAt) {
    SCOPED_TRACE(object);
    const int destroyed = destroyedAt.at(object);
    EXPECT_GT(destroyed, index);
    if (lines[static_cast<std::size_t>(index)]["frame"] == 1) {
      EXPECT_EQ(lines[static_cast<std::size_t>(destroyed)]["frame"], 16);
      EXPECT_LT(destroyed, firstOfSecond);
    } else {
      EXPECT_GT(destroyed, static_cast<int>(lastTick));
    }
  }
}

}  // namespace
