#include "traffic/slot_table.h"

#include <new>

#include "data/traffic_database.h"
#include "motion/aircraft_object.h"
#include "traffic/leg_selection.h"
#include "traffic/schedule_window.h"

namespace wt {

void FillSlotForEntry(TrafficSlot& slot, const CellEntry& entry, const FlightPlan* plan) {
  slot.planId = entry.planId;
  const uint32_t windowStart = entry.WindowStart();
  slot.windowStart = SlotWindowStart(windowStart);
  slot.windowEnd = entry.WindowEnd();
  SelectLeg(plan, windowStart, slot);
}

void ClearSlots(std::vector<TrafficSlot>& slots, const HostServices& host) {
  for (TrafficSlot& slot : slots) DestroyAircraftObject(slot, host);
  std::vector<TrafficSlot>().swap(slots);
}

void ExpandNeighbourhood(const TrafficDatabase& database, const HostServices& host,
                         std::vector<TrafficSlot>& slots, uint16_t column, uint16_t row) {
  ClearSlots(slots, host);
  // Neighbours are numbered as signed values and handed on as 16-bit: -1 becomes
  // 65535, which no schedule has. Nothing wraps across the 180-degree meridian or the poles.
  const auto forEachCell = [column, row](auto visit) {
    for (int columnStep = -1; columnStep <= 1; ++columnStep) {
      for (int rowStep = -1; rowStep <= 1; ++rowStep) {
        visit(static_cast<uint16_t>(column + columnStep), static_cast<uint16_t>(row + rowStep));
      }
    }
  };
  // Room for the whole table at once, so that no cell moves the slots before it.
  std::size_t total = 0;
  forEachCell([&](uint16_t c, uint16_t r) {
    if (const CellSchedule* schedule = database.FindCellSchedule(c, r)) total += schedule->entryCount;
  });
  try {
    slots.reserve(total);
  } catch (const std::bad_alloc&) {
  }
  forEachCell([&](uint16_t c, uint16_t r) { ExpandCell(database, slots, c, r); });
}

CellSearch ExpandCell(const TrafficDatabase& database, std::vector<TrafficSlot>& slots, uint16_t column,
                      uint16_t row) {
  const CellSchedule* schedule = database.FindCellSchedule(column, row);
  if (schedule == nullptr) return kCellNotFound;
  // The table grows once per cell by the entries actually read, not by the
  // count the file declares; a table that cannot grow keeps what fits.
  try {
    slots.reserve(slots.size() + schedule->entryCount);
  } catch (const std::bad_alloc&) {
  }
  for (const CellEntry& entry : schedule->Entries()) {
    try {
      FillSlotForEntry(slots.emplace_back(), entry, database.FindFlightPlan(entry.planId));
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  return kCellExpanded;
}

}  // namespace wt
