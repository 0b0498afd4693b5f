#pragma once

// Flight numbers name a stand and the runways of its paths. The plug-in
// picks a leg's arrival path at its destination, and the next leg's
// departure path from there, by the leg's flight number (14 bits of the leg
// word: 1 to 16,383). With L landing and T take-off runways at an airport
// (each 1 or 2), stand k (counted from 0) and a combination c of its paths
// give the number B * c + k + 1:
//
//   an arrival and a departure path:  c = l * T + t
//   the arrival path only:            c = L * T + l    (the aircraft leaves unseen)
//   the departure path only:          c = L * T + L + t (it comes unseen)
//
// for landing runway l and take-off runway t (from 0). B, the stands the
// numbers name, is 5,000 with one runway for both (3 combinations: k + 1,
// 5001 + k and 10001 + k, as before there were several), else the most that
// fit: 3,276 for 5 combinations (two runways on one side), 2,047 for 8 (two
// and two). Positioning legs that park nowhere have flight number 0.

#include <cstdint>

#include "tools/bgl/schedule_model.h"

namespace fgimport {

enum class FlightRole { kNone, kBoth, kArriveOnly, kDepartOnly };

inline constexpr int kMaxStands = 5000;     // stands one runway's flight numbers name
inline constexpr int kMaxRunwaysASide = 2;  // landing runways, and take-off runways, of an airport
inline constexpr uint32_t kLargestFlightNumber = schedule::kMaxFlightNumber;  // the leg word's 14 bits

struct RunwayCounts {
  int landing = 1, takeoff = 1;
};

// The stands an airport's flight numbers can name (B above).
int StandsNamed(RunwayCounts counts);

// 0 for kNone or a stand below 0; `landing` and `takeoff` index the airport's
// landing and take-off runways (the one a role has no path for is ignored).
// Stands beyond StandsNamed share the last.
uint32_t FlightNumberOf(FlightRole role, int stand, int landing, int takeoff, RunwayCounts counts);

}  // namespace fgimport
