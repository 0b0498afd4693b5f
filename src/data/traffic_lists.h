#pragma once

#include <vector>

#include "data/record_storage.h"
#include "data/records.h"
#include "host/user_pose.h"

namespace wt {

// The records of the loaded data files, each section in one array in file
// order (the airports sorted by code), and the storage that owns them and
// their legs, entries and nodes.
class TrafficLists : public UserPose {
 public:
  ~TrafficLists() override = default;

  std::vector<AirportRecord> airports;
  std::vector<AircraftRecord> aircraft;
  std::vector<FlightPlan> flightPlans;
  std::vector<CellSchedule> cellSchedules;
  std::vector<TaxiPath> taxiPaths;

  RecordStorage storage;
};

}  // namespace wt
