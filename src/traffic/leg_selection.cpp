#include "traffic/leg_selection.h"

#include "data/icao_code.h"
#include "data/schedule_time.h"
#include "motion/traffic_slot.h"

namespace wt {

namespace {

void CopyPlanFields(const FlightPlan& plan, uint32_t periodHours, TrafficSlot& slot) {
  slot.aircraftId = plan.aircraftId;
  // The plan's tail number fills all eight bytes when it is eight characters long.
  std::size_t i = 0;
  for (; i < sizeof plan.tailNumber && plan.tailNumber[i] != '\0'; ++i)
    slot.tailNumber[i] = plan.tailNumber[i];
  for (; i < sizeof slot.tailNumber; ++i) slot.tailNumber[i] = '\0';
  slot.percent = plan.percent;
  slot.periodHours = static_cast<uint8_t>(periodHours);
  slot.planFlag = plan.planFlag;
}

// The following leg's fields of the slot. A plan's last leg is followed by
// its first; before the first leg has been seen (a plan of one leg matching
// on it) there is none yet, and the fields are empty and 0.
void CopyFollowingLeg(const FlightLeg* next, TrafficSlot& slot) {
  static const FlightLeg kNone{};
  const FlightLeg& leg = next != nullptr ? *next : kNone;
  CopyIcaoField(slot.nextArriveIcao, leg.arriveIcao);
  slot.nextDepartTime = leg.departTime;
  slot.nextFlightLevel = leg.flightLevel;
  slot.nextArriveTime = leg.arriveTime;
  slot.nextFlightNumber = leg.flightNumber;
}

}  // namespace

bool LegClock::NextLegHolds(uint32_t departTime, uint32_t arriveTime, uint32_t entryTime) {
  uint32_t start = departTime;
  uint32_t end = arriveTime;
  if (previousEnd_ != 0 && start < previousEnd_) start += period_;
  if (end < start) end += period_;
  previousEnd_ = end;
  // Both bounds strict; the second form finds a time that lies one period on,
  // for a leg moved across the period's end.
  const uint32_t t = entryTime;
  return (start < t && t < end) || (start < t + period_ && t + period_ < end);
}

PlanSearch SelectLeg(const FlightPlan* plan, uint32_t entryTime, TrafficSlot& slot) {
  if (plan == nullptr) return kPlanNotFound;

  const uint32_t periodHours = PeriodHoursOfCode(plan->periodCode);
  const uint32_t period = PeriodSeconds(periodHours);
  CopyPlanFields(*plan, periodHours, slot);

  char prevArrive[5] = {};
  const FlightLeg* first = nullptr;
  bool firstLegMatched = false;
  LegClock clock(period);

  const std::span<const FlightLeg> legs = plan->Legs();
  for (std::size_t i = 0; i < legs.size(); ++i) {
    const FlightLeg* leg = &legs[i];
    if (clock.NextLegHolds(leg->departTime, leg->arriveTime, entryTime)) {
      if (prevArrive[0] == '\0') firstLegMatched = true;
      slot.departTime = leg->departTime;
      slot.arriveTime = leg->arriveTime;
      slot.flightLevel = leg->flightLevel;
      slot.legFlag = leg->legFlag;
      slot.flightNumber = leg->flightNumber;
      CopyIcaoField(slot.departIcao, prevArrive);
      CopyIcaoField(slot.arriveIcao, leg->arriveIcao);
      CopyFollowingLeg(i + 1 < legs.size() ? &legs[i + 1] : first, slot);
    }

    CopyIcaoField(prevArrive, leg->arriveIcao);
    if (first == nullptr) first = leg;
    // A match on the first leg departs from where the circuit's last leg arrives.
    if (firstLegMatched) CopyIcaoField(slot.departIcao, prevArrive);
  }
  return kPlanFound;
}

}  // namespace wt
