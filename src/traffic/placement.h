#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/records.h"
#include "motion/traffic_slot.h"

namespace wt {

class HostServices;
class TrafficDatabase;

// The slot's time within its period when the placement pass places it: it
// has a period and the time lies in its window. Nothing otherwise. Reads the
// host's time of day once for every slot with a period.
std::optional<uint32_t> PlacementTime(const TrafficSlot& slot, const HostServices& host);

// Places a slot due at now (PlacementTime): its model and cruise speed from
// aircraft (the first aircraft with the slot's aircraft id; null when there
// is none), its route, its cruise position and its host object. A slot whose
// leg is over is placed along its following leg and keeps its current-leg
// fields.
void PlaceSlot(TrafficSlot& slot, uint32_t now, const AircraftRecord* aircraft,
               AirportRecord* const* airportIndex, int32_t airportCount, const HostServices& host);

// The placement pass of a rebuild: every slot due is placed, in table order,
// its plan and leg fields first selected as the expansion selects them (a
// slot the expansion filled whole gets the same fields again).
void PlaceSlots(const TrafficDatabase& database, const HostServices& host, std::vector<TrafficSlot>& slots);

}  // namespace wt
