#pragma once

#include <cstdint>

namespace wt {

struct TrafficSlot;
class HostServices;

// The host's time of day reduced to the slot's period: 0..P, where an exact
// non-zero multiple of P gives P. The slot's periodHours must not be 0.
uint32_t PeriodTime(const TrafficSlot& slot, const HostServices& host);

}  // namespace wt
