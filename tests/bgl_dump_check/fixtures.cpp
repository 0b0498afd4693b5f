#include "bgl_dump_check/fixtures.h"

#include <filesystem>

namespace fixtures {
namespace {

constexpr uint8_t kDay = 6;  // period code of 24 hours

uint16_t At(int hours, int minutes) {
  return bgl::PackScheduleTime(static_cast<uint32_t>(hours * 3600 + minutes * 60), kDay);
}

bgl::Airport MakeAirport(const char* icao, double latitude, double longitude, int32_t metres) {
  return {icao, bgl::RawLatitude(latitude), bgl::RawLongitude(longitude), metres};
}

bgl::Leg MakeLeg(int departHour, int departMinute, int arriveHour, int arriveMinute, const char* to,
                 uint16_t level, uint16_t flight) {
  bgl::Leg leg;
  leg.departTime = At(departHour, departMinute);
  leg.arriveTime = At(arriveHour, arriveMinute);
  leg.arriveIcao = to;
  leg.flightLevel = level;
  leg.flightNumber = flight;
  return leg;
}

// London to Frankfurt as flight 100, back as flight 101.
std::vector<bgl::Leg> RoundTrip() {
  return {MakeLeg(6, 0, 7, 30, "EDDF", 350, 100), MakeLeg(9, 0, 10, 30, "EGLL", 360, 101)};
}

bgl::FlightPlan MakePlan(uint32_t planId, uint32_t aircraftId, const char* tail, std::vector<bgl::Leg> legs) {
  bgl::FlightPlan plan;
  plan.planId = planId;
  plan.aircraftId = aircraftId;
  plan.tailNumber = tail;
  plan.periodCode = kDay;
  plan.legs = std::move(legs);
  return plan;
}

bgl::TaxiPath MakePath(const char* icao, char code, uint16_t flight) {
  bgl::TaxiPath path;
  path.icao = icao;
  path.pathCode = code;
  path.flightNumber = flight;
  path.latitude = 185319.0;
  path.longitude = -1661.0;
  path.nodes = {{1, 0, 1.5, 1200.0, 185320.0, -1650.0}, {30, 2, 3.1, 600.0, 185330.0, -1640.0}};
  return path;
}

void AddPathPair(bgl::TaxiFile& file, const char* icao, uint16_t flight) {
  file.paths.push_back(MakePath(icao, 'A', flight));
  file.paths.push_back(MakePath(icao, 'D', flight));
}

}  // namespace

bgl::TrafficFile CleanTraffic() {
  bgl::TrafficFile file;
  file.airports = {MakeAirport("EGLL", 51.4775, -0.4614, 25), MakeAirport("EDDF", 50.0333, 8.5706, 111)};
  // 283 kt flies the 353 nm between the two in 75 minutes, as the schedule has it.
  file.aircraft = {{0, 283, "Wendrel Jet 200", std::nullopt}};
  file.flightPlans = {MakePlan(1, 0, "D-AIRA", RoundTrip())};
  file.cellSchedules = {{kCleanColumn, kCleanRow, {{1, At(6, 30), At(10, 0)}}, std::nullopt}};
  file.dataCount = 4;
  return file;
}

bgl::TaxiFile CleanTaxi() {
  bgl::TaxiFile file;
  AddPathPair(file, "EDDF", 100);
  AddPathPair(file, "EGLL", 101);
  return file;
}

bgl::TrafficFile TrafficWithFindings() {
  bgl::TrafficFile file = CleanTraffic();
  // duplicate-airport
  file.airports.push_back(MakeAirport("EGLL", 51.47, -0.46, 24));
  // duplicate-aircraft, long-title
  file.aircraft.push_back({0, 300, "Wendrel Jet 200 second copy", std::nullopt});
  file.aircraft.push_back({5, 300, std::string(101, 'T'), std::nullopt});
  // unknown-aircraft
  file.flightPlans.push_back(MakePlan(2, 9, "D-AIRB", RoundTrip()));
  // unknown-airport
  file.flightPlans.push_back(MakePlan(
      3, 0, "D-AIRC", {MakeLeg(6, 0, 7, 0, "LFPG", 300, 300), MakeLeg(8, 0, 9, 0, "EGLL", 300, 101)}));
  // airport-case: the index search for "eddf" ends on EGLL
  file.flightPlans.push_back(MakePlan(
      4, 0, "D-AIRD", {MakeLeg(6, 0, 7, 0, "eddf", 300, 400), MakeLeg(8, 0, 9, 0, "EGLL", 300, 101)}));
  // period-code
  bgl::FlightPlan badPeriod = MakePlan(5, 0, "D-AIRE", RoundTrip());
  badPeriod.periodCode = 9;
  file.flightPlans.push_back(badPeriod);
  // no-departure-path (EDDF 500 has only an arrival path), no-arrival-path (EGLL 501 only a departure path)
  file.flightPlans.push_back(MakePlan(
      6, 0, "D-AIRF", {MakeLeg(6, 0, 7, 30, "EDDF", 300, 500), MakeLeg(9, 0, 10, 30, "EGLL", 300, 501)}));
  // duplicate-plan
  file.flightPlans.push_back(MakePlan(1, 0, "D-DUPE", RoundTrip()));
  // arrival-after-cruise (30 minutes after the cruise ends), arrival-before-cruise (30 minutes before)
  file.flightPlans.push_back(MakePlan(
      9, 0, "D-AIRI", {MakeLeg(6, 0, 8, 0, "EDDF", 350, 100), MakeLeg(9, 0, 10, 0, "EGLL", 360, 101)}));
  // size-remainder: the last plan of its section, so nothing after it is misread
  bgl::FlightPlan remainder = MakePlan(8, 0, "D-AIRH", RoundTrip());
  remainder.recordSize = 22 + 12 * 2 + 6;
  file.flightPlans.push_back(remainder);
  // missing-plan, no-leg (a window start equal to a departure time selects no leg)
  file.cellSchedules[0].entries.push_back({77, At(6, 30), At(10, 0)});
  file.cellSchedules[0].entries.push_back({1, At(6, 0), At(10, 0)});
  // duplicate-cell
  file.cellSchedules.push_back({kCleanColumn, kCleanRow, {{2, At(6, 30), At(10, 0)}}, std::nullopt});
  // overlapping-windows: plan 1 in the next cell from 09:50, while its window above runs to 10:00
  file.cellSchedules.push_back({kCleanColumn + 1, kCleanRow, {{1, At(9, 50), At(11, 0)}}, std::nullopt});
  return file;
}

bgl::TaxiFile TaxiWithFindings() {
  bgl::TaxiFile file = CleanTaxi();
  AddPathPair(file, "LFPG", 300);
  AddPathPair(file, "eddf", 400);
  file.paths.push_back(MakePath("EDDF", 'A', 500));
  file.paths.push_back(MakePath("EGLL", 'D', 501));
  return file;
}

void WriteCommandLineFixtures(const std::string& dir) {
  namespace fs = std::filesystem;
  const fs::path root(dir);
  bgl::SaveDataSet((root / "clean").string(), CleanTraffic(), CleanTaxi());
  bgl::SaveDataSet((root / "findings").string(), TrafficWithFindings(), TaxiWithFindings());
  bgl::Bytes cut = bgl::WriteTrafficFile(CleanTraffic());
  cut.resize(cut.size() - 5);  // inside the last cell entry
  bgl::SaveFile((root / "truncated" / "database" / "traffic.bgl").string(), cut);
  bgl::SaveFile((root / "truncated" / "database" / "taxipark.bgl").string(), bgl::WriteTaxiFile(CleanTaxi()));
  fs::create_directories(root / "missing" / "database");
  fs::create_directories(root / "directory" / "database" / "traffic.bgl");
  fs::create_directories(root / "directory" / "database" / "taxipark.bgl");
}

}  // namespace fixtures
