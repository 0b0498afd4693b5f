#pragma once

// Cell windows: when each flight plan is under way in which grid cell. The
// plug-in rebuilds its traffic from the windows of the 3 x 3 cells around the
// user, picks each window's leg by the window's start and runs the arrival,
// stand and departure only inside a window that holds the leg's arrival.

#include <cstdint>
#include <vector>

namespace schedule {

// A point in radians (longitude east positive), as the plug-in holds it.
struct GeoPoint {
  double latitude = 0.0;
  double longitude = 0.0;
};

// Raw airport coordinates of the traffic file (nearest unit).
int32_t RawLatitude(double degrees);   // units of 90/10001750 degree
int32_t RawLongitude(double degrees);  // signed fraction of a turn, 360/2^32 degree
// The position the plug-in computes from raw airport coordinates (degrees,
// float minutes, back to radians).
GeoPoint AirportPoint(int32_t rawLatitude, int32_t rawLongitude);

struct Cell {
  uint16_t column = 0;  // 0..383 eastward from 180 degrees west
  uint16_t row = 0;     // 0..255 southward from the North Pole
  bool operator==(const Cell&) const = default;
};
Cell CellOfPoint(const GeoPoint& point);

// Great circle on the plug-in's sphere (1 nautical mile = 1 arc minute).
void CourseAndDistance(const GeoPoint& from, const GeoPoint& to, double* distanceNm, double* courseRad);
GeoPoint DestinationPoint(const GeoPoint& start, double distanceNm, double courseRad);

// Where the route enters each cell it passes, in order, starting with the
// departure cell at 0 nautical miles.
struct CellCrossing {
  Cell cell;
  double fromNm = 0.0;
};
std::vector<CellCrossing> CellsAlongRoute(const GeoPoint& from, const GeoPoint& to);

struct PlanLeg {
  uint32_t departSeconds = 0;  // as the plug-in unpacks them
  uint32_t arriveSeconds = 0;
  GeoPoint from;  // the previous leg's destination
  GeoPoint to;
};

struct PlanRoute {
  uint32_t planId = 0;
  uint8_t periodCode = 6;
  uint32_t cruiseKnots = 0;
  std::vector<PlanLeg> legs;  // a closed circuit, in flying order
};

struct CellWindow {
  Cell cell;
  uint32_t planId = 0;
  uint16_t start = 0;  // packed schedule times; end < start runs across the period's end
  uint16_t end = 0;
  int leg = 0;           // the leg the start selects
  bool arrival = false;  // holds the leg's arrival, stand and next departure
};

// The leg the plug-in selects for a window starting at entrySeconds: the last
// leg whose flight time holds it strictly, or -1. Times as unpacked.
int SelectedLeg(const std::vector<PlanLeg>& legs, uint32_t periodSeconds, uint32_t entrySeconds);

// Appends the windows of one plan. Returns the number of windows left out
// because no packed start within their time selects their leg (very short legs).
int PlanWindows(const PlanRoute& plan, std::vector<CellWindow>* out);

}  // namespace schedule
