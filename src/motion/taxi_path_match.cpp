/*
 * Looks up taxi path nodes with bounds checks and does the small heading, displacement and
 * altitude sums the ground sequences build on, keeping no state.
 */
#include "motion/taxi_path_match.h"

#include <cmath>

#include "motion/angles.h"
#include "motion/ground_sequence.h"

namespace wt {

const TaxiNode* NodeAt(const TaxiPath& path, int32_t index) {
  // Index -1, which PlaceOnPath leaves for a path without nodes, gives null here, and so does an
  // index equal to nodeCount.
  if (index < 0 || static_cast<uint32_t>(index) >= path.nodeCount) return nullptr;
  return &path.nodes[index];
}

const TaxiNode* LastNode(const TaxiPath& path) {
  return path.nodeCount > 0 ? &path.nodes[path.nodeCount - 1] : nullptr;
}

double NodeHeading(const TaxiNode& node) { return angles::WithinOneTurn(node.heading); }

OffsetVector AlongHeading(double feet, double headingRad) {
  return OffsetVector{feet * std::sin(headingRad), 0.0, feet * std::cos(headingRad)};
}

GeoPosition AtAltitude(double latitude, double longitude, double altitudeFt) {
  return GeoPosition{latitude, longitude, altitudeFt};
}

double GroundAltitude(const GroundSequence& record) {
  return static_cast<double>(record.groundHeight) + static_cast<double>(record.elevation);
}

}  // namespace wt
