/*
 * Builds small traffic and taxi data sets for tests and runs the readers over bytes in memory.
 * SmallTraffic and SmallTaxi return plain values that a test can alter before writing them out.
 * ReadTraffic and ReadTaxi put a ByteCursor over the bytes and return the reader's status, while
 * the records go into the caller's lists.
 */
#include "data/data_fixtures.h"

#include "data/byte_cursor.h"
#include "data/taxi_file.h"
#include "data/traffic_sections.h"

using namespace wt;

namespace fixture {

bgl::TrafficFile SmallTraffic() {
  bgl::TrafficFile f;
  f.dataCount = 4;
  f.airports = {
      {"KSEA", bgl::RawLatitude(47.45), bgl::RawLongitude(-122.3), 132},
      {"EGLL", bgl::RawLatitude(51.47), bgl::RawLongitude(-0.46), 25},
      {"KPDX", bgl::RawLatitude(45.59), bgl::RawLongitude(-122.6), 9},
  };
  f.aircraft = {
      {0, 450, "Boeing 737-800", std::nullopt},
      {1, 280, "Dash 8", std::nullopt},
  };
  // Plan p = 1 gets id 11, aircraft 1 and tail number N101; its legs run from 7200 to 10800 and
  // from 14400 to 18000, as flights 101 and 201.
  for (uint32_t p = 0; p < 3; ++p) {
    bgl::FlightPlan plan;
    plan.planId = 10 + p;
    plan.aircraftId = p % 2;
    plan.tailNumber = "N" + std::to_string(100 + p);
    plan.percent = 90;
    plan.periodCode = 6;
    plan.legs = {
        {bgl::PackScheduleTime(3600 * (p + 1), 6), bgl::PackScheduleTime(3600 * (p + 2), 6), "KPDX", 250,
         static_cast<uint16_t>(100 + p), true, false},
        {bgl::PackScheduleTime(3600 * (p + 3), 6), bgl::PackScheduleTime(3600 * (p + 4), 6), "KSEA", 240,
         static_cast<uint16_t>(200 + p), false, true},
    };
    f.flightPlans.push_back(plan);
  }
  // Entries refer to plans by the ids 10 to 12 set above. The second entry starts at 7200 and ends
  // at 600, so its end is below its start.
  f.cellSchedules = {
      {53,
       60,
       {{10, bgl::PackScheduleTime(3600, 6), bgl::PackScheduleTime(7200, 6)},
        {11, bgl::PackScheduleTime(7200, 6), bgl::PackScheduleTime(600, 6)}},
       std::nullopt},
      {54, 61, {{12, 0, bgl::PackScheduleTime(43200, 6)}, {10, 1, 2}}, std::nullopt},
  };
  return f;
}

bgl::TaxiFile SmallTaxi(int count) {
  bgl::TaxiFile f;
  for (int i = 0; i < count; ++i) {
    bgl::TaxiPath path;
    path.icao = "KSEA";
    // Codes alternate from A, so two or more paths cover both.
    path.pathCode = i % 2 == 0 ? 'A' : 'D';
    path.flightNumber = static_cast<uint16_t>(100 + i);
    path.latitude = 170820.0 + i;
    path.longitude = 855720.5 - i;
    path.nodes = {{1, 7, 0.5, 1200.0, 170821.25, 855721.75}, {30, 0, 3.25, 800.5, 170822.0, 855722.0}};
    f.paths.push_back(path);
  }
  return f;
}

// Returns the name so that a call can stand where a path is needed.
std::string Save(const std::string& name, const bgl::Bytes& bytes) {
  bgl::SaveFile(name, bytes);
  return name;
}

LoadStatus ReadTraffic(const bgl::Bytes& bytes, TrafficLists& lists, LoadReport* report) {
  ByteCursor cursor(bytes.data(), bytes.size());
  return ReadTrafficData(cursor, lists, report);
}

LoadStatus ReadTaxi(const bgl::Bytes& bytes, TrafficLists& lists, LoadReport* report) {
  ByteCursor cursor(bytes.data(), bytes.size());
  return ReadTaxiData(cursor, lists, report, nullptr);
}

}  // namespace fixture
