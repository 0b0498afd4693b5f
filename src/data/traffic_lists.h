#pragma once

#include "data/record_arena.h"
#include "data/records.h"
#include "host/user_pose.h"

// The list heads of the loaded data files and the arena that owns every record.
class TrafficLists : public UserPose {
 public:
  ~TrafficLists() override = default;

  AirportRecord* airports = nullptr;
  AircraftRecord* aircraft = nullptr;
  FlightPlan* flightPlans = nullptr;
  CellSchedule* cellSchedules = nullptr;
  TaxiPath* taxiPaths = nullptr;

  RecordArena arena;
};
