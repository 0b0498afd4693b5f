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
#include <functional>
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

// The time the plug-in will read for a time the importer writes (the data
// files keep times of day in steps of 24 h / 8192, 10.5 s); the movements are
// spaced on it.
using WrittenClock = std::function<int64_t(int64_t)>;
inline int64_t AsWritten(int64_t seconds) { return seconds; }

// Per day, per leg. `airports` holds every airport the days name.
std::vector<std::vector<LegSlot>> SpaceMovements(const std::vector<SpacedDay>& days,
                                                 const std::map<std::string, SpacedAirport>& airports,
                                                 int64_t turnaroundSeconds,
                                                 const WrittenClock& clock = AsWritten);

// Once stands and their routes are known the rolls are exact: the same
// greedy again, in order of departure (those that cannot move first), on
// fresh timelines where each first-pass touchdown (exact already) holds its
// slot until its own movement is placed; each leg's times
// may move only a little (inside the margins its stands are held by) and its
// runways may change to any other of its airports'.
struct PlacedMovement {
  std::string from, to;
  int64_t depart = 0;  // as the first pass left it, running clock, seconds
  int64_t arrive = 0;  // touchdown 450 s later
  // Per take-off runway of `from`: departure to the start of the roll over the
  // stand's route, seconds; empty when the stand is not known (it cannot move).
  std::vector<double> rollSeconds;
  int takeoff = 0, landing = 0;                // the first pass's runways
  int64_t earliestShift = 0, latestShift = 0;  // how far its times may move, seconds
  // The same aircraft's leg before, that parks it where this one leaves (an
  // index into the movements, -1 for none), and the seconds from that leg's
  // touchdown until it may leave again.
  int previous = -1;
  int64_t readyAfterTouchdown = 0;
};

struct MovementShift {
  int64_t shift = 0;  // seconds, departure and arrival alike
  int takeoff = 0, landing = 0;
  // false: no time in its window keeps the spacing; at the nearest time its
  // touchdown does (two aircraft landing together show worst), else as it was.
  bool spaced = true;
};

std::vector<MovementShift> RespaceMovements(const std::vector<PlacedMovement>& movements,
                                            const std::map<std::string, SpacedAirport>& airports,
                                            const WrittenClock& clock = AsWritten);

}  // namespace fgimport
