#pragma once

// What both pictures draw: the run's tracks split by phase, the airports and
// taxi paths of the data set, and the user's 3 x 3 cells.

#include <string>
#include <vector>

#include "sim/picture/pictures.h"

namespace sim {

enum class Phase { kCruise = 0, kApproach = 1, kGround = 2, kClimb = 3, kParked = 4 };
const char* PhaseName(Phase phase);
const char* PhaseColour(Phase phase);

struct MapAirport {
  std::string icao;
  double latitudeDeg = 0, longitudeDeg = 0;
  double elevationFt = 0;  // as the plug-in uses it: metres in feet less 15
};

struct MapTaxiPath {
  std::string icao;
  char code = 'A';
  std::vector<std::pair<double, double>> points;  // degrees: reference point, then node end points
};

struct TrackPoint {
  int32_t clock = 0;
  double latitudeDeg = 0, longitudeDeg = 0, altitudeFt = 0, headingRad = 0;
  Phase phase = Phase::kCruise;
};

struct Track {
  int object = 0;  // the first object that carried the tail number
  std::string tail, model;
  std::vector<TrackPoint> points;
  bool arrives = false;  // flies an approach during the run
};

struct CellBox {
  int column = 0, row = 0;
  double north = 0, south = 0, west = 0, east = 0;  // degrees
};

struct PictureData {
  std::vector<MapAirport> airports;
  std::vector<MapTaxiPath> paths;
  std::vector<Track> tracks;   // the user's aircraft excluded
  std::vector<CellBox> cells;  // the user's 3 x 3 block at the first frame
  double userLatitudeDeg = 0, userLongitudeDeg = 0;
  int32_t firstClock = 0, lastClock = 0;
};

// The phase of a sample: on the ground near an airport, nose down on the
// approach, nose up in the climb-out, parked high when no taxi path was found,
// otherwise in cruise.
Phase PhaseOfSample(const ObjectSample& sample, const std::vector<MapAirport>& airports);

// Reads the data set of the run (airports and taxi paths) and sorts the samples into tracks.
PictureData CollectPictureData(const RunRecord& run);

}  // namespace sim
