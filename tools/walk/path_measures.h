#pragma once

// Where a position lies against a node of a taxi path: against the line of
// the node's segment (the great circle from the segment's start point, the
// previous node's end or the path's reference point, through its end point)
// on the simulated host's sphere, measured from the segment's end.

#include <cstdint>

#include "data/records.h"
#include "data/units.h"
#include "host/host_types.h"

namespace walk {

using namespace wt;

inline double Metres(double feet) { return feet / kMetresToFeet; }

struct Offset {
  double alongFt = 0.0;   // along the segment's line from its end point: past it above 0, short of it below 0
  double acrossFt = 0.0;  // off the line: to the right of the direction of travel above 0
  double distanceFt = 0.0;  // from the segment's end point, along the ground
};

// `position` against the segment from `from` to `to`. When the two points
// coincide, the line is the one through `to` on headingRad (radians,
// clockwise from north).
Offset OffsetFromSegment(const GeoPosition& from, const GeoPosition& to, double headingRad,
                         const GeoPosition& position);

// `position` against the segment of the path's node at `index` (which must be one of its nodes).
Offset OffsetFromNode(const TaxiPath& path, uint32_t index, const GeoPosition& position);

// Feet along the ground between two positions.
double GroundFeet(const GeoPosition& a, const GeoPosition& b);

}  // namespace walk
