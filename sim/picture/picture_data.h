#pragma once

// What both pictures draw besides the tracks: the airports and taxi paths of
// the data set, the user's 3 x 3 cells, and the airport of the close-up.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sim/picture/apron.h"
#include "sim/picture/phase.h"
#include "sim/picture/run_record.h"

namespace sim {

struct MapTaxiNode {
  uint16_t kind = 0;
  double headingRad = 0;  // clockwise from true north
  double lengthFt = 0;
};

struct MapTaxiPath {
  std::string icao;
  char code = 'A';
  std::vector<std::pair<double, double>> points;  // degrees: reference point, then node end points
  std::vector<MapTaxiNode> nodes;                 // as read; node i ends at points[i + 1]
};

struct CellBox {
  int column = 0, row = 0;
  double north = 0, south = 0, west = 0, east = 0;  // degrees
};

struct CloseUp {
  std::string icao;  // empty: no airport, centred on the user
  double latitudeDeg = 0, longitudeDeg = 0;
  std::string reason;  // why this place: "asked for", "nearest to the user", "the hub"
};

struct PictureOptions {
  std::string closeUpIcao;  // the airport of the close-up; empty: chosen as ArrangePictures says
  std::string hubIcao;      // the data set's hub, the close-up when no airport is near the user
};

struct PictureData {
  std::vector<MapAirport> airports;
  std::vector<MapTaxiPath> paths;
  std::vector<CellBox> cells;                        // the user's 3 x 3 block at the first frame
  double userLatitudeDeg = 0, userLongitudeDeg = 0;  // at the first frame
  CloseUp closeUp;
  Apron apron;
};

// The airports and taxi paths of the data set under rootDir (ROOT/database/*.bgl), read with the
// plug-in's own readers; what cannot be read is left out.
PictureData ReadPictureData(const std::string& rootDir);

// The airport with this code, letter case ignored; null when there is none.
const MapAirport* FindMapAirport(const std::vector<MapAirport>& airports, const std::string& icao);
// The airports' codes, in their order.
std::vector<std::string> AirportCodes(const std::vector<MapAirport>& airports);

// The user's cells and the close-up: the airport asked for, else the airport nearest to the user
// inside the user's 3 x 3 cells, else the hub, else the user's own place; and the apron view
// (ChooseApron), at the close-up's place when no aircraft stood on the ground.
void ArrangePictures(const RunRecord& run, const PictureOptions& options, PictureData* data);

// The grid cell (column 0..383 eastward from 180 W, row 0..255 southward from the pole) of a point.
CellBox CellOf(double latitudeDeg, double longitudeDeg);

}  // namespace sim
