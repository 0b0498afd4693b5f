#pragma once

// The course and length of one taxi path segment, worked out from its two
// points with the portable functions (portable_math.h): the same schedule
// gives the same taxi path file whichever platform compiles it.

#include "motion/lat_lon.h"

using namespace wt;

namespace schedule {

struct SegmentShape {
  double courseRad = 0;  // clockwise from north, 0 to 2 pi; 0 when the points coincide
  double lengthFt = 0;   // along the great circle, 6077 feet to the nautical mile
};

// from and to in radians, north and east positive.
SegmentShape PathSegmentShape(const LatLon& from, const LatLon& to);

}  // namespace schedule
