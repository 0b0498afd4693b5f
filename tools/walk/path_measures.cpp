#include "tools/walk/path_measures.h"

#include <cmath>

#include "sim/host/sphere.h"

namespace walk {

namespace {

// Below this a segment has no direction of its own (feet).
constexpr double kPointFeet = 1e-6;

double Course(const GeoPosition& from, const GeoPosition& to) {
  return sim::OrientationBetween(from, to).heading;
}

}  // namespace

Offset OffsetFromSegment(const GeoPosition& from, const GeoPosition& to, double headingRad,
                         const GeoPosition& position) {
  Offset offset;
  offset.distanceFt = sim::GroundDistanceFeet(to, position);
  const double segmentFt = sim::GroundDistanceFeet(from, to);
  const bool point = segmentFt < kPointFeet;
  // The line's start: the segment's start, or its end point for a segment of no length.
  const GeoPosition& start = point ? to : from;
  const double lineCourse = point ? headingRad : Course(from, to);
  const double fromStart = sim::GroundDistanceFeet(start, position) / sim::kEarthRadiusFeet;  // radians
  if (fromStart == 0.0) {
    offset.alongFt = point ? 0.0 : -segmentFt;
    return offset;
  }
  const double turn = Course(start, position) - lineCourse;
  // On the sphere turned so that the line is the equator and its start lies at 0, 0.
  offset.acrossFt = std::asin(std::sin(fromStart) * std::sin(turn)) * sim::kEarthRadiusFeet;
  const double alongStart =
      std::atan2(std::sin(fromStart) * std::cos(turn), std::cos(fromStart)) * sim::kEarthRadiusFeet;
  offset.alongFt = point ? alongStart : alongStart - segmentFt;
  return offset;
}

Offset OffsetFromNode(const TaxiPath& path, uint32_t index, const GeoPosition& position) {
  const TaxiNode& node = path.nodes[index];
  const GeoPosition from =
      index == 0 ? GeoPosition{path.latitude, path.longitude, 0.0}
                 : GeoPosition{path.nodes[index - 1].latitude, path.nodes[index - 1].longitude, 0.0};
  return OffsetFromSegment(from, GeoPosition{node.latitude, node.longitude, 0.0}, node.heading, position);
}

double GroundFeet(const GeoPosition& a, const GeoPosition& b) { return sim::GroundDistanceFeet(a, b); }

}  // namespace walk
