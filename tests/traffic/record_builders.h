#pragma once

// Data-file records built in code for the scheduling tests, in the order they
// are added. The builders own the records and their legs and entries.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "data/record_lookup.h"
#include "data/record_storage.h"
#include "data/records.h"
#include "data/schedule_time.h"

using namespace wt;

namespace test_records {

struct LegValues {
  uint32_t depart;
  uint32_t arrive;
  const char* to;
  uint16_t level;
  uint16_t number;
};

// Flight plans in the order added, each with its legs.
class PlanList {
 public:
  void Add(uint32_t planId, const std::vector<LegValues>& legs, uint8_t periodCode = 6,
           const char* tail = "G-ABCD") {
    FlightPlan plan{};
    plan.planId = planId;
    plan.aircraftId = 40 + planId;
    plan.percent = 75;
    plan.periodCode = periodCode;
    plan.planFlag = 1;
    std::memcpy(plan.tailNumber, tail, std::min(std::strlen(tail), sizeof plan.tailNumber));
    FlightLeg* block = legs.empty() ? nullptr : storage_.Allocate<FlightLeg>(legs.size());
    for (std::size_t i = 0; i < legs.size(); ++i) {
      FlightLeg leg{};
      leg.departTime = legs[i].depart;
      leg.arriveTime = legs[i].arrive;
      std::strncpy(leg.arriveIcao, legs[i].to, 4);
      leg.flightLevel = legs[i].level;
      leg.flightNumber = legs[i].number;
      leg.legFlag = legs[i].number & 1;
      block[i] = leg;
    }
    plan.legs = block;
    plan.legCount = static_cast<uint32_t>(legs.size());
    plans_.push_back(plan);
  }
  const std::vector<FlightPlan>& records() const { return plans_; }
  // The first plan with the id, as the database's lookup answers.
  const FlightPlan* Find(uint32_t planId) const { return PlanIndex::Walk(plans_, planId); }

 private:
  RecordStorage storage_;
  std::vector<FlightPlan> plans_;
};

// A cell entry's window in seconds of a 24-hour period, stored as the file
// packs it (to 86400 / 8192 s): the values should be multiples of 675 s to
// come back unchanged.
struct EntryValues {
  uint32_t planId;
  uint32_t windowStart;
  uint32_t windowEnd;
};

class CellList {
 public:
  void Add(uint16_t column, uint16_t row, const std::vector<EntryValues>& entries) {
    CellEntry* block = entries.empty() ? nullptr : storage_.Allocate<CellEntry>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      block[i] = CellEntry{entries[i].planId, PackedDayTime(entries[i].windowStart),
                           PackedDayTime(entries[i].windowEnd)};
    }
    cells_.push_back(CellSchedule{column, row, static_cast<uint32_t>(entries.size()), block});
  }
  const std::vector<CellSchedule>& records() const { return cells_; }

 private:
  // Seconds of a 24-hour period (period code 6) as a packed schedule time;
  // a time the packing cannot hold exactly is a mistake in the test.
  static uint16_t PackedDayTime(uint32_t seconds) {
    const auto packed =
        static_cast<uint16_t>((6u << 13) | ((static_cast<uint64_t>(seconds) * 8192 / 86400) & 0x1FFFu));
    if (UnpackScheduleTime(packed) != seconds) throw std::invalid_argument("not a multiple of 675 s");
    return packed;
  }

  RecordStorage storage_;
  std::vector<CellSchedule> cells_;
};

}  // namespace test_records
