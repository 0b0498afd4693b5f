#pragma once

// The runways an airport's traffic lands on and takes off from.
//
// An airport gets as many runways as its busiest clock hour of scheduled
// movements needs: a landing runway per 30 landings and a take-off runway per
// 40 take-offs in that hour, each 1 or 2. A field that needs one of each and
// has 40 movements in the hour or fewer uses one runway for both, chosen as
// ChooseRunway and ChooseRunwayByRoutes choose it.
//
// Busier airports choose among their land runways at least two thirds as long
// as the longest, each in its direction nearest the prevailing wind
// (IntoPrevailingWind); with a taxi network, only those over which at least
// half as many of the stands reach a turn-off, and a line-up, as over the
// runway that reaches most. Of the sets of as many runways as needed, the one
// with the fewest pairs that cross, then the most parallel pairs (headings
// within 15 degrees), then the longest in all; where that set has runways
// that cross, the largest smaller set of at least two that has none (the
// traffic of two crossing runways would meet where they cross). Landings go
// to the runways of the set with the shorter taxi from the runway to the
// stands, take-offs to the others. With fewer runways than needed: one is
// used for both; two give one for landings and one for take-offs; three give
// two to the busier side.
//
// `--runway ICAO=END` names one runway end for both; `--runway
// ICAO=L1[,L2]/T1[,T2]` the landing ends and the take-off ends.

#include <optional>
#include <string>
#include <vector>

#include "tools/import/airport_ground.h"
#include "tools/import/apt_dat.h"
#include "tools/import/flight_numbers.h"
#include "tools/import/runway_choice.h"

namespace fgimport {

inline constexpr int kLandingsPerRunwayHour = 30;  // landings a runway takes in an hour
inline constexpr int kTakeoffsPerRunwayHour = 40;  // take-offs a runway takes in an hour
inline constexpr int kSharedRunwayHour = 40;       // movements one runway takes for both
inline constexpr double kParallelDegrees = 15;     // runways whose headings differ less are parallel

struct RunwayConfiguration {
  std::vector<RunwayUse> landing, takeoff;  // one or two each
  std::string rule;                         // how they were chosen
  RunwayCounts Counts() const {
    return RunwayCounts{static_cast<int>(landing.size()), static_cast<int>(takeoff.size())};
  }
};

// Scheduled movements of an airport in its busiest clock hour.
struct RunwayDemand {
  int landings = 0, takeoffs = 0;
};

// The runway ends a --runway value names: "END" (both lists that end) or
// "L1[,L2]/T1[,T2]". nullopt when the value is not of that form (an empty
// end, more than one '/').
struct NamedRunways {
  std::vector<std::string> landing, takeoff;
};
std::optional<NamedRunways> ParseNamedRunways(const std::string& value);

// Whether two runways' centre lines cross or touch.
bool RunwaysCross(const RunwayUse& a, const RunwayUse& b);

// The airport's configuration; makes its first landing runway the runway in
// use. `named` (checked against the airport already) wins over the rule.
RunwayConfiguration ConfigureRunways(AirportGround* ground, const AptAirport& airport, RunwayDemand demand,
                                     const NamedRunways* named);

}  // namespace fgimport
