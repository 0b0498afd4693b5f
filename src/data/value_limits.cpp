/*
 * Range checks for file numbers that nest: a path tests its reference point and then each node,
 * and a node applies the same position test before its heading and length.
 */
#include "data/value_limits.h"

#include <cmath>

#include "data/coordinates.h"

namespace wt {

bool TaxiPositionInRange(double latitudeArcSeconds, double longitudeArcSeconds) {
  // Written so that a value that is not a number fails every test.
  return std::fabs(latitudeArcSeconds) <= kMaxTaxiLatitudeArcSeconds &&
         std::fabs(longitudeArcSeconds) <= kMaxTaxiLongitudeArcSeconds;
}

bool TaxiNodeInRange(const TaxiNode& node) {
  // The heading has no bounds, so isfinite must reject NaN and infinities; a NaN length already
  // fails the >= comparison.
  return TaxiPositionInRange(node.latitude, node.longitude) && std::isfinite(node.heading) &&
         node.length >= 0.0 && node.length <= kMaxTaxiSegmentFeet;
}

bool TaxiPathInRange(const TaxiPath& path) {
  if (!TaxiPositionInRange(path.latitude, path.longitude)) return false;
  for (const TaxiNode& node : path.Nodes()) {
    if (!TaxiNodeInRange(node)) return false;
  }
  return true;
}

bool AirportUsable(const AirportRecord& airport) {
  return std::fabs(DegreesOf(airport.latDegrees, airport.latMinutes)) <= 90.0;
}

}  // namespace wt
