#pragma once

// Flight numbers name a stand and the runways of its paths. The plug-in
// picks a leg's arrival path at its destination, and the next leg's
// departure path from there, by the leg's flight number. With L landing and
// T take-off runways at an airport (each 1 or 2), stand k (counted from 0)
// and a combination c of its paths give the number 5000 * c + k + 1:
//
//   an arrival and a departure path:  c = l * T + t
//   the arrival path only:            c = L * T + l    (the aircraft leaves unseen)
//   the departure path only:          c = L * T + L + t (it comes unseen)
//
// for landing runway l and take-off runway t (from 0). One runway for both
// gives k + 1, 5001 + k and 10001 + k, as before there were several. The
// largest is 5000 * 7 + 5000 = 40,000 (two and two runways, the departure
// path only of the last stand), within the 16-bit flight number.
// Positioning legs that park nowhere have flight number 0.

#include <cstdint>

namespace fgimport {

enum class FlightRole { kNone, kBoth, kArriveOnly, kDepartOnly };

inline constexpr int kMaxStands = 5000;     // stands an airport's flight numbers can name
inline constexpr int kMaxRunwaysASide = 2;  // landing runways, and take-off runways, of an airport

struct RunwayCounts {
  int landing = 1, takeoff = 1;
};

// 0 for kNone or a stand below 0; `landing` and `takeoff` index the airport's
// landing and take-off runways (the one a role has no path for is ignored).
uint32_t FlightNumberOf(FlightRole role, int stand, int landing, int takeoff, RunwayCounts counts);

}  // namespace fgimport
