/*
 * Converts arc-seconds to radians, does the trigonometry on the sphere and converts back, keeping
 * no state between calls. TravelAlong does the horizontal work for both the frame motion and the
 * vector offset, which each add their own altitude rule. Only MoveAlongOrientation normalizes its
 * longitude; the other results can lie outside 0 to 1296000.
 */
#include "sim/host/sphere.h"

#include <algorithm>
#include <cmath>

namespace sim {

double NormalizedLongitude(double longitudeArcSeconds) {
  // NaN and infinity pass through unchanged, as fmod has no useful answer for them.
  if (!std::isfinite(longitudeArcSeconds)) return longitudeArcSeconds;
  double lon = std::fmod(longitudeArcSeconds, kFullCircleArcSeconds);
  // fmod keeps the sign of its argument: -10 stays -10 here and becomes 1295990.
  if (lon < 0.0) lon += kFullCircleArcSeconds;
  // A tiny negative remainder such as -1e-12 rounds to exactly one full turn in the addition
  // above, which the range excludes.
  if (lon >= kFullCircleArcSeconds) lon = 0.0;
  return lon;
}

GeoPosition TravelAlong(const GeoPosition& start, double headingRad, double groundFeet) {
  const double lat1 = start.latitude / kArcSecondsPerRadian;
  const double delta = groundFeet / kEarthRadiusFeet;
  const double sinLat2 =
      std::sin(lat1) * std::cos(delta) + std::cos(lat1) * std::sin(delta) * std::cos(headingRad);
  // Rounding can push the sine just past 1 near a pole, where asin would give NaN.
  const double lat2 = std::asin(std::clamp(sinLat2, -1.0, 1.0));
  const double dLon = std::atan2(std::sin(headingRad) * std::sin(delta) * std::cos(lat1),
                                 std::cos(delta) - std::sin(lat1) * std::sin(lat2));
  GeoPosition result = start;
  result.latitude = lat2 * kArcSecondsPerRadian;
  result.longitude = start.longitude + dLon * kArcSecondsPerRadian;
  return result;
}

GeoPosition MoveAlongOrientation(const GeoPosition& start, const Orientation& orientation,
                                 double feetPerSecond, double seconds) {
  const double ground = feetPerSecond * seconds;
  GeoPosition result = TravelAlong(start, orientation.heading, ground);
  const double climb = ground * std::tan(orientation.pitch);
  // A pitch that is not finite leaves the altitude as it was.
  if (std::isfinite(climb)) result.altitude = start.altitude - climb;
  result.longitude = NormalizedLongitude(result.longitude);
  return result;
}

GeoPosition OffsetPosition(const GeoPosition& start, const OffsetVector& vector) {
  const double ground = std::hypot(vector.east, vector.north);
  GeoPosition result = start;
  // A purely vertical vector skips the trip through radians, so latitude and longitude stay
  // exactly as given.
  if (ground > 0.0) result = TravelAlong(start, std::atan2(vector.east, vector.north), ground);
  result.altitude = start.altitude + vector.up;
  return result;
}

double GroundDistanceFeet(const GeoPosition& a, const GeoPosition& b) {
  const double lat1 = a.latitude / kArcSecondsPerRadian;
  const double lat2 = b.latitude / kArcSecondsPerRadian;
  const double dLat = lat2 - lat1;
  const double dLon = (b.longitude - a.longitude) / kArcSecondsPerRadian;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // For nearly opposite points rounding can lift h above 1; max keeps the root real.
  const double angle = 2.0 * std::atan2(std::sqrt(h), std::sqrt(std::max(0.0, 1.0 - h)));
  return angle * kEarthRadiusFeet;
}

Orientation OrientationBetween(const GeoPosition& from, const GeoPosition& to) {
  const double lat1 = from.latitude / kArcSecondsPerRadian;
  const double lat2 = to.latitude / kArcSecondsPerRadian;
  const double dLon = (to.longitude - from.longitude) / kArcSecondsPerRadian;
  double course =
      std::atan2(std::sin(dLon) * std::cos(lat2),
                 std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon));
  // Due west comes out of atan2 as -pi/2 and becomes 3 pi/2.
  if (course < 0.0) course += 2.0 * kPi;
  Orientation result;
  result.heading = course;
  // atan2 also copes with zero ground distance: a target straight below gives pi/2.
  result.pitch = std::atan2(from.altitude - to.altitude, GroundDistanceFeet(from, to));
  result.bank = 0.0;
  return result;
}

}  // namespace sim
