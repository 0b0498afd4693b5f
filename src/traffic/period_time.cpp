#include "traffic/period_time.h"

#include "data/schedule_time.h"
#include "host/host_services.h"
#include "motion/traffic_slot.h"

namespace wt {

uint32_t PeriodTime(const TrafficSlot& slot, const HostServices& host) {
  const uint32_t seconds = SecondsOfDay(host.HostGetTimeOfDay());
  const uint32_t period = PeriodSeconds(slot.periodHours);
  // Subtracting the period while the time is above it leaves a value in
  // 1..period for any time above the period, so an exact multiple gives the
  // period itself. A slot without a period is never reduced.
  if (period == 0 || seconds <= period) return seconds;
  return (seconds - 1u) % period + 1u;
}

}  // namespace wt
