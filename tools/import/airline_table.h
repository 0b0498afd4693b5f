#pragma once

// Airlines as model titles name them: by ICAO code (FlightGear's <airline>),
// by IATA code, or by name ("Lufthansa", "British Airways"). The table holds
// the airlines of FlightGear's traffic that titles name most often; an ICAO
// code the traffic uses is read from a title even when the table lacks it.

#include <string>

namespace fgimport {

struct AirlineInfo {
  const char* icao;
  const char* iata;   // "" when the table gives none
  const char* names;  // '|'-separated, compared as squeezed text
};

// The airline of this IATA code, or of this name, as squeezed text; null if none.
const AirlineInfo* FindAirlineIata(const std::string& squeezed);
const AirlineInfo* FindAirlineName(const std::string& squeezed);

// The airline of this ICAO code in the table; null if none.
const AirlineInfo* FindAirlineIcao(const std::string& squeezed);

}  // namespace fgimport
