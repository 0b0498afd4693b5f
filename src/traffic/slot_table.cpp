#include "motion/aircraft_object.h"
#include "plugin/traffic_manager.h"

// Placeholder until schedule expansion lands: the table stays empty.
void TrafficManager::ClearSlots() {
  for (TrafficSlot& slot : slots) DestroyAircraftObject(slot, host);
  slots.clear();
}

void TrafficManager::ExpandNeighbourhood(uint16_t, uint16_t) { ClearSlots(); }

int TrafficManager::ExpandCell(uint16_t, uint16_t) { return 1; }

void TrafficManager::PlaceSlots() {}
