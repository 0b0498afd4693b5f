#pragma once

#include <cstdint>

// In-memory records of the two data files. Each record is a zero-filled block
// from the database's RecordArena, linked into a singly linked list in file
// order; fields the readers do not fill stay zero. The records are read-only
// once loading has finished.

struct AirportRecord {
  AirportRecord* next;
  int32_t latDegrees;  // whole degrees, truncated toward zero, negative south
  float latMinutes;    // same sign as latDegrees, magnitude below 60
  int32_t lonDegrees;  // whole degrees, truncated toward zero, negative west
  float lonMinutes;    // same sign as lonDegrees
  int32_t elevation;   // metres
  char icao[5];        // NUL-padded to four characters; icao[4] is always NUL
};

struct AircraftRecord {
  AircraftRecord* next;
  uint16_t id;           // low 16 bits of the file's aircraft id, plus 1
  uint16_t cruiseSpeed;  // knots
  char title[104];       // model title, NUL-terminated (103 characters at most)
};

struct FlightLeg {
  FlightLeg* next;
  uint32_t departTime;    // seconds within the repeat period
  uint32_t arriveTime;    // seconds within the repeat period
  uint16_t flightLevel;   // cruise altitude in hundreds of feet (bits 0-9)
  uint16_t flightNumber;  // 0..16383 (bits 10-23)
  uint8_t legFlag;        // bit 24
  char arriveIcao[5];     // the airport the leg flies to; arriveIcao[4] is NUL
};

struct FlightPlan {
  FlightPlan* next;
  uint32_t aircraftId;  // the file's aircraft id plus 1: an AircraftRecord's id
  uint8_t percent;      // bits 0-7 of the packed word
  uint8_t periodCode;   // bits 8-11: index into RepeatPeriodHours (8..15 have none)
  uint8_t planFlag;     // bit 12
  uint32_t planId;
  char tailNumber[8];  // NUL-padded, not terminated when all 8 are used
  FlightLeg* legs;
};

struct CellEntry {
  CellEntry* next;
  uint32_t planId;
  uint32_t windowStart;  // seconds within the plan's repeat period
  uint32_t windowEnd;    // may be below windowStart: the window runs across the period's end
};

struct CellSchedule {
  CellSchedule* next;
  uint16_t cellColumn;  // 0..383 eastward from 180 degrees west
  uint16_t cellRow;     // 0..255 southward from the North Pole
  uint32_t entryCount;  // entries linked: (record size - 8) / 8 unless the file ends early
  CellEntry* entries;
};

struct TaxiNode {
  TaxiNode* next;
  uint16_t kind;       // 1, 22 and 30 have a meaning to the ground sequences
  uint16_t extraCode;  // shown by the taxi path dump only
  double heading;      // radians
  double length;       // feet
  double latitude;     // end point of the segment, arc-seconds
  double longitude;    // arc-seconds, as the host reads them
};

struct TaxiPath {
  TaxiPath* next;
  char icao[4];           // NUL-padded, not terminated when four characters long
  uint16_t flightNumber;  // the legs this path serves
  char pathCode;          // 'A'/'a' arrival, 'D'/'d' departure; others never selected
  double latitude;        // reference point, arc-seconds
  double longitude;       // arc-seconds
  TaxiNode* nodes;
};
