#pragma once

#include "data/records.h"
#include "traffic/traffic_slot.h"

// The slot a cell entry becomes: its window, and the plan and leg fields from
// plan (null when no plan has the entry's id, which leaves them as a new
// slot has them).
TrafficSlot SlotForEntry(const CellEntry& entry, const FlightPlan* plan);
