#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/load_report.h"
#include "data/record_lookup.h"
#include "data/traffic_lists.h"

namespace wt {

class HostServices;

// What loading a data set did, file by file.
struct DatabaseLoadReport {
  LoadReport traffic;
  LoadReport taxi;
};

// The loaded data, its sorted airport index and the lookups of its records.
// Built empty, or built by reading both data files under rootDir (the host's
// working directory; empty means the current directory), as the plug-in
// does; a file that cannot be read leaves its records empty and its failure
// message with the host services.
class TrafficDatabase : public TrafficLists {
 public:
  // No records, no index; lookups that find nothing.
  TrafficDatabase() = default;
  TrafficDatabase(HostServices& host, const std::string& rootDir);
  ~TrafficDatabase() override = default;

  // Reads the traffic file, builds the airport index, reads the taxi path
  // file and builds the lookups, in that order, into an empty database. A
  // taxi path file that does not open leaves its error file in rootDir, as
  // the plug-in's does. When report is given it receives what each load did.
  void Load(HostServices& host, const std::string& rootDir, DatabaseLoadReport* report = nullptr);

  // Fills airportIndex and airportCount from airports.
  void BuildAirportIndex();
  // Builds the lookups below over the records as they are now. Whoever
  // changes the records afterwards builds them again; until then the lookups
  // still answer rightly, by walking the records.
  void BuildLookups();

  // The first record, in file order, with the id or cell; null when none.
  const FlightPlan* FindFlightPlan(uint32_t planId) const { return planIndex_.Find(flightPlans, planId); }
  const AircraftRecord* FindAircraft(uint32_t aircraftId) const {
    return aircraftIndex_.Find(aircraft, aircraftId);
  }
  const CellSchedule* FindCellSchedule(uint16_t column, uint16_t row) const {
    return cellIndex_.Find(cellSchedules, CellKeyOf(column, row));
  }
  TaxiPathSet TaxiPaths() const { return TaxiPathSet{taxiPaths, &taxiPathIndex_}; }

  std::vector<AirportRecord*> airportIndexStorage;  // sorted by CompareIcaoReversed
  AirportRecord** airportIndex = nullptr;           // airportIndexStorage's first element
  int32_t airportCount = 0;

 private:
  PlanIndex planIndex_;
  AircraftIndex aircraftIndex_;
  CellIndex cellIndex_;
  TaxiPathIndex taxiPathIndex_;
};

// Data file names as the host's working directory knows them.
inline constexpr const char* kTrafficFilePath = "database\\traffic.bgl";
inline constexpr const char* kTaxiFilePath = "database\\taxipark.bgl";

// A path written with backslashes, made usable on this platform under rootDir.
std::string DataFilePath(const std::string& rootDir, const char* windowsPath);

}  // namespace wt
