#pragma once

// Circuits per registration: FlightGear assigns each flight at run time to an
// aircraft of the pool its <required-aircraft> names. The importer does the
// same once for the chosen day, in departure order: a flight goes to an
// aircraft of its pool that stands at its departure airport and has had its
// turnaround (preferring one whose day began where this flight goes, so that
// its circuit closes, then the one that has waited longest); when there is
// none, a pool aircraft that has not flown yet begins its day there
// (preferring those based at that airport). An aircraft takes a flight only
// if it is back on the ground a turnaround before the same time next day,
// when it starts the day again. A day may end away from where it began:
// hidden_legs closes it.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/import/day_flights.h"
#include "tools/import/fg_traffic.h"
#include "tools/import/import_issues.h"

namespace fgimport {

struct RotationLeg {
  std::size_t flight = 0;  // index into the day's flights
  std::string from, to;
  int64_t depart = 0;  // seconds from the chosen day's midnight, on the rotation's running clock
  int64_t arrive = 0;
};

struct Rotation {
  std::size_t aircraft = 0;       // index into TrafficInput::aircraft
  std::vector<RotationLeg> legs;  // in flying order
};

struct RotationOptions {
  int64_t turnaroundSeconds = 30 * 60;  // on the stand between an arrival and the next departure
};

struct Unplaced {
  std::size_t flight = 0;
  std::string reason;  // code
  std::string text;
};

struct RotationResult {
  std::vector<Rotation> rotations;
  std::vector<Unplaced> unplaced;
};

// The aircraft of each pool, in file order. Aircraft whose registration was
// seen before are left out of their pool and reported ("duplicate-registration").
std::map<std::string, std::vector<std::size_t>> PoolsOf(const TrafficInput& input, IssueLog* issues);

// `flights` are the day's flights to place (indices into day.flights);
// `pools` as PoolsOf gives them.
RotationResult BuildRotations(const TrafficInput& input, const DaySelection& day,
                              const std::vector<std::size_t>& flights,
                              const std::map<std::string, std::vector<std::size_t>>& pools,
                              const RotationOptions& options);

}  // namespace fgimport
