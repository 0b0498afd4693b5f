/*
 * Creates, updates and destroys the host object behind a traffic slot, with a null hostBlock
 * marking a slot that has none.
 */
#include "motion/aircraft_object.h"

#include <cstdint>
#include <cstring>

#include "host/host_services.h"
#include "motion/traffic_slot.h"

namespace wt {

void CreateAircraftObject(TrafficSlot& slot, const HostServices& host) {
  slot.hostBlock = host.HostCreateObject(slot.modelName);
  if (slot.hostBlock == nullptr) {
    slot.objectRef = nullptr;
    return;
  }
  slot.objectRef = static_cast<unsigned char*>(slot.hostBlock) + kObjectRefOffset;
  host.HostActivateObject(slot.objectRef);
  SendAircraftState(slot, host);
}

// Needs a slot whose object exists, since objectRef is passed on unchecked. Clearing hostStale
// records that the host now has the slot's current values.
void SendAircraftState(TrafficSlot& slot, const HostServices& host) {
  host.HostSetObjectNames(slot.objectRef, slot.tailNumber, slot.tailNumber);
  host.HostSetPosition(slot.objectRef, slot.position);
  host.HostSetOrientation(slot.objectRef, slot.orientation);
  host.HostSetSpeed(slot.objectRef, slot.cruiseSpeed);
  slot.hostStale = 0;
}

void DestroyAircraftObject(TrafficSlot& slot, const HostServices& host) {
  if (slot.hostBlock == nullptr) return;
  const uint32_t zero = 0;
  // The block's first four bytes are zeroed while it still exists, before the host takes it back.
  std::memcpy(slot.hostBlock, &zero, sizeof zero);
  host.HostDestroyObject(slot.hostBlock);
  slot.hostBlock = nullptr;
  slot.objectRef = nullptr;
}

}  // namespace wt
