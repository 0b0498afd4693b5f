#include "data/airport_index.h"

#include "data/traffic_database.h"

// Placeholder until the airport index lands.
void TrafficDatabase::BuildAirportIndex() {
  airportIndex = nullptr;
  airportCount = 0;
}

int CompareIcaoReversed(const char*, const char*) { return 0; }

int FindAirport(const char*, AirportRecord* const*, int32_t, AirportRecord** found) {
  *found = nullptr;
  return kAirportNotFound;
}
