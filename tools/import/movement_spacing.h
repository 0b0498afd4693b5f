#pragma once

// Delays that keep each runway's movements apart (runway_slots).
//
// The real legs of all the aircraft's days are taken in order of FlightGear's
// departure (ties by tail). A leg is held on its stand by the least delay
// that gives its take-off roll a free slot on one of its airport's take-off
// runways and its touchdown a free slot on one of its destination's landing
// runways; departure and arrival move together, the cruise stays as it was.
// The roll is estimated as the departure plus the airport's typical taxi to
// that runway; the touchdown is exact, the arrival plus 450 s. Of the runways
// free at that time the one with the fewest movements so far is taken, so
// that the landings of two runways alternate.
//
// A delay is carried along the aircraft's day: the next leg leaves at least
// as late as the delay less the turnaround's slack (FlightGear's time between
// the arrival and the next departure beyond the turnaround), and not before
// the aircraft has stood its minimum on the stand; a long turnaround absorbs
// it. No leg leaves before FlightGear's time, and each still ends its day a
// turnaround before the day's first departure comes round again. A leg that
// would need more than kLargestDelaySeconds is left out; the day goes on from
// where the aircraft is (unseen positioning legs fly it over the gap).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/import/runway_slots.h"

namespace fgimport {

// One real leg as the spacing sees it; times on the day's running clock, seconds.
struct SpacedLeg {
  std::string from, to;
  int64_t depart = 0;           // FlightGear's departure
  int64_t scheduledArrive = 0;  // FlightGear's arrival
  int64_t arrive = 0;           // the plug-in's arrival (the cruise's end)
};

struct SpacedDay {
  std::string tail;
  std::vector<SpacedLeg> legs;  // in flying order
};

// An airport's runways as the spacing needs them: each landing and take-off
// runway's timeline (the same for a runway used both ways), typical taxi times.
struct SpacedAirport {
  std::vector<int> landingTimeline, takeoffTimeline;  // one or two each
  std::vector<double> taxiOutSeconds;                 // per take-off runway: stand to the start of the roll
  double taxiInSeconds = 0;                           // touchdown to the stand
};

struct LegSlot {
  int64_t delay = 0;  // seconds later than FlightGear's times
  int landing = 0;    // index into the destination's landing runways
  int takeoff = 0;    // index into the origin's take-off runways
  bool leftOut = false;
};

// Per day, per leg. `airports` holds every airport the days name.
std::vector<std::vector<LegSlot>> SpaceMovements(const std::vector<SpacedDay>& days,
                                                 const std::map<std::string, SpacedAirport>& airports,
                                                 int64_t turnaroundSeconds);

}  // namespace fgimport
