#include "tools/import/flight_numbers.h"

#include <algorithm>

namespace fgimport {

uint32_t FlightNumberOf(FlightRole role, int stand, int landing, int takeoff, RunwayCounts counts) {
  if (role == FlightRole::kNone || stand < 0) return 0;
  const int lands = std::clamp(counts.landing, 1, kMaxRunwaysASide);
  const int takes = std::clamp(counts.takeoff, 1, kMaxRunwaysASide);
  const int l = std::clamp(landing, 0, lands - 1), t = std::clamp(takeoff, 0, takes - 1);
  const int combination = role == FlightRole::kBoth         ? l * takes + t
                          : role == FlightRole::kArriveOnly ? lands * takes + l
                                                            : lands * takes + lands + t;
  return static_cast<uint32_t>(kMaxStands * combination + std::min(stand, kMaxStands - 1) + 1);
}

}  // namespace fgimport
