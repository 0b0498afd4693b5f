#pragma once

#include "data/records.h"
#include "traffic/traffic_slot.h"

// Makes the new slot (as TrafficSlot{} leaves it) the slot a cell entry
// becomes: its window, and the plan and leg fields from plan (null when no
// plan has the entry's id, which leaves them as a new slot has them).
void FillSlotForEntry(TrafficSlot& slot, const CellEntry& entry, const FlightPlan* plan);
