#pragma once

#include <cstdint>

#include "data/records.h"

namespace wt {

inline constexpr int kAirportFound = 3;
inline constexpr int kAirportNotFound = 1;

// The airport index order: the four code bytes compared as signed 8-bit values
// from the fourth back to the first.
int CompareIcaoReversed(const char* a, const char* b);

// Binary search of the index for key (NUL-padded to at least four bytes).
// Returns kAirportFound with *found set, or kAirportNotFound with *found null.
int FindAirport(const char* key, AirportRecord* const* airportIndex, int32_t airportCount,
                AirportRecord** found);

}  // namespace wt
