#pragma once

// Unseen positioning legs that make an aircraft's day one the plug-in can fly.
//
// A day's circuit must end where it began: a day that ends elsewhere is
// closed by positioning legs to its first airport. And the plug-in shows a
// stay on the ground across its clock's midnight (an arrival before it, the
// window after it) only when the next leg flies back to where the arriving
// one came from; any other such stay would put the aircraft over the
// airport at its next cruise level after midnight. Such a stay is broken
// just before its departure by positioning legs that go back to where the
// arriving leg came from and return.
//
// Nothing of a positioning leg is shown. The compiler writes no window of
// its cruise; the arriving leg's window lasts until the last positioning leg
// arrives, and that leg's window opens a packed step before its arrival and
// holds the next departure. The importer gives the arriving leg a flight
// number whose stand has an arrival path but no departure path: when the
// first positioning leg "departs", the plug-in finds no path and lifts the
// aircraft out of sight (50,050 ft, its placement for a missing path). A
// break lands its last positioning leg at the next departure's time, so the
// arrival is never flown and the aircraft taxis out of the stand it stood
// on; a day that closes elsewhere lands it 16 minutes before the first
// departure (so that a rebuild of the plug-in, at most 15 minutes apart,
// finds it in time) on a stand whose flight number has a departure path but
// no arrival path, so it waits out of sight and taxis out at its departure.
// Positioning legs last 30 s and follow each other 30 s apart.
//
// The one object a chain needs for its next departure is made at the rebuild
// as the window before its last leg ends, a packed step (about 10 s) before
// that leg arrives: the plug-in places it over the leg's departure airport
// (the far end of the chain) at the leg's flight level, until the departure
// or the missing arrival path moves it. So positioning legs fly just above
// the plug-in's parking height: out of sight there too, to a user at either
// end of the chain.

#include <cstdint>
#include <string>
#include <vector>

#include "motion/taxi_walk.h"

namespace fgimport {

struct CircuitLeg {
  std::string from, to;
  int64_t depart = 0;  // running clock, seconds; the first departure lies in the first day
  int64_t arrive = 0;  // the plug-in's arrival
  bool positioning = false;
  int real = -1;  // index of the real leg it stands for, -1 for a positioning leg
};

// Hundreds of feet: the lowest level above the plug-in's parking height (FL501, 50,100 ft).
inline constexpr int kPositioningFlightLevel = static_cast<int>(wt::kNotPlacedAltitude) / 100 + 1;
// Seconds after a departure until the window that holds it ends (900 s to
// the cruise and the compiler's margins).
inline constexpr int64_t kWindowAfterDeparture = 1000;
inline constexpr int64_t kPositioningStepSeconds = 30;
// A closing chain lands this long before the first departure.
inline constexpr int64_t kClosingLeadSeconds = 960;
// At most three legs, each 30 s and 30 s after the one before.
inline constexpr int64_t kPositioningRoomSeconds = kClosingLeadSeconds + 6 * kPositioningStepSeconds;

// The day's real legs in flying order (each departing where the one before
// arrived, except that the last may end away from the first's airport) with
// positioning legs added where needed. The next day's first departure is the
// first departure + 24 h.
std::vector<CircuitLeg> CloseCircuit(const std::vector<CircuitLeg>& real);

}  // namespace fgimport
