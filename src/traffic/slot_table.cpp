#include "traffic/slot_table.h"

#include <new>

#include "motion/aircraft_object.h"
#include "plugin/traffic_manager.h"
#include "traffic/leg_selection.h"
#include "traffic/schedule_window.h"

TrafficSlot SlotForEntry(const CellEntry& entry, const FlightPlan* plan) {
  TrafficSlot slot;
  slot.planId = entry.planId;
  const uint32_t windowStart = entry.WindowStart();
  slot.windowStart = SlotWindowStart(windowStart);
  slot.windowEnd = entry.WindowEnd();
  SelectLeg(plan, windowStart, slot);
  return slot;
}

void TrafficManager::ClearSlots() {
  for (TrafficSlot& slot : slots) DestroyAircraftObject(slot, host);
  std::vector<TrafficSlot>().swap(slots);
}

void TrafficManager::ExpandNeighbourhood(uint16_t column, uint16_t row) {
  ClearSlots();
  // Neighbours are numbered as signed values and handed on as 16-bit: -1 becomes
  // 65535, which no schedule has. Nothing wraps across the 180-degree meridian or the poles.
  for (int columnStep = -1; columnStep <= 1; ++columnStep) {
    for (int rowStep = -1; rowStep <= 1; ++rowStep) {
      ExpandCell(static_cast<uint16_t>(column + columnStep), static_cast<uint16_t>(row + rowStep));
    }
  }
}

int TrafficManager::ExpandCell(uint16_t column, uint16_t row) {
  const CellSchedule* schedule = FindCellSchedule(column, row);
  if (schedule == nullptr) return 1;
  // The table grows once per cell by the entries actually read, not by the
  // count the file declares; a table that cannot grow keeps what fits.
  try {
    slots.reserve(slots.size() + schedule->entryCount);
  } catch (const std::bad_alloc&) {
  }
  for (const CellEntry& entry : schedule->Entries()) {
    const TrafficSlot slot = SlotForEntry(entry, FindFlightPlan(entry.planId));
    try {
      slots.push_back(slot);
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  return 0;
}
