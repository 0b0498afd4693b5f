#include <new>

#include "motion/aircraft_object.h"
#include "plugin/traffic_manager.h"
#include "traffic/leg_selection.h"
#include "traffic/schedule_window.h"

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
  const CellSchedule* schedule = cellSchedules;
  while (schedule != nullptr && (schedule->cellColumn != column || schedule->cellRow != row)) {
    schedule = schedule->next;
  }
  if (schedule == nullptr) return 1;
  // The table grows one entry at a time from the entries actually read, not
  // from the count the file declares; a table that cannot grow keeps what fits.
  for (const CellEntry* entry = schedule->entries; entry != nullptr; entry = entry->next) {
    TrafficSlot slot;
    slot.planId = entry->planId;
    slot.windowStart = SlotWindowStart(entry->windowStart);
    slot.windowEnd = entry->windowEnd;
    SelectLeg(flightPlans, entry->planId, entry->windowStart, slot);
    try {
      slots.push_back(slot);
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  return 0;
}
