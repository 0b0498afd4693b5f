#pragma once

#include <cstdint>
#include <ostream>

#include "data/records.h"

namespace wt {

struct TrafficSlot;

// What a leg selection gives: whether the slot's plan was there.
enum class PlanSearch : int32_t { kFound = 0, kNotFound = 1 };
inline constexpr PlanSearch kPlanFound = PlanSearch::kFound;
inline constexpr PlanSearch kPlanNotFound = PlanSearch::kNotFound;
inline std::ostream& operator<<(std::ostream& out, PlanSearch result) {
  return out << static_cast<int32_t>(result);
}

// The flight times of a plan's legs on one running clock, leg by leg in
// flying order: a departure before the previous leg's arrival lies one period
// on, and so does an arrival before its own departure.
class LegClock {
 public:
  explicit LegClock(uint32_t periodSeconds) : period_(periodSeconds) {}

  // Moves the clock on to the next leg (times within the period, as the
  // reader unpacks them) and tells whether it is in the air at entryTime:
  // strictly between its departure and arrival, also one period on.
  bool NextLegHolds(uint32_t departTime, uint32_t arriveTime, uint32_t entryTime);

 private:
  uint32_t period_;
  uint32_t previousEnd_ = 0;
};

// Fills the plan fields of slot from plan, the first plan with the entry's
// id, and its current and following leg from the leg in the air at entryTime
// (seconds within the plan's period; both bounds of a leg strict). Returns
// kPlanNotFound, leaving slot untouched, when plan is null (no plan has that
// id); kPlanFound otherwise, also when no leg matched (the leg fields stay as
// they were).
PlanSearch SelectLeg(const FlightPlan* plan, uint32_t entryTime, TrafficSlot& slot);

}  // namespace wt
