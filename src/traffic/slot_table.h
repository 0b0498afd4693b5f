#pragma once

#include <cstdint>
#include <vector>

#include "data/records.h"
#include "motion/traffic_slot.h"

namespace wt {

class HostServices;
class TrafficDatabase;

// How much of a slot the expansion fills. A rebuild's placement pass places
// only the slots whose window holds the time, a few in a hundred, and
// selects their legs itself (placement.h): the rebuild's expansion gives
// every slot its plan id, window and period only, which is all the placement
// pass reads of a slot it does not place and all the per-frame update reads
// of a slot without a host object. The slot dump shows whole slots.
enum class SlotFill : uint8_t {
  kWhole,   // plan and leg fields as well
  kWindow,  // plan id, window and period; the rest as a new slot has it
};

// Makes the new slot (as TrafficSlot{} leaves it) the slot a cell entry
// becomes: its window, and the plan and leg fields from plan (null when no
// plan has the entry's id, which leaves them as a new slot has them).
void FillSlotForEntry(TrafficSlot& slot, const CellEntry& entry, const FlightPlan* plan);
// The same, but of the plan fields only the period (SlotFill::kWindow).
void FillSlotWindow(TrafficSlot& slot, const CellEntry& entry, const FlightPlan* plan);

// Destroys every slot's host object and empties the table. The table keeps
// its memory for the next expansion.
void ClearSlots(std::vector<TrafficSlot>& slots, const HostServices& host);

// The most entries the 3 x 3 cells around any cell of the grid hold (each
// cell's schedule as the expansion finds it): how large a rebuild's tables
// grow in this data set, away from the grid's edges.
std::size_t LargestNeighbourhood(const TrafficDatabase& database);

// Clears the table and fills it from the 3 x 3 cells around column and row,
// cell by cell (columns outer, rows inner), each cell's entries in file order.
void ExpandNeighbourhood(const TrafficDatabase& database, const HostServices& host,
                         std::vector<TrafficSlot>& slots, uint16_t column, uint16_t row,
                         SlotFill fill = SlotFill::kWhole);

// What the expansion of one cell gives: whether it had a schedule.
enum class CellSearch : int32_t { kExpanded = 0, kNotFound = 1 };
inline constexpr CellSearch kCellExpanded = CellSearch::kExpanded;
inline constexpr CellSearch kCellNotFound = CellSearch::kNotFound;

// Appends a slot for every entry of the cell's schedule. Returns
// kCellExpanded, or kCellNotFound when the cell has no schedule.
CellSearch ExpandCell(const TrafficDatabase& database, std::vector<TrafficSlot>& slots, uint16_t column,
                      uint16_t row, SlotFill fill = SlotFill::kWhole);

}  // namespace wt
