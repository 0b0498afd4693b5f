#include "plugin/grid_cell.h"

#include <cmath>

#include "data/file_format.h"
#include "data/units.h"
#include "motion/angles.h"
#include "motion/route_geometry.h"

namespace wt {

namespace {

using angles::kDegreesToRadians;
using angles::kHalfPi;
using angles::kPi;
using angles::kTwoPi;

// The cell number of a band count as the grid's arithmetic gives it: the
// count truncated toward zero and kept to 16 bits; kNoCell for a count
// that is not a number or lies beyond what 32 bits hold.
uint16_t CellNumber(double bands) {
  constexpr double kBelowInt32 = -2147483649.0;
  constexpr double kAboveInt32 = 2147483648.0;
  if (!(bands > kBelowInt32 && bands < kAboveInt32)) return kNoCell;
  return static_cast<uint16_t>(static_cast<int32_t>(bands));
}
}  // namespace

bool HostPositionUsable(const GeoPosition& position) {
  // Written so that a value that is not a number fails.
  return std::fabs(position.latitude) <= kArcSecondsPerHalfTurn / 2.0 &&
         std::fabs(position.longitude) <= 2.0 * kArcSecondsPerTurn;
}

void CellOfPosition(const GeoPosition& position, uint16_t* row, uint16_t* column) {
  const double latDeg = position.latitude * 180.0 / kArcSecondsPerHalfTurn;
  // Host longitudes run 0..1296000 eastward; above 180 degrees east they are west.
  const double lonDeg = position.longitude <= kArcSecondsPerHalfTurn
                            ? position.longitude * 360.0 / kArcSecondsPerTurn
                            : (position.longitude - kArcSecondsPerTurn) * 360.0 / kArcSecondsPerTurn;
  const double latRad = latDeg * kDegreesToRadians;
  const double lonRad = lonDeg * kDegreesToRadians;
  *row = CellNumber((kHalfPi - latRad) * kGridRows / kPi);
  *column = CellNumber((kPi + lonRad) * kGridColumns / kTwoPi);
}

GridCell CellOfLatLon(const LatLon& point) {
  GeoPosition position = CruiseHostPosition(point, 0);
  position.longitude = std::fmod(position.longitude, kArcSecondsPerTurn);
  if (position.longitude < 0.0) position.longitude += kArcSecondsPerTurn;
  GridCell cell;
  CellOfPosition(position, &cell.row, &cell.column);
  if (cell.row >= kGridRows) cell.row = kGridRows - 1;
  if (cell.column >= kGridColumns) cell.column = kGridColumns - 1;
  return cell;
}

}  // namespace wt
