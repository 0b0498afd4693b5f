/*
 * Gets the segment's length from the haversine formula and its course from the great circle's
 * initial bearing at the first point.
 */
#include "tools/bgl/path_segment.h"

#include <algorithm>
#include <cmath>

#include "data/units.h"
#include "motion/angles.h"
#include "tools/bgl/portable_math.h"

using namespace wt;

namespace schedule {

SegmentShape PathSegmentShape(const LatLon& from, const LatLon& to) {
  using portable::Cos;
  using portable::Sin;
  const double dLat = to.latitude - from.latitude;
  const double dLon = to.longitude - from.longitude;
  // The haversine form: well conditioned for the short segments of a taxi path.
  const double sinHalfLat = Sin(dLat / 2);
  const double sinHalfLon = Sin(dLon / 2);
  // Rounding could push h just outside 0 to 1, and a square root below would then be NaN.
  const double h = std::clamp(
      sinHalfLat * sinHalfLat + Cos(from.latitude) * Cos(to.latitude) * sinHalfLon * sinHalfLon, 0.0, 1.0);
  const double arc = 2 * portable::Atan2(std::sqrt(h), std::sqrt(1 - h));
  SegmentShape shape;
  shape.lengthFt = arc * 180.0 * kMinutesPerDegree / angles::kPi * kFeetPerNauticalMile;
  // Coincident points have no direction, so the course keeps its default of 0.
  if (arc == 0) return shape;
  double course =
      portable::Atan2(Sin(dLon) * Cos(to.latitude), Cos(from.latitude) * Sin(to.latitude) -
                                                        Sin(from.latitude) * Cos(to.latitude) * Cos(dLon));
  if (course < 0) course += angles::kTwoPi;
  // A tiny negative course plus two pi can round to two pi itself; that becomes 0, keeping the
  // upper end excluded.
  shape.courseRad = course < angles::kTwoPi ? course : 0.0;
  return shape;
}

}  // namespace schedule
