#include "traffic/period_time.h"

#include "host/host_services.h"
#include "traffic/traffic_slot.h"

uint32_t PeriodTime(const TrafficSlot& slot, const HostServices& host) {
  const HostClock clock = host.HostGetTimeOfDay();
  // Wrapping unsigned arithmetic, as every schedule time.
  const uint32_t seconds = static_cast<uint32_t>(clock.hours) * 3600u +
                           static_cast<uint32_t>(clock.minutes) * 60u + static_cast<uint32_t>(clock.seconds);
  const uint32_t period = static_cast<uint32_t>(slot.periodHours) * 3600u;
  // Subtracting the period while the time is above it leaves a value in
  // 1..period for any time above the period, so an exact multiple gives the
  // period itself. A slot without a period is never reduced.
  if (period == 0 || seconds <= period) return seconds;
  return (seconds - 1u) % period + 1u;
}
