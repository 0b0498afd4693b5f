#pragma once

// Taxi paths of the compiler's schedule model laid out in feet north and
// east of a reference point near Amsterdam, for the walk tests.

#include <cmath>
#include <cstdint>
#include <vector>

#include "data/units.h"
#include "tools/bgl/schedule_model.h"

namespace walk_test {

inline constexpr double kRefLatDeg = 52.3;
inline constexpr double kRefLonDeg = 4.76;
inline constexpr double kFeetPerDegree = wt::kFeetPerNauticalMile * 60.0;

// One node: its kind and where its segment ends, in feet from where it begins.
struct Step {
  uint32_t kind = 0;
  double eastFt = 0.0;
  double northFt = 0.0;
};

inline schedule::Path PathOf(char code, const std::vector<Step>& steps, uint32_t flight = 100) {
  schedule::Path path;
  path.icao = "EHAM";
  path.code = code;
  path.flightNumbers = {flight};
  path.latitudeDeg = kRefLatDeg;
  path.longitudeDeg = kRefLonDeg;
  double lat = kRefLatDeg;
  double lon = kRefLonDeg;
  for (const Step& step : steps) {
    lat += step.northFt / kFeetPerDegree;
    lon += step.eastFt / (kFeetPerDegree * std::cos(lat * 3.141592653589793 / 180.0));
    schedule::Node node;
    node.kind = step.kind;
    node.latitudeDeg = lat;
    node.longitudeDeg = lon;
    path.nodes.push_back(node);
  }
  return path;
}

}  // namespace walk_test
