#pragma once

#include <cstdint>

#include "host/host_types.h"

// Column (0..383 eastward from 180 degrees west) and row (0..255 southward from
// the North Pole) of a host position. Positions on the far edges give 384 and
// 256, which name no cell.
void CellOfPosition(const GeoPosition& position, uint16_t* row, uint16_t* column);
