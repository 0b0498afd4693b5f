#pragma once

#include <cstdint>
#include <ostream>

#include "data/records.h"

namespace wt {

// What the airport search gives (the numbers the plug-in has always used).
enum class AirportSearch : int32_t { kNotFound = 1, kFound = 3 };
inline constexpr AirportSearch kAirportFound = AirportSearch::kFound;
inline constexpr AirportSearch kAirportNotFound = AirportSearch::kNotFound;
inline std::ostream& operator<<(std::ostream& out, AirportSearch result) {
  return out << static_cast<int32_t>(result);
}

// The airport index order: the four code bytes compared as signed 8-bit values
// from the fourth back to the first.
int CompareIcaoReversed(const char* a, const char* b);

// Binary search of the index for key (NUL-padded to at least four bytes).
// Returns kAirportFound with *found set, or kAirportNotFound with *found null.
AirportSearch FindAirport(const char* key, AirportRecord* const* airportIndex, int32_t airportCount,
                          AirportRecord** found);

}  // namespace wt
