/*
 * Turns taxi paths into the straight lines on which aircraft land or take off. RunwayLinesOf drops
 * empty or malformed paths, tells arrivals from departures by the path code and makes at most one
 * line from a path. The checks come first because the later steps index points by node number
 * without testing.
 */
#include "sim/runway/runway_lines.h"

#include <cmath>

#include "data/records.h"

using namespace wt;

namespace sim {
namespace {

bool Finite(const MapTaxiPath& path) {
  for (const auto& [lat, lon] : path.points) {
    if (!std::isfinite(lat) || !std::isfinite(lon)) return false;
  }
  for (const MapTaxiNode& node : path.nodes) {
    if (!std::isfinite(node.headingRad) || !std::isfinite(node.lengthFt)) return false;
  }
  // Node i begins at points[i] and ends at the next point, so there must be one point more than
  // nodes; LineFrom relies on this.
  return path.points.size() == path.nodes.size() + 1;
}

bool IsArrival(char code) {
  return IsPathCode(code, PathCode::kArrival) || IsPathCode(code, PathCode::kArrivalLow);
}

bool IsDeparture(char code) {
  return IsPathCode(code, PathCode::kDeparture) || IsPathCode(code, PathCode::kDepartureLow);
}

RunwayLine LineFrom(const MapTaxiPath& path, LineUse use, std::size_t node, double lengthFt) {
  return RunwayLine{
      path.icao, use, path.points[node].first, path.points[node].second, path.nodes[node].headingRad,
      lengthFt};
}

}  // namespace

std::vector<RunwayLine> RunwayLinesOf(const std::vector<MapTaxiPath>& paths) {
  std::vector<RunwayLine> lines;
  for (const MapTaxiPath& path : paths) {
    if (path.nodes.empty() || !Finite(path)) continue;
    if (IsArrival(path.code)) {
      lines.push_back(LineFrom(path, LineUse::kLanding, 0, path.nodes[0].lengthFt));
    } else if (IsDeparture(path.code)) {
      for (std::size_t i = 0; i < path.nodes.size(); ++i) {
        if (!IsNodeKind(path.nodes[i].kind, NodeKind::kTakeoffRoll)) continue;
        double length = 0;
        std::size_t end = i;
        // Adjoining roll nodes make one roll: nodes of 3000 and 2500 ft after a single taxi node
        // give one line of 5500 ft that starts at points[1].
        for (; end < path.nodes.size() && IsNodeKind(path.nodes[end].kind, NodeKind::kTakeoffRoll); ++end)
          length += path.nodes[end].lengthFt;
        lines.push_back(LineFrom(path, LineUse::kTakeOff, i, length));
        break;  // a departure rolls once
      }
    }
  }
  return lines;
}

}  // namespace sim
