#pragma once

#include <cstdint>

#include "data/records.h"
#include "host/host_types.h"

namespace wt {

// Which ground sequence a record is handed to.
enum class SequenceKind : int32_t { kNone = 0, kArrival = 1, kDeparture = 2 };

// What the kind of the node an aircraft is on means to its sequence: an
// arrival placed on or past a stand stands there and is never stepped; a
// departure's fast taxi and take-off roll set its speed. Same numbers as the
// node kinds.
enum class SegmentKind : int32_t {
  kTaxi = 0,
  kStand = static_cast<int32_t>(NodeKind::kStand),
  kFastTaxi = static_cast<int32_t>(NodeKind::kFastTaxi),
  kTakeoffRoll = static_cast<int32_t>(NodeKind::kTakeoffRoll),
};

// Feet above the airport elevation at which the aircraft rides on the ground.
inline constexpr uint32_t kHighGroundHeight = 10;  // upper-case path codes
inline constexpr uint32_t kLowGroundHeight = 5;    // lower-case path codes, and a record just reset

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
  SegmentKind segmentKind = SegmentKind::kTaxi;  // arrivals kTaxi or kStand; departures any but kStand
  char pathCode = 0;                             // the selected path's code letter (PathCode)
  uint16_t flightNumber = 0;
  uint32_t groundHeight = kLowGroundHeight;  // feet above elevation
  SequenceKind sequenceKind = SequenceKind::kNone;
};

}  // namespace wt
