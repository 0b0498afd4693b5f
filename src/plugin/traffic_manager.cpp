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

void TrafficManager::UpdateUserCell() {
  ReadUserPose();
  CellOfPosition(userPosition, &userCellRow, &userCellColumn);
}

int32_t TrafficManager::TimeOfDaySeconds() const {
  const HostClock clock = host.HostGetTimeOfDay();
  return clock.hours * 3600 + clock.minutes * 60 + clock.seconds;
}

void TrafficManager::RefreshCheck() {
  UpdateUserCell();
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
