#pragma once

// The grid cells a great-circle route passes, as the plug-in computes the
// route (its course, distance and destination point) and the cell of a point.

#include <vector>

#include "motion/lat_lon.h"
#include "plugin/grid_cell.h"

using namespace wt;

namespace schedule {

// Where the route enters a cell: nautical miles from its departure.
struct CellCrossing {
  GridCell cell;
  double fromNm = 0.0;
};

struct RouteCells {
  double distanceNm = 0.0;
  double courseRad = 0.0;
  // In order, starting with the departure cell at 0 nautical miles.
  std::vector<CellCrossing> crossings;
};

// The route from one airport to the next (points as the plug-in holds them):
// its length, course and every cell boundary it crosses, each to within
// 0.01 nautical miles (well under a second of flight).
RouteCells CellsAlongRoute(const LatLon& from, const LatLon& to);

}  // namespace schedule
