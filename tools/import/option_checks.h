#pragma once

// The command line's values that name something in the input (an airline,
// an airport, a runway end), checked once the input is read and before
// anything is imported: each check gives the message for a value the input
// does not have, naming the option and the nearest values it does have, or
// "" when every value is there.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/import/apt_dat.h"

namespace fgimport {

// --airline: each code asked for against the airlines of the day's flights.
std::string CheckAirlines(const std::set<std::string>& asked, const std::set<std::string>& ofTheDay,
                          const std::string& dayName);

// --near and --airports: each airport code against the airport file's
// (`value` is the option's whole value, as the user wrote it).
std::string CheckAirportCode(const std::string& option, const std::string& value, const std::string& code,
                             const AptData& apt, const std::string& aptPath);

// --runway ICAO=END or ICAO=L1[,L2]/T1[,T2]: the airport in the airport file,
// each end one of its runways', at most two a side, no two runways named that
// cross.
std::string CheckRunways(const std::map<std::string, std::string>& runways,
                         const std::map<std::string, const AptAirport*>& airports, const AptData& apt,
                         const std::string& aptPath);

}  // namespace fgimport
