/*
 * Keeps a table of aircraft slots around the user in step with position and time of day. A frame
 * first decides whether the table must be rebuilt, then updates the slots. A rebuild expands the
 * cells near the user, places the slots that are due and resets the ground sequences. The host
 * services must outlive the manager, whose destructor still uses them.
 */
#include "plugin/traffic_manager.h"

#include <cstdlib>
#include <new>

#include "host/host_services.h"
#include "motion/aircraft_object.h"
#include "plugin/grid_cell.h"
#include "traffic/placement.h"
#include "traffic/slot_table.h"
#include "traffic/slot_update.h"

namespace wt {

TrafficManager::TrafficManager(HostServices& hostServices) : host(hostServices) {}

TrafficManager::TrafficManager(HostServices& hostServices, const std::string& rootDir)
    : TrafficDatabase(hostServices, rootDir), host(hostServices) {
  ReserveTables();
}

void TrafficManager::ReserveTables() {
  const std::size_t largest = LargestNeighbourhood(*this);
  try {
    slots.resize(largest);
    groundSequences.resize(largest);
  } catch (const std::bad_alloc&) {
    // The rebuilds find the memory themselves.
  }
  // Clearing drops the blank slots but keeps the capacity just gained.
  slots.clear();
  groundSequences.clear();
}

TrafficManager::~TrafficManager() {
  groundSequences.clear();
  for (TrafficSlot& slot : slots) DestroyAircraftObject(slot, host);
  slots.clear();
}

void TrafficManager::FrameTick() {
  RefreshCheck();
  UpdateSlots();
}

void TrafficManager::ReadUserPose() {
  HostObjectRecord user;
  host.HostGetUserObject(&user);
  host.HostGetOrientation(&user, &userOrientation);
  host.HostGetPosition(&user, &userPosition);
}

bool TrafficManager::UpdateUserCell() {
  ReadUserPose();
  // The stored pose is already overwritten here; only the cell keeps its old value.
  if (!HostPositionUsable(userPosition)) return false;
  CellOfPosition(userPosition, &userCellRow, &userCellColumn);
  return true;
}

int32_t TrafficManager::TimeOfDaySeconds() const {
  return static_cast<int32_t>(SecondsOfDay(host.HostGetTimeOfDay()));
}

void TrafficManager::RefreshCheck() {
  // A user position the host gives off the sphere names no cell: the frame
  // goes on with the traffic as it is, and the rule is applied again on the
  // next frame with a position it can use.
  if (!UpdateUserCell()) return;
  const int32_t now = TimeOfDaySeconds();
  // The 64-bit difference cannot overflow even when builtTime has wrapped, and llabs lets a clock
  // set backwards count like one gone forward.
  const int64_t drift = static_cast<int64_t>(now) - builtTime;
  if (userCellColumn == builtCellColumn && userCellRow == builtCellRow &&
      std::llabs(drift) < static_cast<int64_t>(kRebuildSeconds)) {
    return;
  }
  Rebuild();
  // Recorded only after the rebuild, so one that throws is tried again on the next frame.
  builtCellColumn = userCellColumn;
  builtCellRow = userCellRow;
  builtTime = now;
}

void TrafficManager::Rebuild() {
  wt::ExpandNeighbourhood(*this, host, slots, userCellColumn, userCellRow, SlotFill::kWindow);
  PlaceSlots();
  // Comes after the expansion because the records are sized by the new slot count and matched to
  // slots by index.
  ResetGroundSequences();
}

void TrafficManager::ClearSlots() { wt::ClearSlots(slots, host); }

void TrafficManager::ExpandNeighbourhood(uint16_t column, uint16_t row) {
  // Unlike Rebuild, this fills whole slots, plan and leg fields included.
  wt::ExpandNeighbourhood(*this, host, slots, column, row);
}

CellSearch TrafficManager::ExpandCell(uint16_t column, uint16_t row) {
  return wt::ExpandCell(*this, slots, column, row);
}

void TrafficManager::PlaceSlots() { wt::PlaceSlots(*this, host, slots); }

void TrafficManager::UpdateSlots() {
  TrafficState state = State();
  wt::UpdateSlots(state);
}

void TrafficManager::ResetGroundSequences() { wt::ResetGroundSequences(groundSequences, slots.size()); }

void TrafficManager::StartGroundSequence(int32_t slotIndex) {
  // The slot's record must already hold its sequenceKind; a freshly reset one, with kind 0, starts
  // nothing.
  TrafficState state = State();
  wt::StartGroundSequence(state, slotIndex);
}

float TrafficManager::ArrivalElevation(const TrafficSlot& slot) const {
  return wt::ArrivalElevation(*this, slot);
}

}  // namespace wt
