#pragma once

#include <cstdint>
#include <string>

#include "data/traffic_lists.h"

class HostServices;

// The loaded data and its sorted airport index. Construction reads both data
// files under rootDir (the host's working directory; empty means the current
// directory) and builds the index; a file that cannot be read leaves its lists
// empty and its failure message with the host services.
class TrafficDatabase : public TrafficLists {
 public:
  TrafficDatabase(HostServices& host, const std::string& rootDir);
  ~TrafficDatabase() override = default;

  // Fills airportIndex and airportCount from airports.
  void BuildAirportIndex();

  AirportRecord** airportIndex = nullptr;  // arena-owned, sorted by CompareIcaoReversed
  int32_t airportCount = 0;
};

// Data file names as the host's working directory knows them.
inline constexpr const char* kTrafficFilePath = "database\\traffic.bgl";
inline constexpr const char* kTaxiFilePath = "database\\taxipark.bgl";

// A path written with backslashes, made usable on this platform under rootDir.
std::string DataFilePath(const std::string& rootDir, const char* windowsPath);
