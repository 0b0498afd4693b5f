#pragma once

#include <cstdint>
#include <span>

#include "data/schedule_time.h"

namespace wt {

// In-memory records of the two data files. Each section's records lie in one
// array in file order (the airports in code order), and the legs of a plan,
// the entries of a cell schedule and the nodes of a taxi path lie next to one
// another in storage owned by the same TrafficLists. Every field is written by
// the readers; the records are read-only once loading has finished.

struct AirportRecord {
  int32_t latDegrees;  // whole degrees, truncated toward zero, negative south
  float latMinutes;    // same sign as latDegrees, magnitude below 60
  int32_t lonDegrees;  // whole degrees, truncated toward zero, negative west
  float lonMinutes;    // same sign as lonDegrees
  int32_t elevation;   // metres
  char icao[5];        // NUL-padded to four characters; icao[4] is always NUL
};

struct AircraftRecord {
  uint16_t id;           // low 16 bits of the file's aircraft id, plus 1
  uint16_t cruiseSpeed;  // knots
  char title[104];       // model title, NUL-terminated (103 characters at most)
};

struct FlightLeg {
  uint32_t departTime;    // seconds within the repeat period
  uint32_t arriveTime;    // seconds within the repeat period
  uint16_t flightLevel;   // cruise altitude in hundreds of feet (bits 0-9)
  uint16_t flightNumber;  // 0..16383 (bits 10-23)
  uint8_t legFlag;        // bit 24
  char arriveIcao[5];     // the airport the leg flies to; arriveIcao[4] is NUL
};

struct FlightPlan {
  uint32_t planId;
  uint32_t aircraftId;    // the file's aircraft id plus 1: an AircraftRecord's id
  char tailNumber[8];     // NUL-padded, not terminated when all 8 are used
  const FlightLeg* legs;  // legCount legs in flying order; null when there are none
  uint32_t legCount;      // legs read: fewer than the size declares when the file ends early
  uint8_t percent;        // bits 0-7 of the packed word
  uint8_t periodCode;     // bits 8-11: index into RepeatPeriodHours (8..15 have none)
  uint8_t planFlag;       // bit 12

  std::span<const FlightLeg> Legs() const { return {legs, legCount}; }
};

// The window times are kept as the file packs them (each word carries its own
// period code) and unpacked when read: an entry takes no more memory than in
// the file, and cell entries are most of a traffic file.
struct CellEntry {
  uint32_t planId;
  uint16_t packedStart;  // packed schedule time
  uint16_t packedEnd;    // packed schedule time

  // Seconds within the plan's repeat period.
  uint32_t WindowStart() const { return UnpackScheduleTime(packedStart); }
  // May be below WindowStart(): the window runs across the period's end.
  uint32_t WindowEnd() const { return UnpackScheduleTime(packedEnd); }
};

struct CellSchedule {
  uint16_t cellColumn;       // 0..383 eastward from 180 degrees west
  uint16_t cellRow;          // 0..255 southward from the North Pole
  uint32_t entryCount;       // entries read: (record size - 8) / 8 unless the file ends early
  const CellEntry* entries;  // entryCount entries in file order; null when there are none

  std::span<const CellEntry> Entries() const { return {entries, entryCount}; }
};

// The node kinds the ground sequences tell apart; a node of any other kind is
// plain taxiway.
enum class NodeKind : uint16_t {
  kStand = 1,         // an arrival placed on or past it stands there
  kFastTaxi = 22,     // departures taxi it at 40 ft/s
  kTakeoffRoll = 30,  // departures roll it at 100 knots
};

// The code letters of a taxi path: its direction, and in their case how high
// the aircraft rides on the ground (10 ft on an upper-case path, 5 ft on a
// lower-case one).
enum class PathCode : char {
  kArrival = 'A',
  kArrivalLow = 'a',
  kDeparture = 'D',
  kDepartureLow = 'd',
};

inline constexpr bool IsNodeKind(uint16_t kind, NodeKind named) {
  return kind == static_cast<uint16_t>(named);
}
inline constexpr bool IsPathCode(char code, PathCode named) { return code == static_cast<char>(named); }

struct TaxiNode {
  uint16_t kind;       // as in the file; NodeKind names the ones with a meaning
  uint16_t extraCode;  // shown by the taxi path dump only
  double heading;      // radians
  double length;       // feet
  double latitude;     // end point of the segment, arc-seconds
  double longitude;    // arc-seconds, as the host reads them
};

struct TaxiPath {
  char icao[4];           // NUL-padded, not terminated when four characters long
  uint16_t flightNumber;  // the legs this path serves
  char pathCode;          // as in the file; PathCode names the ones ever selected
  double latitude;        // reference point, arc-seconds
  double longitude;       // arc-seconds
  const TaxiNode* nodes;  // nodeCount nodes in travel order; null when there are none
  uint32_t nodeCount;
  // 1 when a coordinate, heading or length lies outside what the plug-in
  // uses (data/value_limits.h): the lookups never find the path.
  uint8_t outOfRange;

  std::span<const TaxiNode> Nodes() const { return {nodes, nodeCount}; }
};

}  // namespace wt
