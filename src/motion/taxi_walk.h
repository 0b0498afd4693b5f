#pragma once

#include <cstdint>

#include "data/records.h"
#include "host/host_types.h"
#include "motion/ground_sequence.h"

namespace wt {

class HostServices;

// The walk along a taxi path that both ground sequences make: the placement
// of a start part-way along the path, the start of the current segment, the
// entry into a segment and the per-frame step from node to node. What tells
// the arrival and the departure apart is a TaxiRule.

inline constexpr double kSegmentMarginSeconds = 0.5;   // added to each segment's time when it is entered
inline constexpr double kNotPlacedAltitude = 50050.0;  // feet, for an aircraft without a path

// How fast a node is taxied and what its kind marks in the record.
struct NodeMotion {
  float speed;              // feet per second
  SegmentKind segmentKind;  // kTaxi when the node's kind means nothing to the sequence
};

// Where a node's segment kind is written into the record.
enum class KindMarking {
  kOnceWhilePlacing,  // by the placement only, and only a kind other than kTaxi, never set back
  kEveryNode,         // by the placement and by every node entered, whatever the kind
};

struct TaxiRule {
  // Sequence clock (seconds) at which the ground clock is 0: the touchdown of
  // an arrival, the scheduled departure of a departure.
  uint32_t groundClockStart;
  // Written to the record's speed before a node is entered; what the record
  // keeps when the path is used up (feet per second).
  float stepSpeed;
  // Speed and kind of the node at the index (0-based).
  NodeMotion (*nodeMotion)(int32_t nodeIndex, const TaxiNode& node);
  KindMarking marking;
  // The record's flag for the frame the ground phase begins on.
  uint8_t GroundSequence::*firstFrame;
  // Whether a first frame exactly on groundClockStart sets the aircraft down at
  // the path's reference point rather than where the host has it.
  bool onTimeAtReference;
};

// The start position on the path at sequence clock record.startElapsed: each
// node's segment walked at its speed from the reference point until the clock
// is inside a segment, or to the last node's end point. Sets nodeIndex, the
// orientation and (by the rule's marking) segmentKind; no speed.
GeoPosition PlaceOnPath(GroundSequence& record, const HostServices& host, const TaxiRule& rule);

// Ground-clock seconds to taxi the first `nodeCount` nodes of the path
// (fewer when it has fewer; none for a count below 1) at their speeds,
// without margins.
double TaxiTime(const TaxiPath& path, int64_t nodeCount, const TaxiRule& rule);

// Enters the node at record.nodeIndex from `position`: its speed, segment time
// (with the margin) and heading, sent as position, orientation and speed.
// At the end of the path the host is sent speed 0 and the result is false.
bool EnterSegment(GroundSequence& record, ObjectRef object, const HostServices& host,
                  const GeoPosition& position, const TaxiRule& rule);

enum class TaxiStep { kWaiting, kEntered, kPathEnded };

// One frame on the ground at sequence clock `elapsed`, at or after the rule's
// groundClockStart: on the first frame the current node is entered, later the
// next one once the current segment's time is over (strictly). kPathEnded
// when a node was to be entered and the path is used up.
TaxiStep StepOnPath(GroundSequence& record, ObjectRef object, const HostServices& host, uint32_t elapsed,
                    const TaxiRule& rule);

// Takes the selected path: its code letter and the ground height its case gives.
void TakePath(GroundSequence& record, const TaxiPath& path);

// Sends a placement: position, then the record's orientation and speed.
void SendPlacement(ObjectRef object, const HostServices& host, const GeoPosition& position,
                   const GroundSequence& record);

// Sends the start of a sequence: the placement at *start, or, for an aircraft
// without a path (start null), its position `current` lifted to
// kNotPlacedAltitude with speed 0.
void SendStart(GroundSequence& record, ObjectRef object, const HostServices& host, const GeoPosition* start,
               const GeoPosition& current);

}  // namespace wt
