#include "traffic/placement.h"

#include <cstring>

#include "data/icao_code.h"
#include "data/schedule_time.h"
#include "data/traffic_database.h"
#include "motion/aircraft_object.h"
#include "motion/route_geometry.h"
#include "traffic/leg_selection.h"
#include "traffic/period_time.h"
#include "traffic/schedule_window.h"

namespace wt {

namespace {

// Puts back the six current-leg fields a temporary advance changed; the
// route, cruise state, model name and host object stay as computed.
void RestoreCurrentLeg(const TrafficSlot& saved, TrafficSlot& slot) {
  slot.arriveTime = saved.arriveTime;
  slot.departTime = saved.departTime;
  slot.flightNumber = saved.flightNumber;
  slot.flightLevel = saved.flightLevel;
  std::memcpy(slot.departIcao, saved.departIcao, sizeof slot.departIcao);
  std::memcpy(slot.arriveIcao, saved.arriveIcao, sizeof slot.arriveIcao);
}

// Moves the slot on to its following leg, with times after the window's start.
void AdvanceToFollowingLeg(TrafficSlot& slot, uint32_t period) {
  char departure[5];
  std::memcpy(departure, slot.arriveIcao, sizeof departure);
  CopyIcaoField(slot.departIcao, departure);
  CopyIcaoField(slot.arriveIcao, slot.nextArriveIcao);
  slot.flightNumber = static_cast<uint16_t>(slot.nextFlightNumber & 0xFFFFu);
  slot.departTime = slot.nextDepartTime;
  slot.arriveTime = slot.nextArriveTime;
  slot.flightLevel = slot.nextFlightLevel;
  if (slot.arriveTime < slot.windowStart) slot.arriveTime += period;
  if (slot.departTime < slot.windowStart) slot.departTime += period;
}

}  // namespace

std::optional<uint32_t> PlacementTime(const TrafficSlot& slot, const HostServices& host) {
  // Without a plan, or with a period code that names no period, the slot has
  // no period to reduce the time to: it stays without a host object.
  if (slot.periodHours == 0) return std::nullopt;
  const uint32_t now = PeriodTime(slot, host);
  if (!InScheduleWindow(now, slot.windowStart, slot.windowEnd)) return std::nullopt;
  return now;
}

void PlaceSlot(TrafficSlot& slot, uint32_t now, const AircraftRecord* aircraft,
               AirportRecord* const* airportIndex, int32_t airportCount, const HostServices& host) {
  const uint32_t period = PeriodSeconds(slot.periodHours);
  const TrafficSlot saved = slot;
  if (slot.arriveTime < slot.departTime) slot.arriveTime += period;
  if (now < slot.departTime) now += period;
  const bool advanced = now > slot.arriveTime;
  if (advanced) AdvanceToFollowingLeg(slot, period);

  SetModelName(slot, aircraft);
  SetCruiseSpeed(slot, aircraft);
  // A slot whose airports are not both known has no route, and gets no host object.
  if (SetupRoute(slot, airportIndex, airportCount)) {
    PlaceAtCruisePosition(slot, PeriodTime(slot, host));
    CreateAircraftObject(slot, host);
  }
  if (advanced) RestoreCurrentLeg(saved, slot);
}

void PlaceSlots(const TrafficDatabase& database, const HostServices& host, std::vector<TrafficSlot>& slots) {
  for (TrafficSlot& slot : slots) {
    const std::optional<uint32_t> now = PlacementTime(slot, host);
    if (now) {
      SelectLeg(database.FindFlightPlan(slot.planId), EntryWindowStart(slot.windowStart), slot);
      PlaceSlot(slot, *now, database.FindAircraft(slot.aircraftId), database.airportIndex,
                database.airportCount, host);
    }
  }
}

}  // namespace wt
