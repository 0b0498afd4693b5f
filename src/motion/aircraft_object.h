#pragma once

namespace wt {

struct TrafficSlot;
class HostServices;

// Creates the slot's host object of its model and sends its state; leaves the
// slot without an object when the host makes none.
void CreateAircraftObject(TrafficSlot& slot, const HostServices& host);
// Names (the tail number twice), position, orientation and cruise speed; clears hostStale.
void SendAircraftState(TrafficSlot& slot, const HostServices& host);
// Zeroes the block's first word and hands it back to the host; harmless twice.
void DestroyAircraftObject(TrafficSlot& slot, const HostServices& host);

}  // namespace wt
