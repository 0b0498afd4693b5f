#pragma once

#include <cstdint>
#include <span>

#include "data/first_match_index.h"
#include "data/records.h"

namespace wt {

// The lookups of the loaded records by what refers to them: plans by id,
// aircraft by id, cell schedules by cell, taxi paths by airport, flight
// number and direction. Each answers with the first record in file order,
// as a walk of the records from the first one does.

enum class TaxiDirection : uint8_t { kArrival, kDeparture };

inline uint64_t CellKeyOf(uint16_t column, uint16_t row) { return (uint64_t{column} << 16) | row; }

// The airport code as text of at most four characters ending at the first
// NUL, the flight number and the direction; kNoKey for a null code.
uint64_t TaxiPathKeyOf(const char* icao, uint16_t flightNumber, TaxiDirection direction);

struct PlanIdKey {
  static uint64_t Of(const FlightPlan& plan) { return plan.planId; }
};
struct AircraftIdKey {
  static uint64_t Of(const AircraftRecord& aircraft) { return aircraft.id; }
};
struct CellKey {
  static uint64_t Of(const CellSchedule& cell) { return CellKeyOf(cell.cellColumn, cell.cellRow); }
};
// 'A' and 'a' paths are arrival paths, 'D' and 'd' departure paths; paths
// with any other code, and paths with a value out of range, are never found.
struct TaxiPathKey {
  static uint64_t Of(const TaxiPath& path);
};

using PlanIndex = FirstMatchIndex<FlightPlan, PlanIdKey>;
using AircraftIndex = FirstMatchIndex<AircraftRecord, AircraftIdKey>;
using CellIndex = FirstMatchIndex<CellSchedule, CellKey>;
using TaxiPathIndex = FirstMatchIndex<TaxiPath, TaxiPathKey>;

// The taxi paths of a data set, with their index when one was built over them.
struct TaxiPathSet {
  std::span<const TaxiPath> paths;
  const TaxiPathIndex* index = nullptr;

  // The first path, in file order, filed under the airport code (compared as
  // text of at most four characters) and flight number for that direction;
  // null when there is none.
  const TaxiPath* Find(const char* icao, uint16_t flightNumber, TaxiDirection direction) const;
};

}  // namespace wt
