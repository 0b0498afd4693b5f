#pragma once

#include <cstdint>

#include "data/records.h"

struct TrafficSlot;

inline constexpr int kPlanFound = 0;
inline constexpr int kPlanNotFound = 1;

// Fills the plan fields of slot from the first plan of flightPlans whose id is
// planId, and its current and following leg from the leg in the air at
// entryTime (seconds within the plan's period; both bounds of a leg strict).
// Returns kPlanNotFound, leaving slot untouched, when no plan has that id;
// kPlanFound otherwise, also when no leg matched (the leg fields stay as they were).
int SelectLeg(const FlightPlan* flightPlans, uint32_t planId, uint32_t entryTime, TrafficSlot& slot);
