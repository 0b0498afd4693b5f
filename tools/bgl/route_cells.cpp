/*
 * Walks a great-circle route from its departure and notes the distance at which it enters a new
 * grid cell. Distance and course are worked out first, then the route is sampled in steps, and a
 * change of cell between two samples is narrowed down by bisection.
 */
#include "tools/bgl/route_cells.h"

#include <algorithm>
#include <cmath>

#include "data/file_format.h"
#include "motion/angles.h"
#include "motion/route_geometry.h"

using namespace wt;

namespace schedule {
namespace {

constexpr double kCellHeightNm = 180.0 / kGridRows * 60.0;
constexpr double kCellWidthNmAtEquator = 360.0 / kGridColumns * 60.0;
constexpr double kPrecisionNm = 0.01;

}  // namespace

RouteCells CellsAlongRoute(const LatLon& from, const LatLon& to) {
  RouteCells route;
  CourseAndDistance(from, to, &route.distanceNm, &route.courseRad);
  route.crossings.push_back(CellCrossing{CellOfLatLon(from), 0.0});
  const double distance = route.distanceNm;
  if (!(distance > 0)) return route;
  const double course = route.courseRad;
  auto cellAt = [&](double s) { return CellOfLatLon(DestinationPoint(from, s, course)); };
  // The step stays below half the narrowest cell the route meets, so no cell
  // is stepped over; boundaries are then found by bisection.
  double maxLat = std::max(std::fabs(from.latitude), std::fabs(to.latitude));
  for (int i = 1; i < 16; ++i) {
    maxLat = std::max(maxLat, std::fabs(DestinationPoint(from, distance * i / 16.0, course).latitude));
  }
  // Samples at sixteenths of the route can miss its highest latitude, so a degree is added. The
  // cap at the pole keeps the cosine from going negative.
  maxLat = std::min(maxLat + angles::kDegreesToRadians, angles::kHalfPi);
  const double step =
      std::clamp(std::min(kCellHeightNm, kCellWidthNmAtEquator * std::cos(maxLat)) / 2.0, 0.1, 20.0);

  GridCell current = route.crossings.front().cell;
  double previous = 0.0;
  for (bool last = false; !last;) {
    double s = previous + step;
    if (s >= distance) {
      s = distance;
      last = true;
    }
    GridCell here = cellAt(s);
    double lo = previous;
    // Here lo lies in the current cell and hi outside it. Recording hi makes the new cell differ
    // from the last one; the loop repeats if the step crossed a further boundary.
    while (!(here == current)) {
      double hi = s;
      while (hi - lo > kPrecisionNm) {
        const double mid = 0.5 * (lo + hi);
        if (cellAt(mid) == current) {
          lo = mid;
        } else {
          hi = mid;
        }
      }
      current = cellAt(hi);
      route.crossings.push_back(CellCrossing{current, hi});
      lo = hi;
    }
    previous = s;
  }
  return route;
}

}  // namespace schedule
