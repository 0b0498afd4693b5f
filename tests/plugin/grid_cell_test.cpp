/*
 * Runs CellOfPosition over a table of positions in arc seconds and compares the column and row it
 * writes. Columns are 0.9375 degrees wide, counted eastward from 180 west; rows are 0.703125
 * degrees high, counted southward from the north pole.
 */
#include "plugin/grid_cell.h"

#include <gtest/gtest.h>

#include <limits>

using namespace wt;

namespace {

struct CellCase {
  const char* name;
  double latitudeArcSeconds;
  double longitudeArcSeconds;  // host form, 0..1296000 eastward
  uint16_t column;
  uint16_t row;
};

TEST(CellOfPosition, MapsHostPositionsToGridCells) {
  // London at 0.5 west is -0.53 columns from 192, which rounds down to 191. Exactly 180 east gives
  // 384, while a hair beyond wraps to 0. 65535 marks no cell, separately for each axis.
  const CellCase cases[] = {
      {"London", 51.5 * 3600, 1296000 - 0.5 * 3600, 191, 54},
      {"null island", 0, 0, 192, 128},
      {"New York", 40 * 3600, 1296000 - 74 * 3600, 113, 71},
      {"exactly 180 east", 0, 648000, 384, 128},
      {"just west of 180", 0, 648000.001, 0, 128},
      {"south pole", -90 * 3600, 0, 192, 256},
      {"north pole", 90 * 3600, 0, 192, 0},
      // Beyond what a band count of 32 bits holds, or no number at all: no cell.
      {"latitude far beyond the pole", -1e300, 0, 192, 65535},
      {"longitude far off", 0, 1e300, 65535, 128},
      {"latitude not a number", std::numeric_limits<double>::quiet_NaN(), 0, 192, 65535},
      {"longitude infinite", 0, -std::numeric_limits<double>::infinity(), 65535, 128},
  };
  for (const CellCase& c : cases) {
    uint16_t row = 0;
    uint16_t column = 0;
    CellOfPosition(GeoPosition{c.latitudeArcSeconds, c.longitudeArcSeconds, 0}, &row, &column);
    EXPECT_EQ(column, c.column) << c.name;
    EXPECT_EQ(row, c.row) << c.name;
  }
}

}  // namespace
