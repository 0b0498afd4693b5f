#pragma once

// Data-file records built in code for the scheduling tests, linked in the
// order they are added. The builders own the records.

#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "data/records.h"

namespace test_records {

struct LegValues {
  uint32_t depart;
  uint32_t arrive;
  const char* to;
  uint16_t level;
  uint16_t number;
};

// Flight plans linked in the order added, each with its legs.
class PlanList {
 public:
  FlightPlan* Add(uint32_t planId, const std::vector<LegValues>& legs, uint8_t periodCode = 6,
                  const char* tail = "G-ABCD") {
    FlightPlan& plan = plans_.emplace_back();
    plan = FlightPlan{};
    plan.planId = planId;
    plan.aircraftId = 40 + planId;
    plan.percent = 75;
    plan.periodCode = periodCode;
    plan.planFlag = 1;
    std::strncpy(plan.tailNumber, tail, sizeof plan.tailNumber);
    FlightLeg* previous = nullptr;
    for (const LegValues& values : legs) {
      FlightLeg& leg = legs_.emplace_back();
      leg = FlightLeg{};
      leg.departTime = values.depart;
      leg.arriveTime = values.arrive;
      std::strncpy(leg.arriveIcao, values.to, 4);
      leg.flightLevel = values.level;
      leg.flightNumber = values.number;
      leg.legFlag = values.number & 1;
      (previous ? previous->next : plan.legs) = &leg;
      previous = &leg;
    }
    if (plans_.size() > 1) plans_[plans_.size() - 2].next = &plan;
    return &plan;
  }
  FlightPlan* head() { return plans_.empty() ? nullptr : &plans_.front(); }

 private:
  std::deque<FlightPlan> plans_;
  std::deque<FlightLeg> legs_;
};

struct EntryValues {
  uint32_t planId;
  uint32_t windowStart;
  uint32_t windowEnd;
};

class CellList {
 public:
  CellSchedule* Add(uint16_t column, uint16_t row, const std::vector<EntryValues>& entries) {
    CellSchedule& cell = cells_.emplace_back();
    cell = CellSchedule{};
    cell.cellColumn = column;
    cell.cellRow = row;
    cell.entryCount = static_cast<uint32_t>(entries.size());
    CellEntry* previous = nullptr;
    for (const EntryValues& values : entries) {
      CellEntry& entry = entries_.emplace_back();
      entry = CellEntry{};
      entry.planId = values.planId;
      entry.windowStart = values.windowStart;
      entry.windowEnd = values.windowEnd;
      (previous ? previous->next : cell.entries) = &entry;
      previous = &entry;
    }
    if (cells_.size() > 1) cells_[cells_.size() - 2].next = &cell;
    return &cell;
  }
  CellSchedule* head() { return cells_.empty() ? nullptr : &cells_.front(); }

 private:
  std::deque<CellSchedule> cells_;
  std::deque<CellEntry> entries_;
};

}  // namespace test_records
