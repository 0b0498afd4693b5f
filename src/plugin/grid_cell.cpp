#include "plugin/grid_cell.h"

#include "motion/angles.h"

namespace {

using angles::kDegreesToRadians;
using angles::kHalfPi;
using angles::kPi;
using angles::kTwoPi;
constexpr double kArcSecondsPerHalfTurn = 648000.0;
constexpr double kArcSecondsPerTurn = 1296000.0;
}  // namespace

void CellOfPosition(const GeoPosition& position, uint16_t* row, uint16_t* column) {
  const double latDeg = position.latitude * 180.0 / kArcSecondsPerHalfTurn;
  // Host longitudes run 0..1296000 eastward; above 180 degrees east they are west.
  const double lonDeg = position.longitude <= kArcSecondsPerHalfTurn
                            ? position.longitude * 360.0 / kArcSecondsPerTurn
                            : (position.longitude - kArcSecondsPerTurn) * 360.0 / kArcSecondsPerTurn;
  const double latRad = latDeg * kDegreesToRadians;
  const double lonRad = lonDeg * kDegreesToRadians;
  *row = static_cast<uint16_t>(static_cast<int32_t>((kHalfPi - latRad) * 256.0 / kPi));
  *column = static_cast<uint16_t>(static_cast<int32_t>((kPi + lonRad) * 384.0 / kTwoPi));
}
