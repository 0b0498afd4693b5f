#pragma once

// A small world in FlightGear's and X-Plane's formats, written by hand for the
// importer's tests: three airports around 50 N 8 E and one the airport file
// lacks; a hub with a FlightGear ground network, a spoke with two ramp
// starts and no network, a spoke with neither; pools that chain into circuits
// and pools that cannot.

#include <string>
#include <vector>

namespace import_fixtures {

// The hub: runway 09/27 of 10,000 ft along the parallel 50 N from 8 E, three
// parkings north of it joined by a parallel taxiway with three connectors.
inline constexpr const char* kHub = "EAAA";
inline constexpr double kHubLat = 50.0, kHubLon = 8.0;
// A spoke 40 nm north-east: runway 18/36, two ramp starts (one sized for code C).
inline constexpr const char* kRampSpoke = "EBBB";
// A spoke 40 nm south-west: runway 04/22 only.
inline constexpr const char* kBareSpoke = "ECCC";
// Named by a flight, missing from the airport file.
inline constexpr const char* kMissing = "EXXX";

// apt.dat (version 1100) with the three airports.
std::string AptDatText();
// The hub's ground network (parking.xml).
std::string HubGroundNetText();
// One <aircraft> and one <flight> of a FlightGear traffic file (airline and
// livery "TST", flight type gate, cruise at 200).
struct FgAircraftLine {
  const char* pool;
  const char* type;
  const char* registration;
  const char* home;
  const char* performanceClass;
  int radius;  // metres
};
struct FgFlightLine {
  const char* callsign;
  const char* pool;
  const char* from;
  const char* depart;  // "d/HH:MM:SS" or "HH:MM:SS"
  const char* to;
  const char* arrive;
  const char* repeat;  // "WEEK", "24Hr", ...
};
std::string TrafficXml(const std::vector<FgAircraftLine>& aircraft, const std::vector<FgFlightLine>& flights);

// Traffic: pool TST-320 (three aircraft based at the hub) flying out and back
// on Wednesdays and one evening flight that ends the day at a spoke; pool
// TST-738 (one aircraft) flying a daily pair across midnight; pool TST-E90
// (one aircraft) with two flights at once; a flight to the missing airport.
std::string TrafficText();

// Writes ROOT/Airports/apt.dat, ROOT/AI/Airports/EAAA/parking.xml and
// ROOT/AI/Traffic/T/TST.xml: the layout `import --fgdata ROOT` reads.
void WriteFgData(const std::string& root);
// The same with other traffic in TST.xml.
void WriteFgData(const std::string& root, const std::string& traffic);

// A hub of three parallel runways and one across them, and a spoke of one
// runway 38 nm north-east, both in the westerlies: the hub's runways run
// east-west, 10,000 ft long from 5 E, 3,000 ft apart (09L/27R north, 09C/27C
// on 52 N, 09R/27L south), 18/36 (9,000 ft) crosses the three 1,000 ft from
// their east ends; `stands` ramp starts 150 ft apart lie 2,000 ft north of 52 N. The
// spoke has 60 ramp starts.
inline constexpr const char* kRunwayHub = "EPPP";
inline constexpr const char* kRunwaySpoke = "ESSS";
inline constexpr double kRunwayHubLat = 52.0, kRunwayHubLon = 5.0;
inline constexpr double kRunwayHubSpacingFeet = 3000;
std::string RunwayHubAptText(int stands);
// `aircraft` airliners (A320s, D-ARAA, D-ARAB, ...) based at the spoke, all
// leaving it on Wednesday at 08:00 for the hub (40 minutes) and flying back
// from 11:00, two minutes apart; and two that fly one leg only, their days
// closed by unseen positioning legs: D-AROA from the hub at 09:30, D-AROB to
// it at 06:40.
std::string RushHourTraffic(int aircraft);
// ROOT/Airports/apt.dat with those two and ROOT/AI/Traffic/T/TST.xml.
void WriteRunwayHubData(const std::string& root, const std::string& traffic, int stands = 40);

// Point `eastFeet`, `northFeet` from the hub's runway start (09 threshold).
void HubPoint(double eastFeet, double northFeet, double* latDeg, double* lonDeg);

}  // namespace import_fixtures
