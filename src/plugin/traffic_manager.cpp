#include "plugin/traffic_manager.h"

#include <cstdlib>

#include "host/host_services.h"
#include "motion/aircraft_object.h"
#include "plugin/grid_cell.h"

TrafficManager::TrafficManager(HostServices& hostServices, const std::string& rootDir)
    : TrafficDatabase(hostServices, rootDir), host(hostServices) {}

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
  if (!HostPositionUsable(userPosition)) return false;
  CellOfPosition(userPosition, &userCellRow, &userCellColumn);
  return true;
}

int32_t TrafficManager::TimeOfDaySeconds() const {
  const HostClock clock = host.HostGetTimeOfDay();
  // Wrapping arithmetic: a clock of any words gives some time, never an overflow.
  return static_cast<int32_t>(static_cast<uint32_t>(clock.hours) * 3600u +
                              static_cast<uint32_t>(clock.minutes) * 60u +
                              static_cast<uint32_t>(clock.seconds));
}

void TrafficManager::RefreshCheck() {
  // A user position the host gives off the sphere names no cell: the frame
  // goes on with the traffic as it is, and the rule is applied again on the
  // next frame with a position it can use.
  if (!UpdateUserCell()) return;
  const int32_t now = TimeOfDaySeconds();
  const int64_t drift = static_cast<int64_t>(now) - builtTime;
  if (userCellColumn == builtCellColumn && userCellRow == builtCellRow &&
      std::llabs(drift) < kRebuildSeconds) {
    return;
  }
  Rebuild();
  builtCellColumn = userCellColumn;
  builtCellRow = userCellRow;
  builtTime = now;
}

void TrafficManager::Rebuild() {
  ExpandNeighbourhood(userCellColumn, userCellRow);
  PlaceSlots();
  ResetGroundSequences();
}
