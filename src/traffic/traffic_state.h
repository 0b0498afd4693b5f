#pragma once

#include <cstdint>
#include <vector>

#include "data/traffic_database.h"
#include "motion/ground_sequence.h"
#include "motion/traffic_slot.h"

namespace wt {

class HostServices;

// What the traffic operations work on: the loaded data, the host, the slot
// table with the ground-sequence table beside it, and the time of the last
// rebuild, which the per-frame update lowers to ask for the next one. The
// traffic manager owns all of it and hands it over as this view.
struct TrafficState {
  const TrafficDatabase& database;
  const HostServices& host;
  std::vector<TrafficSlot>& slots;
  // Parallel to slots. Shorter than slots only when it could not be allocated;
  // slots without a record then run without ground sequences until the next rebuild.
  std::vector<GroundSequence>& groundSequences;
  int32_t& builtTime;  // seconds of the day at the last rebuild
};

}  // namespace wt
