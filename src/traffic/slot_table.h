#pragma once

#include <cstdint>
#include <vector>

#include "data/records.h"
#include "motion/traffic_slot.h"

namespace wt {

class HostServices;
class TrafficDatabase;

// Makes the new slot (as TrafficSlot{} leaves it) the slot a cell entry
// becomes: its window, and the plan and leg fields from plan (null when no
// plan has the entry's id, which leaves them as a new slot has them).
void FillSlotForEntry(TrafficSlot& slot, const CellEntry& entry, const FlightPlan* plan);

// Destroys every slot's host object and empties the table.
void ClearSlots(std::vector<TrafficSlot>& slots, const HostServices& host);

// Clears the table and fills it from the 3 x 3 cells around column and row,
// cell by cell (columns outer, rows inner), each cell's entries in file order.
void ExpandNeighbourhood(const TrafficDatabase& database, const HostServices& host,
                         std::vector<TrafficSlot>& slots, uint16_t column, uint16_t row);

// What the expansion of one cell gives: whether it had a schedule.
enum class CellSearch : int32_t { kExpanded = 0, kNotFound = 1 };
inline constexpr CellSearch kCellExpanded = CellSearch::kExpanded;
inline constexpr CellSearch kCellNotFound = CellSearch::kNotFound;

// Appends a slot for every entry of the cell's schedule. Returns
// kCellExpanded, or kCellNotFound when the cell has no schedule.
CellSearch ExpandCell(const TrafficDatabase& database, std::vector<TrafficSlot>& slots, uint16_t column,
                      uint16_t row);

}  // namespace wt
