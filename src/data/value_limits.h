#pragma once

#include "data/records.h"
#include "data/units.h"

namespace wt {

// The numbers a data file may give the plug-in, and which records it cannot
// use. A file is written by anyone: a number outside these bounds (or one that
// is not a number at all) would reach the host as a position far off the
// sphere, an attitude of no meaning or a taxi segment of no end, and the
// trigonometry of huge angles differs between C runtimes. Such a record is
// kept as read (the tools show it) but the plug-in does not use it:
//   - a taxi path with an unusable coordinate, heading or length is never
//     selected: the lookups pass over it as if it were not in the file;
//   - an airport whose latitude lies beyond a pole is not found for a route:
//     slots to or from it get no host object, and no leg advance goes there.
// Every record the compiler writes lies within the bounds.

// Taxi path positions are arc-seconds, as the host takes them: latitudes from
// pole to pole, longitudes within two turns either way of 0 (the host reads
// them modulo a turn; files write 0..1296000, -648000..648000 or
// 648000..1944000).
inline constexpr double kMaxTaxiLatitudeArcSeconds = kArcSecondsPerHalfTurn / 2.0;  // 90 degrees
inline constexpr double kMaxTaxiLongitudeArcSeconds = 2.0 * kArcSecondsPerTurn;     // 720 degrees
// A node's segment: 0 to 10 nautical miles. That is more than three times the
// longest runway (under 20000 ft) and far beyond any taxiway, and keeps every
// offset the sequences hand the host within a few degrees of arc.
inline constexpr double kMaxTaxiSegmentFeet = 10.0 * kFeetPerNauticalMile;
// A node's heading may be any finite number of radians: one beyond a turn
// either way is reduced to within a turn before it is used (WithinOneTurn).

// Whether a taxi path's reference point and every node it holds are within
// the bounds above.
bool TaxiPathInRange(const TaxiPath& path);
bool TaxiNodeInRange(const TaxiNode& node);
bool TaxiPositionInRange(double latitudeArcSeconds, double longitudeArcSeconds);

// Whether the airport's latitude lies within the poles (the raw latitude
// within +-10001750). Its longitude is always within a turn.
bool AirportUsable(const AirportRecord& airport);

}  // namespace wt
