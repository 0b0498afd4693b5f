#pragma once

#include <cstdint>

#include "data/records.h"
#include "host/host_types.h"

// State of a running arrival or departure, one record per slot at the same
// index. A default-constructed record is in its reset state.
struct GroundSequence {
  const TaxiPath* path = nullptr;  // selected at start; not owned
  Orientation orientation{};       // last computed; bank always 0
  float speed = 0.0f;              // feet per second, last computed
  float elevation = 0.0f;          // feet, handed in at start
  double segmentTime = 0.0;        // seconds allotted to the current node's segment
  double segmentStart = 0.0;       // ground-clock seconds at which it began
  uint32_t startElapsed = 0;       // sequence clock at the start
  uint32_t elapsed = 0;            // sequence clock of this frame
  int32_t nodeIndex = 0;           // 0-based index of the current node
  uint8_t arrivalFirst = 1;
  uint8_t departureFirst = 1;
  uint8_t climbPending = 0;
  int32_t segmentKind = 0;  // arrivals 0 or 1; departures 0, 22 or 30
  char pathCode = 0;        // 'A', 'a', 'D' or 'd'
  uint16_t flightNumber = 0;
  uint32_t groundHeight = 5;  // feet above elevation: 10 for 'A'/'D', 5 for 'a'/'d'
  int32_t sequenceKind = 0;   // 0 none, 1 arrival, 2 departure
};
