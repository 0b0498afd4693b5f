/*
 * Loads a data set's airports and taxi paths into plain map records, and works out which places
 * the pictures frame. ReadPictureData comes first; ArrangePictures then needs its airports,
 * together with the run's user track, to fill in the rest of the same PictureData. CellOf serves
 * both the block of cells and the search for a near airport, so the two agree on what lies around
 * the user.
 */
#include "sim/picture/picture_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "data/byte_cursor.h"
#include "data/coordinates.h"
#include "data/file_format.h"
#include "data/taxi_file.h"
#include "data/traffic_database.h"
#include "data/traffic_file.h"
#include "data/traffic_lists.h"
#include "host/host_services.h"
#include "motion/angles.h"
#include "motion/route_geometry.h"
#include "plugin/grid_cell.h"
#include "sim/picture/safe_text.h"

using namespace wt;

namespace sim {
namespace {

// Wraps into -180..180: 684000 arc seconds are 190 degrees and come out as -170.
double LongitudeOfArcSeconds(double arcSeconds) { return std::remainder(arcSeconds / 3600.0, 360.0); }

// Both files load into the same lists, and each record is then copied into the picture's own
// types, so nothing in data points into the lists once they go out of scope.
void ReadDataSet(const std::string& rootDir, PictureData* data) {
  TrafficLists lists;
  HostServices host;  // never installed: load messages stay held and are dropped
  LoadTrafficFile(DataFilePath(rootDir, kTrafficFilePath), lists, host);
  for (const AirportRecord& record : lists.airports) {
    const AirportRecord* a = &record;
    MapAirport airport;
    // The code may fill its whole array without a terminating zero, so strnlen bounds the read by
    // the array's size.
    airport.icao = SafeText(std::string_view(a->icao, strnlen(a->icao, sizeof a->icao)));
    airport.latitudeDeg = DegreesOf(a->latDegrees, a->latMinutes);
    airport.longitudeDeg = DegreesOf(a->lonDegrees, a->lonMinutes);
    airport.elevationFt = ElevationFeet(*a);
    data->airports.push_back(airport);
  }
  // A file that does not open leaves bytes empty, and the cursor then covers zero bytes.
  std::ifstream in(DataFilePath(rootDir, kTaxiFilePath), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ByteCursor cursor(bytes.data(), bytes.size());
  ReadTaxiData(cursor, lists, nullptr, nullptr);
  for (const TaxiPath& record : lists.taxiPaths) {
    const TaxiPath* p = &record;
    MapTaxiPath path;
    path.icao = SafeText(std::string_view(p->icao, strnlen(p->icao, sizeof p->icao)));
    path.code = p->pathCode;
    // The reference point goes in before the nodes, so points is one longer than nodes and node i
    // ends at points[i + 1].
    path.points.emplace_back(p->latitude / 3600.0, LongitudeOfArcSeconds(p->longitude));
    for (const TaxiNode& n : p->Nodes()) {
      path.points.emplace_back(n.latitude / 3600.0, LongitudeOfArcSeconds(n.longitude));
      path.nodes.push_back(MapTaxiNode{n.kind, n.heading, n.length});
    }
    data->paths.push_back(std::move(path));
  }
}

}  // namespace

// The cell the plug-in computes for a user standing at the point.
CellBox CellOf(double latitudeDeg, double longitudeDeg) {
  const GridCell cell =
      CellOfLatLon(LatLon{latitudeDeg * angles::kDegreesToRadians, longitudeDeg * angles::kDegreesToRadians});
  constexpr double kColumns = kGridColumns;
  constexpr double kRows = kGridRows;
  const int column = cell.column;
  const int row = cell.row;
  // Rows count down from the north pole and columns east from 180 W. With 256 rows and 384
  // columns, row 64 spans 45 down to 44.296875 north and column 192 spans 0 to 0.9375 east.
  return CellBox{column,
                 row,
                 90.0 - row * 180.0 / kRows,
                 90.0 - (row + 1) * 180.0 / kRows,
                 -180.0 + column * 360.0 / kColumns,
                 -180.0 + (column + 1) * 360.0 / kColumns};
}

PictureData ReadPictureData(const std::string& rootDir) {
  PictureData data;
  ReadDataSet(rootDir, &data);
  return data;
}

// The result points into the caller's vector and holds only until that vector changes. The first
// match wins.
const MapAirport* FindMapAirport(const std::vector<MapAirport>& airports, const std::string& icao) {
  for (const MapAirport& airport : airports) {
    // Given both end iterators, std::equal also compares lengths, so "LSZ" does not match "LSZH".
    const bool same =
        std::equal(airport.icao.begin(), airport.icao.end(), icao.begin(), icao.end(), [](char a, char b) {
          // toupper is undefined for negative values other than EOF, which a plain char above 127
          // can be; hence the casts.
          return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        });
    if (same) return &airport;
  }
  return nullptr;
}

std::vector<std::string> AirportCodes(const std::vector<MapAirport>& airports) {
  std::vector<std::string> codes;
  codes.reserve(airports.size());
  for (const MapAirport& airport : airports) codes.push_back(airport.icao);
  return codes;
}

void ArrangePictures(const RunRecord& run, const PictureOptions& options, PictureData* data) {
  // Without a user track the place already in data stays, which is 0, 0 in a fresh PictureData.
  if (!run.user.empty()) {
    data->userLatitudeDeg = run.user.front().latitudeDeg;
    data->userLongitudeDeg = run.user.front().longitudeDeg;
  }
  const CellBox home = CellOf(data->userLatitudeDeg, data->userLongitudeDeg);
  data->cells.clear();
  for (int c = home.column - 1; c <= home.column + 1; ++c) {
    for (int r = home.row - 1; r <= home.row + 1; ++r) {
      // Cells beyond the grid's edge are dropped, not wrapped round: a user in column 0, row 0
      // gets 4 cells instead of 9.
      if (c < 0 || c >= static_cast<int>(kGridColumns) || r < 0 || r >= static_cast<int>(kGridRows)) continue;
      // Asks for the cell at its middle, half a cell from every edge, so that rounding cannot tip
      // the point into a neighbour.
      data->cells.push_back(
          CellOf(90.0 - (r + 0.5) * 180.0 / kGridRows, -180.0 + (c + 0.5) * 360.0 / kGridColumns));
    }
  }
  CloseUp& closeUp = data->closeUp;
  const MapAirport* chosen = nullptr;
  // Each step below writes its reason before it is known to have found an airport; a later step
  // overwrites it when chosen is still null. An unknown code asked for thus ends up with the
  // reason of the step that did find a place.
  if (!options.closeUpIcao.empty()) {
    chosen = FindMapAirport(data->airports, options.closeUpIcao);
    closeUp.reason = "asked for";
  }
  if (chosen == nullptr) {
    double best = 1e9;
    for (const MapAirport& airport : data->airports) {
      const CellBox cell = CellOf(airport.latitudeDeg, airport.longitudeDeg);
      if (std::abs(cell.column - home.column) > 1 || std::abs(cell.row - home.row) > 1) continue;
      const double d = DistanceNm(data->userLatitudeDeg, data->userLongitudeDeg, airport.latitudeDeg,
                                  airport.longitudeDeg);
      // The strict comparison keeps the airport listed first when two are equally far.
      if (d < best) {
        best = d;
        chosen = &airport;
      }
    }
    closeUp.reason = "nearest to the user";
  }
  if (chosen == nullptr && !options.hubIcao.empty()) {
    chosen = FindMapAirport(data->airports, options.hubIcao);
    closeUp.reason = "the hub";
  }
  if (chosen != nullptr) {
    closeUp.icao = chosen->icao;
    closeUp.latitudeDeg = chosen->latitudeDeg;
    closeUp.longitudeDeg = chosen->longitudeDeg;
  } else {
    closeUp.icao.clear();
    closeUp.latitudeDeg = data->userLatitudeDeg;
    closeUp.longitudeDeg = data->userLongitudeDeg;
    closeUp.reason = "the user's place";
  }
  // Comes last because it takes the close-up's final place.
  data->apron = ChooseApron(run, data->airports, closeUp.latitudeDeg, closeUp.longitudeDeg);
}

}  // namespace sim
