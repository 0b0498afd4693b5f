#include "bench/rebuild_variants.h"

#include "data/record_lookup.h"
#include "traffic/leg_selection.h"
#include "traffic/placement.h"
#include "traffic/schedule_window.h"
#include "traffic/slot_table.h"

using namespace wt;

namespace bench {
namespace {

// The nine cells in the expansion's order: columns outer, rows inner.
template <typename Visit>
void ForEachCell(uint16_t column, uint16_t row, Visit visit) {
  for (int columnStep = -1; columnStep <= 1; ++columnStep) {
    for (int rowStep = -1; rowStep <= 1; ++rowStep) {
      // The sums are ints cut back to 16 bits, so a neighbour past the edge wraps: column 0 with
      // step -1 becomes 65535.
      visit(static_cast<uint16_t>(column + columnStep), static_cast<uint16_t>(row + rowStep));
    }
  }
}

// Fills the table from the cells as the rebuild's expansion does: room for
// all of them at once, then the slots of each cell in turn (plan id, window
// and period), with the plan findPlan gives.
template <typename FindPlan>
void Expand(TrafficManager& m, const std::vector<const CellSchedule*>& cells, FindPlan findPlan) {
  std::size_t total = 0;
  for (const CellSchedule* cell : cells) total += cell != nullptr ? cell->entryCount : 0;
  m.slots.reserve(total);
  for (const CellSchedule* cell : cells) {
    if (cell == nullptr) continue;
    for (const CellEntry& entry : cell->Entries())
      FillSlotWindow(m.slots.emplace_back(), entry, findPlan(entry));
  }
}

// Places the slot when it is due, as the placement pass does: its leg from
// the plan findPlan gives, then the aircraft findAircraft gives.
template <typename FindPlan, typename FindAircraft>
void Place(TrafficManager& m, std::size_t slot, FindPlan findPlan, FindAircraft findAircraft) {
  TrafficSlot& s = m.slots[slot];
  const std::optional<uint32_t> now = PlacementTime(s, m.host);
  if (!now) return;
  SelectLeg(findPlan(s), EntryWindowStart(s.windowStart), s);
  PlaceSlot(s, *now, findAircraft(s), m.airportIndex, m.airportCount, m.host);
}

}  // namespace

void IndexedRebuild(TrafficManager& manager, uint16_t column, uint16_t row) {
  manager.userCellColumn = column;
  manager.userCellRow = row;
  manager.Rebuild();
}

void WalkRebuild(TrafficManager& m, uint16_t column, uint16_t row) {
  m.ClearSlots();
  std::vector<const CellSchedule*> cells;
  ForEachCell(column, row, [&](uint16_t c, uint16_t r) {
    cells.push_back(CellIndex::Walk(m.cellSchedules, CellKeyOf(c, r)));
  });
  Expand(m, cells, [&m](const CellEntry& entry) { return PlanIndex::Walk(m.flightPlans, entry.planId); });
  for (std::size_t i = 0; i < m.slots.size(); ++i) {
    Place(
        m, i, [&m](const TrafficSlot& s) { return PlanIndex::Walk(m.flightPlans, s.planId); },
        [&m](const TrafficSlot& s) { return AircraftIndex::Walk(m.aircraft, s.aircraftId); });
  }
  m.ResetGroundSequences();
}

ResolvedRebuild Resolve(const TrafficManager& m, uint16_t column, uint16_t row) {
  ResolvedRebuild resolved;
  ForEachCell(column, row, [&](uint16_t c, uint16_t r) {
    const CellSchedule* cell = m.FindCellSchedule(c, r);
    resolved.cells.push_back(cell);
    // A missing cell keeps its null in cells but adds no plan or aircraft, just as Expand makes no
    // slot for it.
    if (cell == nullptr) return;
    for (const CellEntry& entry : cell->Entries()) {
      const FlightPlan* plan = m.FindFlightPlan(entry.planId);
      resolved.plans.push_back(plan);
      // Looked up even for entries that may not be due, and null when the plan is, so that index i
      // here stays the number of slot i.
      resolved.aircraft.push_back(plan != nullptr ? m.FindAircraft(plan->aircraftId) : nullptr);
    }
  });
  return resolved;
}

void FloorRebuild(TrafficManager& m, const ResolvedRebuild& resolved) {
  m.ClearSlots();
  std::size_t next = 0;
  Expand(m, resolved.cells, [&resolved, &next](const CellEntry&) { return resolved.plans[next++]; });
  for (std::size_t i = 0; i < m.slots.size(); ++i) {
    Place(
        m, i, [&resolved, i](const TrafficSlot&) { return resolved.plans[i]; },
        [&resolved, i](const TrafficSlot&) { return resolved.aircraft[i]; });
  }
  m.ResetGroundSequences();
}

}  // namespace bench
