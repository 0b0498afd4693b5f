#pragma once

// The runway log as plain text, one record a line, its kind the first word:
//
//   runway   AIRPORT RUNWAY HEADING TOUCHDOWNS ROLLS LIFT-OFFS
//   movement AIRPORT RUNWAY TIME TAIL EVENT HOW
//   gap      AIRPORT RUNWAY PAIR SECONDS TIME TAIL TIME TAIL
//   spacing  AIRPORT RUNWAY PAIR PAIRS BELOW_30 BELOW_60 BELOW_90
//   busiest  AIRPORT RUNWAY WHAT COUNT FROM LANDINGS TAKE-OFFS
//
// Lines starting with '#' say what the columns are. Per airport and runway:
// its runway line, its movements in time order, its smallest gaps with the
// spacing of each pair, and its busiest hours. docs/runway-log.md has the details.

#include <string>
#include <vector>

#include "sim/runway/runway_watch.h"

namespace sim {

// The log of the watch's run; with `airports`, of those airports only (letter case ignored).
std::string RunwayLogText(const RunwayWatch& watch, const std::vector<std::string>& airports = {});

}  // namespace sim
