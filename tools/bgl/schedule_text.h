#pragma once

// The text schedule that traffic designers write: airports, aircraft, flight
// plans with their legs, and arrival and departure taxi paths. One record per
// line, '#' starts a comment. docs/schedule-format.md describes the format.

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace schedule {

// Where a record was written, for error messages.
struct SourceLine {
  std::string file;
  int line = 0;
};

struct Error {
  SourceLine at;
  std::string reason;
};

// "file:line: reason"
std::string FormatError(const Error& error);

struct Airport {
  SourceLine at;
  std::string icao;         // 1..4 characters
  double latitudeDeg = 0;   // north positive
  double longitudeDeg = 0;  // east positive
  int32_t elevationMetres = 0;
};

struct Aircraft {
  SourceLine at;
  uint32_t id = 0;  // 0..65534
  uint32_t cruiseKnots = 0;
  std::string title;  // 1..103 characters
};

struct Leg {
  SourceLine at;
  uint32_t departSeconds = 0;  // seconds within the plan's period, as written
  uint32_t arriveSeconds = 0;
  std::string destination;    // airport code
  uint32_t flightLevel = 0;   // hundreds of feet, 0..1023
  uint32_t flightNumber = 0;  // 0..16383
  bool legFlag = false;
};

struct Plan {
  SourceLine at;
  uint32_t planId = 0;
  uint32_t aircraftId = 0;
  std::string tailNumber;  // 1..8 characters
  uint32_t periodHours = 24;
  uint32_t percent = 100;
  bool planFlag = false;
  std::vector<Leg> legs;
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
  std::string icao;
  char code = 'A';                      // 'A', 'a', 'D' or 'd'
  std::vector<uint32_t> flightNumbers;  // one path record is written per flight number
  double latitudeDeg = 0;               // reference point
  double longitudeDeg = 0;
  std::vector<Node> nodes;
};

struct Schedule {
  std::vector<Airport> airports;
  std::vector<Aircraft> aircraft;
  std::vector<Plan> plans;
  std::vector<Path> paths;
};

// Limits of the data files and of the plug-in that reads them.
inline constexpr uint32_t kMaxFlightNumber = 16383;  // 14 bits of the leg word
inline constexpr uint32_t kMaxFlightLevel = 1023;    // 10 bits of the leg word
inline constexpr uint32_t kMaxAircraftId = 65534;    // the reader keeps id + 1 in 16 bits
inline constexpr std::size_t kMaxTitleLength = 103;
inline constexpr std::size_t kMaxTailLength = 8;
// Every leg needs a departure and a later arrival among the 8192 packed times of its period.
inline constexpr std::size_t kMaxLegsPerPlan = 4096;

// Reads the text; appends the records to *schedule and every syntax error to
// *errors. fileName only labels the errors.
void ParseSchedule(std::istream& in, const std::string& fileName, Schedule* schedule,
                   std::vector<Error>* errors);

// Checks what the syntax alone cannot: codes and ids that are unknown or
// duplicated, periods, limits, and leg times that do not close the circuit
// once packed into the plan's period.
void ValidateSchedule(const Schedule& schedule, std::vector<Error>* errors);

// "HH:MM" or "HH:MM:SS" (hours may exceed 23 for weekly periods) in seconds.
std::optional<uint32_t> ParseClockTime(const std::string& text);

// The period code of a repeat period in hours, if it is one of 1, 2, 4, 6, 8, 12, 24, 168.
std::optional<uint8_t> PeriodCodeOfHours(uint32_t hours);

}  // namespace schedule
