// Writes a few well-formed data files as seeds for the fuzz targets.
#include <cstdio>
#include <string>

#include "tools/bgl_writer/bgl_writer.h"

namespace {

bgl::TrafficFile SeedTraffic() {
  bgl::TrafficFile f;
  f.airports = {{"KSEA", bgl::RawLatitude(47.45), bgl::RawLongitude(-122.3), 132},
                {"KPDX", bgl::RawLatitude(45.59), bgl::RawLongitude(-122.6), 9}};
  f.aircraft = {{0, 450, "Boeing 737-800", std::nullopt}};
  bgl::FlightPlan plan;
  plan.planId = 1;
  plan.tailNumber = "N12345AB";
  plan.legs = {
      {bgl::PackScheduleTime(3600, 6), bgl::PackScheduleTime(7200, 6), "KPDX", 250, 101, true, false},
      {bgl::PackScheduleTime(9000, 6), bgl::PackScheduleTime(12600, 6), "KSEA", 240, 102, false, false}};
  f.flightPlans = {plan};
  f.cellSchedules = {
      {53, 60, {{1, bgl::PackScheduleTime(3600, 6), bgl::PackScheduleTime(7200, 6)}}, std::nullopt}};
  return f;
}

bgl::TaxiFile SeedTaxi() {
  bgl::TaxiFile f;
  for (char code : {'A', 'D'}) {
    bgl::TaxiPath path;
    path.icao = "KSEA";
    path.pathCode = code;
    path.flightNumber = 101;
    path.latitude = 170820.0;
    path.longitude = 855720.0;
    path.nodes = {{1, 0, 0.5, 1200.0, 170821.0, 855721.0}, {30, 0, 1.5, 800.0, 170822.0, 855722.0}};
    f.paths.push_back(path);
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    bgl::SaveFile(dir + "/traffic/seed.bgl", bgl::WriteTrafficFile(SeedTraffic()));
    bgl::SaveFile(dir + "/taxi/seed.bgl", bgl::WriteTaxiFile(SeedTaxi()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
