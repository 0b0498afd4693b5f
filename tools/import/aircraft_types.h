#pragma once

// Cruise speeds by aircraft type. FlightGear names types by their IATA codes
// ("320", "77W", "E90", "AT7") and sometimes by a model name ("A320-214",
// "737-800"); the table matches the longest known code at the start of the
// type, then falls back to the performance class, then to a jet airliner.
// docs/import.md lists the table.

#include <string>

namespace fgimport {

struct TypeSpeed {
  int knots = 0;
  const char* matched = "";  // the table entry or class that gave the speed
};

TypeSpeed CruiseSpeedOf(const std::string& acType, const std::string& performanceClass);

// Flight level for a flight whose file gives none: climbs higher on longer legs.
int DefaultFlightLevel(double distanceNm, int cruiseKnots);

}  // namespace fgimport
