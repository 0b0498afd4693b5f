// Feeds arbitrary bytes to the traffic schedule reader. Every input must end
// in status 0 or 5, inside the buffer, with memory bounded by the input size;
// the lookups built over whatever was read answer as walking the records does.
#include <cstdint>
#include <cstdlib>

#include "data/byte_cursor.h"
#include "data/record_lookup.h"
#include "data/traffic_lists.h"
#include "data/traffic_sections.h"

using namespace wt;

namespace {

template <typename Index, typename Record>
void ExpectSameAsWalk(const Index& index, const std::vector<Record>& records, uint64_t key) {
  if (index.Find(records, key) != Index::Walk(records, key)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TrafficLists lists;
  LoadReport report;
  ByteCursor file(data, size);
  const LoadStatus status = ReadTrafficData(file, lists, &report);
  if (status != kLoadOk && status != kLoadReadError) std::abort();
  if (lists.storage.BytesInUse() > 20 * size + 4096) std::abort();

  PlanIndex plans;
  AircraftIndex aircraft;
  CellIndex cells;
  plans.Build(lists.flightPlans);
  aircraft.Build(lists.aircraft);
  cells.Build(lists.cellSchedules);
  for (const FlightPlan& plan : lists.flightPlans)
    ExpectSameAsWalk(aircraft, lists.aircraft, plan.aircraftId);
  for (const CellSchedule& cell : lists.cellSchedules) {
    ExpectSameAsWalk(cells, lists.cellSchedules, CellKeyOf(cell.cellColumn, cell.cellRow));
    for (const CellEntry& entry : cell.Entries()) ExpectSameAsWalk(plans, lists.flightPlans, entry.planId);
  }
  return 0;
}
