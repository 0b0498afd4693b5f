#pragma once

#include <cstdint>

#include "data/records.h"
#include "host/host_types.h"

namespace wt {

// What the arrival and departure sequences share: the nodes of a path by
// index, and turning a distance along a heading into the displacement handed
// to HostOffsetPosition. The path an airport files for a flight is found
// through TaxiPathSet (data/record_lookup.h).

// The node at the 0-based index; null past the end or for a negative index.
const TaxiNode* NodeAt(const TaxiPath& path, int32_t index);

// The path's last node; null when it has none.
const TaxiNode* LastNode(const TaxiPath& path);

// The node's heading (radians, clockwise from north) within one turn either
// way: a heading beyond a turn is reduced before any use (angles::WithinOneTurn).
double NodeHeading(const TaxiNode& node);

// Displacement of `feet` along `headingRad` (clockwise from north) as the
// east/up/north vector (feet * sin h, 0, feet * cos h).
OffsetVector AlongHeading(double feet, double headingRad);

// A position with the latitude and longitude (arc-seconds) of the point and
// the given altitude (feet).
GeoPosition AtAltitude(double latitude, double longitude, double altitudeFt);

struct GroundSequence;

// Feet at which the record's object rides on the ground: groundHeight above
// the airport elevation.
double GroundAltitude(const GroundSequence& record);

}  // namespace wt
