#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "motion/ground_sequence.h"
#include "motion/traffic_slot.h"
#include "traffic/traffic_state.h"

namespace wt {

class TrafficDatabase;

// A rebuild is due once the time of day is this far from the last rebuild's
// time; the per-frame update lowers that time by as much to ask for one.
inline constexpr uint32_t kRebuildSeconds = 900;

// The per-frame update: for each slot with a host object, in table order, the
// phase its window clock has reached, the phase events, the state re-sent when
// asked, the model's parts and the running ground sequence.
void UpdateSlots(TrafficState& state);

// A fresh ground-sequence table of slotCount records, each in its reset
// state; empty when it cannot be allocated.
void ResetGroundSequences(std::vector<GroundSequence>& groundSequences, std::size_t slotCount);

// Hands the slot to the sequence its record's sequenceKind names, at the
// airport of the slot's arriveIcao, from where the host has the object now.
void StartGroundSequence(TrafficState& state, int32_t slotIndex);

// The elevation handed to both sequences: that of the slot's arriveIcao
// airport in feet (less the 15-foot allowance); 0 when it is not in the index.
float ArrivalElevation(const TrafficDatabase& database, const TrafficSlot& slot);

}  // namespace wt
