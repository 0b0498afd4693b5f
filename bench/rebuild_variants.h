#pragma once

// Three ways to rebuild the slot table around a cell, making the same host
// calls: the plug-in's own (its lookups), the linear walks the lookups
// replaced (kept here as the reference), and a floor in which every record
// the rebuild reads was found before the clock started, so nothing is
// searched at all.

#include <cstdint>
#include <vector>

#include "plugin/traffic_manager.h"

using namespace wt;

namespace bench {

// The plug-in's rebuild: expansion, placement, fresh ground sequences.
void IndexedRebuild(TrafficManager& manager, uint16_t column, uint16_t row);

// The same with every lookup a walk from the first record.
void WalkRebuild(TrafficManager& manager, uint16_t column, uint16_t row);

// The records a rebuild around one cell reads, found in advance.
struct ResolvedRebuild {
  std::vector<const CellSchedule*> cells;  // the nine cells, null where there is none
  std::vector<const FlightPlan*> plans;    // per slot, in table order
  std::vector<const AircraftRecord*> aircraft;
};
ResolvedRebuild Resolve(const TrafficManager& manager, uint16_t column, uint16_t row);
void FloorRebuild(TrafficManager& manager, const ResolvedRebuild& resolved);

}  // namespace bench
