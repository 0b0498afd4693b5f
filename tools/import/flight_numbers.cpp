/*
 * Packs a stand and a choice of runways into one flight number by giving each combination of
 * runways its own block of consecutive numbers, one per stand.
 */
#include "tools/import/flight_numbers.h"

#include <algorithm>

namespace fgimport {
namespace {

// Keeps both counts at 1 or more, so the number of combinations is never zero when it divides.
RunwayCounts Clamped(RunwayCounts counts) {
  return RunwayCounts{std::clamp(counts.landing, 1, kMaxRunwaysASide),
                      std::clamp(counts.takeoff, 1, kMaxRunwaysASide)};
}

}  // namespace

int StandsNamed(RunwayCounts counts) {
  const RunwayCounts c = Clamped(counts);
  const int combinations = c.landing * c.takeoff + c.landing + c.takeoff;
  return std::min(kMaxStands, static_cast<int>(kLargestFlightNumber) / combinations);
}

uint32_t FlightNumberOf(FlightRole role, int stand, int landing, int takeoff, RunwayCounts counts) {
  if (role == FlightRole::kNone || stand < 0) return 0;
  const RunwayCounts c = Clamped(counts);
  const int l = std::clamp(landing, 0, c.landing - 1), t = std::clamp(takeoff, 0, c.takeoff - 1);
  const int combination = role == FlightRole::kBoth         ? l * c.takeoff + t
                          : role == FlightRole::kArriveOnly ? c.landing * c.takeoff + l
                                                            : c.landing * c.takeoff + c.landing + t;
  const int block = StandsNamed(counts);
  // With two landing runways and one for take-off, block is 3276; stand 10 departing only has
  // combination 4 and gets 3276 * 4 + 10 + 1 = 13115.
  return static_cast<uint32_t>(block * combination + std::min(stand, block - 1) + 1);
}

}  // namespace fgimport
