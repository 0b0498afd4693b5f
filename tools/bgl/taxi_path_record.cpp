/*
 * Turns a parsed path into a taxi path record, converting degrees to arc-seconds for the stored
 * positions and to radians for the geometry. The nodes are walked in order, as each one is
 * measured from the point before it.
 */
#include "tools/bgl/taxi_path_record.h"

#include "data/units.h"
#include "motion/angles.h"
#include "motion/lat_lon.h"
#include "tools/bgl/path_segment.h"

using namespace wt;

namespace schedule {
namespace {

LatLon RadiansOfDegrees(double latitudeDeg, double longitudeDeg) {
  return LatLon{latitudeDeg * angles::kDegreesToRadians, longitudeDeg * angles::kDegreesToRadians};
}

// Taxi path coordinates in the file: arc-seconds, longitudes 0..1296000 as the host reports them.
double PathLatitude(double degrees) { return degrees * kArcSecondsPerDegree; }
// West longitudes are moved up by a full turn: -90 degrees is -324000 arc-seconds and becomes
// 972000.
double PathLongitude(double degrees) {
  const double arcSeconds = degrees * kArcSecondsPerDegree;
  return arcSeconds < 0 ? arcSeconds + kArcSecondsPerTurn : arcSeconds;
}

bgl::TaxiNode BuildNode(const Node& node, const LatLon& from) {
  const SegmentShape shape = PathSegmentShape(from, RadiansOfDegrees(node.latitudeDeg, node.longitudeDeg));
  bgl::TaxiNode out;
  out.kind = static_cast<uint16_t>(node.kind);
  out.extraCode = static_cast<uint16_t>(node.extraCode);
  // A heading given in the schedule wins over the computed course; both are stored in radians.
  out.heading = node.headingDeg ? *node.headingDeg * angles::kDegreesToRadians : shape.courseRad;
  out.length = node.lengthFt ? *node.lengthFt : shape.lengthFt;
  out.latitude = PathLatitude(node.latitudeDeg);
  out.longitude = PathLongitude(node.longitudeDeg);
  return out;
}

}  // namespace

bgl::TaxiPath BuildTaxiPathRecord(const Path& path, const std::string& icao) {
  bgl::TaxiPath record;
  record.icao = icao;
  record.pathCode = path.code;
  record.latitude = PathLatitude(path.latitudeDeg);
  record.longitude = PathLongitude(path.longitudeDeg);
  LatLon from = RadiansOfDegrees(path.latitudeDeg, path.longitudeDeg);
  for (const Node& node : path.nodes) {
    record.nodes.push_back(BuildNode(node, from));
    // The next segment starts where this one ended; the first started at the path's reference
    // point.
    from = RadiansOfDegrees(node.latitudeDeg, node.longitudeDeg);
  }
  return record;
}

}  // namespace schedule
