#pragma once

// Where the data set's taxi paths land and take off. An arrival path's first
// node is its landing roll: it begins at the path's reference point, on the
// landing heading. A departure path's take-off roll is its first node of kind
// 30 with the kind-30 nodes right after it: it begins where the node before
// ends (the reference point when it is the first), on that node's heading.

#include <string>
#include <vector>

#include "sim/picture/picture_data.h"

namespace sim {

enum class LineUse { kLanding, kTakeOff };

struct RunwayLine {
  std::string icao;  // the path's airport
  LineUse use = LineUse::kLanding;
  double latitudeDeg = 0, longitudeDeg = 0;  // where the roll begins
  double headingRad = 0;                     // true, as the path holds it
  double lengthFt = 0;                       // of the roll
};

// The lines of every arrival path with a node and every departure path with a
// take-off roll, in file order; paths with a value that is not finite are left out.
std::vector<RunwayLine> RunwayLinesOf(const std::vector<MapTaxiPath>& paths);

}  // namespace sim
