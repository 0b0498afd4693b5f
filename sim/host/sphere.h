#pragma once

// The simulated host's sphere: 6077 feet per arc minute of a great circle.
// Positions are host positions (arc-seconds and feet), angles radians.

#include "data/units.h"
#include "host/host_types.h"

using namespace wt;

namespace sim {

inline constexpr double kFeetPerArcMinute = kFeetPerNauticalMile;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kArcSecondsPerRadian = kArcSecondsPerHalfTurn / kPi;
inline constexpr double kEarthRadiusFeet = kFeetPerArcMinute * 10800.0 / kPi;
inline constexpr double kFullCircleArcSeconds = kArcSecondsPerTurn;

// A longitude in arc-seconds read modulo 1296000, in 0 up to (not including) 1296000.
double NormalizedLongitude(double longitudeArcSeconds);

// The point reached from start after groundFeet along the great circle that
// leaves it on course headingRad (clockwise from north). The altitude is kept;
// the longitude changes by the angle travelled, without being normalized.
GeoPosition TravelAlong(const GeoPosition& start, double headingRad, double groundFeet);

// One frame of motion: speed x seconds feet along the ground on the
// orientation's heading, the altitude falling by that distance x tan(pitch);
// the longitude of the result is normalized.
GeoPosition MoveAlongOrientation(const GeoPosition& start, const Orientation& orientation,
                                 double feetPerSecond, double seconds);

// start displaced by vector (feet east, up, north): the horizontal part along
// the great circle on course atan2(east, north), the altitude raised by up.
GeoPosition OffsetPosition(const GeoPosition& start, const OffsetVector& vector);

// Initial great-circle course from one point to another (0..2 pi), the pitch
// of the straight line between their heights over the ground distance (nose
// down positive, so positive when to is lower), bank 0.
Orientation OrientationBetween(const GeoPosition& from, const GeoPosition& to);

// Great-circle distance between two positions, feet along the ground.
double GroundDistanceFeet(const GeoPosition& a, const GeoPosition& b);

}  // namespace sim
