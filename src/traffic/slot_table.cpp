#include "traffic/slot_table.h"

#include <algorithm>
#include <new>

#include "data/file_format.h"
#include "data/schedule_time.h"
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

void FillSlotWindow(TrafficSlot& slot, const CellEntry& entry, const FlightPlan* plan) {
  slot.planId = entry.planId;
  slot.windowStart = SlotWindowStart(entry.WindowStart());
  slot.windowEnd = entry.WindowEnd();
  // As the leg selection sets it: 0 without a plan or for a code that names no period.
  if (plan != nullptr) slot.periodHours = static_cast<uint8_t>(PeriodHoursOfCode(plan->periodCode));
}

void ClearSlots(std::vector<TrafficSlot>& slots, const HostServices& host) {
  for (TrafficSlot& slot : slots) DestroyAircraftObject(slot, host);
  slots.clear();
}

std::size_t LargestNeighbourhood(const TrafficDatabase& database) {
  // Entries per cell, with a border of empty cells all round.
  constexpr std::size_t kWidth = kGridColumns + 2;
  constexpr std::size_t kHeight = kGridRows + 2;
  std::vector<std::size_t> entries(kWidth * kHeight, 0);
  for (const CellSchedule& schedule : database.cellSchedules) {
    if (schedule.cellColumn >= kGridColumns || schedule.cellRow >= kGridRows) continue;
    if (database.FindCellSchedule(schedule.cellColumn, schedule.cellRow) != &schedule) continue;
    entries[(schedule.cellRow + 1u) * kWidth + schedule.cellColumn + 1u] = schedule.entryCount;
  }
  std::size_t largest = 0;
  for (std::size_t row = 1; row + 1 < kHeight; ++row) {
    for (std::size_t column = 1; column + 1 < kWidth; ++column) {
      std::size_t total = 0;
      for (std::size_t r = row - 1; r <= row + 1; ++r) {
        for (std::size_t c = column - 1; c <= column + 1; ++c) total += entries[r * kWidth + c];
      }
      largest = std::max(largest, total);
    }
  }
  return largest;
}

void ExpandNeighbourhood(const TrafficDatabase& database, const HostServices& host,
                         std::vector<TrafficSlot>& slots, uint16_t column, uint16_t row, SlotFill fill) {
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
  forEachCell([&](uint16_t c, uint16_t r) { ExpandCell(database, slots, c, r, fill); });
}

CellSearch ExpandCell(const TrafficDatabase& database, std::vector<TrafficSlot>& slots, uint16_t column,
                      uint16_t row, SlotFill fill) {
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
      TrafficSlot& slot = slots.emplace_back();
      const FlightPlan* plan = database.FindFlightPlan(entry.planId);
      if (fill == SlotFill::kWhole) {
        FillSlotForEntry(slot, entry, plan);
      } else {
        FillSlotWindow(slot, entry, plan);
      }
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  return kCellExpanded;
}

}  // namespace wt
