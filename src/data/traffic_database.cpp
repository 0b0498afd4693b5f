/*
 * Fills the database from the two data files under the root directory and derives the airport
 * index and the record lookups from them. The lookups come last because they also cover the taxi
 * paths, which are read after the traffic file.
 */
#include "data/traffic_database.h"

#include <new>

#include "data/taxi_file.h"
#include "data/traffic_file.h"

namespace wt {

TrafficDatabase::TrafficDatabase(HostServices& host, const std::string& rootDir) { Load(host, rootDir); }

void TrafficDatabase::Load(HostServices& host, const std::string& rootDir, DatabaseLoadReport* report) {
  // The readers report their status, which nothing here needs: whatever was
  // loaded is used and an unreadable file leaves its lists empty.
  LoadTrafficFile(DataFilePath(rootDir, kTrafficFilePath), *this, host,
                  report != nullptr ? &report->traffic : nullptr);
  try {
    BuildAirportIndex();
  } catch (const std::bad_alloc&) {
    // Running out of memory here leaves an empty index, with pointer and count in agreement, and
    // the load goes on.
    airportIndex = nullptr;
    airportCount = 0;
  }
  LoadTaxiFile(DataFilePath(rootDir, kTaxiFilePath), *this, host, rootDir,
               report != nullptr ? &report->taxi : nullptr);
  BuildLookups();
}

void TrafficDatabase::BuildLookups() {
  planIndex_.Build(flightPlans);
  aircraftIndex_.Build(aircraft);
  cellIndex_.Build(cellSchedules);
  taxiPathIndex_.Build(taxiPaths);
}

std::string DataFilePath(const std::string& rootDir, const char* windowsPath) {
  std::string path = windowsPath;
#if !defined(_WIN32)
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  constexpr char kSeparator = '/';
#else
  constexpr char kSeparator = '\\';
#endif
  if (rootDir.empty()) return path;
  const char last = rootDir.back();
  // Either separator is accepted at the end of the root, so "data" and "data/" both give
  // "data/database/traffic.bgl" where '/' is the separator.
  if (last == '/' || last == '\\') return rootDir + path;
  return rootDir + kSeparator + path;
}

}  // namespace wt
