#pragma once

#include <cstdint>

#include "host/host_types.h"
#include "motion/lat_lon.h"

// Column (0..383 eastward from 180 degrees west) and row (0..255 southward from
// the North Pole) of a host position. Positions on the far edges give 384 and
// 256, which name no cell.
void CellOfPosition(const GeoPosition& position, uint16_t* row, uint16_t* column);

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
