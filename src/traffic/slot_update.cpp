#include "plugin/traffic_manager.h"

// Placeholder until the per-frame update lands.
void TrafficManager::UpdateSlots() {}

void TrafficManager::ResetGroundSequences() {
  groundSequences.clear();
  groundSequences.resize(slots.size());
}

void TrafficManager::StartGroundSequence(int32_t) {}

float TrafficManager::ArrivalElevation(const TrafficSlot&) const { return 0.0f; }
