#pragma once

// The schedule a traffic designer writes, as the compiler takes it: airports,
// aircraft, flight plans with their legs, and arrival and departure taxi paths.
// The text schedule (schedule_text.h, docs/schedule-format.md) is read into
// it; other tools (an importer) may build it in code and hand it to the
// compiler (compile_build.h) directly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/file_format.h"
#include "data/value_limits.h"

using namespace wt;

namespace schedule {

// Where a record was written, for messages: a file (shared by all records of
// it) and a line; a record built in code may leave both empty.
struct SourceLine {
  std::shared_ptr<const std::string> file;
  int line = 0;

  SourceLine() = default;
  SourceLine(std::shared_ptr<const std::string> fileName, int lineNumber)
      : file(std::move(fileName)), line(lineNumber) {}
  SourceLine(const std::string& fileName, int lineNumber)
      : file(std::make_shared<const std::string>(fileName)), line(lineNumber) {}

  const std::string& FileName() const;
};

// A problem of the schedule: "file:line: reason".
struct Error {
  SourceLine at;
  std::string reason;
};
std::string FormatError(const Error& error);

struct Airport {
  SourceLine at;
  std::string icao;         // 1..4 printable characters; letter case does not tell airports apart
  double latitudeDeg = 0;   // north positive
  double longitudeDeg = 0;  // east positive
  int32_t elevationMetres = 0;
};

struct Aircraft {
  SourceLine at;
  uint32_t id = 0;           // 0..65534, as written in the file
  uint32_t cruiseKnots = 0;  // 1..65535
  std::string title;         // 1..103 characters
};

struct Leg {
  SourceLine at;
  uint32_t departSeconds = 0;  // within the plan's period, as written
  uint32_t arriveSeconds = 0;
  std::string destination;    // an airport's code, in any letter case
  uint32_t flightLevel = 0;   // hundreds of feet, 0..1023
  uint32_t flightNumber = 0;  // 0..16383
  bool legFlag = false;
  // Flown unseen, only to move the aircraft: no window of its own cruise
  // (schedule_cells.h); it may arrive as the next leg departs.
  bool positioning = false;
};

struct Plan {
  SourceLine at;
  uint32_t planId = 0;
  uint32_t aircraftId = 0;  // an Aircraft's id
  std::string tailNumber;   // 1..8 characters
  uint32_t periodHours = 24;
  uint32_t percent = 100;
  bool planFlag = false;
  std::vector<Leg> legs;  // a closed circuit, in flying order
};

struct Node {
  SourceLine at;
  uint32_t kind = 0;
  uint32_t extraCode = 0;
  double latitudeDeg = 0;  // end point of the segment
  double longitudeDeg = 0;
  std::optional<double> headingDeg;  // default: course from the segment's start to its end
  std::optional<double> lengthFt;    // default: distance from the segment's start to its end
};

struct Path {
  SourceLine at;
  std::string icao;                     // an airport's code, in any letter case
  char code = 'A';                      // 'A', 'a' (arrival) or 'D', 'd' (departure)
  std::vector<uint32_t> flightNumbers;  // one path record is written per flight number
  double latitudeDeg = 0;               // reference point
  double longitudeDeg = 0;
  std::vector<Node> nodes;
};

struct Schedule {
  SourceLine source;  // the schedule as a whole: its file, line 0
  std::vector<Airport> airports;
  std::vector<Aircraft> aircraft;
  std::vector<Plan> plans;
  std::vector<Path> paths;
};

// Limits of the data files and of the plug-in that reads them.
inline constexpr uint32_t kMaxFlightNumber = ::kMaxFlightNumber;  // 14 bits of the leg word
inline constexpr uint32_t kMaxFlightLevel = ::kMaxFlightLevel;    // 10 bits of the leg word
inline constexpr uint32_t kMaxAircraftId = kMaxAircraftFileId;    // the reader keeps id + 1 in 16 bits
inline constexpr std::size_t kMaxTitleLength = kMaxTitleCharacters;
inline constexpr std::size_t kMaxTailLength = kTailNumberFieldBytes;
// Every leg needs a departure and a later arrival among the 8192 packed times of its period.
inline constexpr std::size_t kMaxLegsPerPlan = 4096;
// A taxi path's nodes: the largest airports' ground networks give routes of a
// few hundred nodes; a path of more is a mistake (and is written again for
// every flight number it serves).
inline constexpr std::size_t kMaxNodesPerPath = 1000;
// A node's heading, when given: degrees within one turn either way.
inline constexpr double kMaxHeadingDegrees = 360.0;
// A node's segment, given or worked out from its two points, is what the
// plug-in takes (data/value_limits.h): at most 10 nautical miles.
inline constexpr double kMaxSegmentFeet = kMaxTaxiSegmentFeet;
// Both files are addressed by 32-bit positions (data/file_format.h).
inline constexpr uint64_t kMaxFileBytes = kMaxDataFileBytes;

}  // namespace schedule
