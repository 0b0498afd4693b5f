#pragma once

// FlightGear's AI traffic files (AI/Traffic/X/XXX.xml): a <trafficlist> of
// <aircraft> (model, livery, airline, home port, the pool it belongs to, type,
// registration, ...) and <flight> records that name a pool through
// <required-aircraft>. The reader keeps every field as text with the line it
// came from; times and repeats are interpreted by day_flights.

#include <string>
#include <vector>

#include "tools/import/import_issues.h"

namespace fgimport {

struct FgAircraft {
  SourceRef at;
  std::string model;  // FlightGear model path, e.g. "Aircraft/A320/Models/A320-KLM.xml"
  std::string livery;
  std::string airline;
  std::string homePort;
  std::string pool;  // <required-aircraft>
  std::string acType;
  std::string flightType;        // gate, cargo, ga, ...
  std::string performanceClass;  // jet_transport, heavy_jet, turboprop_transport, light_aircraft, ...
  std::string registration;
  double radiusMetres = 0;  // 0 when not given
  bool heavy = false;
};

struct FgFlight {
  SourceRef at;
  std::string callsign;
  std::string pool;  // <required-aircraft>
  std::string departPort, departTime;
  std::string arrivePort, arriveTime;
  std::string cruiseAlt;  // hundreds of feet, as written
  std::string repeat;     // "WEEK" or "<N>Hr"
};

struct TrafficInput {
  std::vector<FgAircraft> aircraft;
  std::vector<FgFlight> flights;
  std::size_t files = 0;
};

// Reads one traffic file and appends its records. XML that is not well formed
// is reported with its line ("xml-error"); the records completed before that
// line are kept. A <flight> written inside its <aircraft> (the older layout)
// gets the aircraft's registration as its pool and is counted as its own pool
// of one.
void ReadTrafficFile(const std::string& path, TrafficInput* input, IssueLog* issues);

// Reads a file, or every *.xml below a folder (sorted by path, so the result
// does not depend on the order the file system lists them in).
void ReadTrafficPath(const std::string& path, TrafficInput* input, IssueLog* issues);

}  // namespace fgimport
