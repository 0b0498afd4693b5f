#pragma once

#include <cstdint>

#include "host/host_types.h"
#include "motion/lat_lon.h"

namespace wt {

// The cell number that names no cell: a count off the grid, and the cell of
// the last rebuild before the first one.
inline constexpr uint16_t kNoCell = 65535;

// Column (0..383 eastward from 180 degrees west) and row (0..255 southward from
// the North Pole) of a host position. Positions on the far edges give 384 and
// 256, which name no cell; a coordinate that is not a number, or so far off
// the sphere that its band count does not fit 32 bits, gives kNoCell.
void CellOfPosition(const GeoPosition& position, uint16_t* row, uint16_t* column);

// Whether a position the host reports lies on the sphere as the host counts
// it: a latitude from pole to pole and a longitude within two turns either
// way of 0 (the host reports 0..1296000 arc-seconds). Anything else, and any
// value that is not a number, names no cell.
bool HostPositionUsable(const GeoPosition& position);

struct GridCell {
  uint16_t column = 0;  // 0..383
  uint16_t row = 0;     // 0..255
  bool operator==(const GridCell&) const = default;
};

// The cell a user standing at a point of the sphere (radians, east positive)
// is in: the point sent to the host as a cruise position is, read back with
// its longitude modulo a full turn, through CellOfPosition. The South Pole
// counts to the last row.
GridCell CellOfLatLon(const LatLon& point);

}  // namespace wt
