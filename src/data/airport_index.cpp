/*
 * Keeps a table of airport pointers sorted by code from the last byte to the first, and looks
 * airports up in it by binary search. The sort and the search share CompareIcaoReversed, because
 * the halving only works on a table in that same order. The pointers lead into the airports
 * vector, so the index must be built again after its elements move or a code changes.
 */
#include "data/airport_index.h"

#include <algorithm>
#include <limits>

#include "data/traffic_database.h"

namespace wt {

namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Case-insensitive equality of two NUL-terminated codes of up to four
// characters; never looks past the fifth byte of either.
bool SameCodeIgnoringCase(const char* a, const char* b) {
  for (int i = 0; i < 5; ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

// NUL-fills a code from the end of its text to its fourth byte.
void PadIcao(char (&icao)[5]) {
  bool ended = false;
  for (int i = 0; i < 4; ++i) {
    if (icao[i] == '\0') ended = true;
    if (ended) icao[i] = '\0';
  }
  icao[4] = '\0';
}

}  // namespace

void TrafficDatabase::BuildAirportIndex() {
  airportIndex = nullptr;
  airportCount = 0;
  std::vector<AirportRecord*>().swap(airportIndexStorage);
  const std::size_t count = std::min<std::size_t>(airports.size(), std::numeric_limits<int32_t>::max());
  if (count == 0) return;
  airportIndexStorage.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The comparison reads all four bytes, so leftovers behind a NUL would sort equal codes apart.
    PadIcao(airports[i].icao);
    airportIndexStorage.push_back(&airports[i]);
  }
  // Stable, so equal codes keep their array order and every build agrees.
  std::stable_sort(airportIndexStorage.begin(), airportIndexStorage.end(),
                   [](const AirportRecord* x, const AirportRecord* y) {
                     return CompareIcaoReversed(x->icao, y->icao) < 0;
                   });
  airportIndex = airportIndexStorage.data();
  airportCount = static_cast<int32_t>(count);
}

// For KJFK against EGLL the fourth bytes decide: 'K' (75) less 'L' (76) gives -1. A three-letter
// code has 0 there and sorts before those with a fourth letter.
int CompareIcaoReversed(const char* a, const char* b) {
  for (int i = 3; i > 0; --i) {
    const auto ca = static_cast<signed char>(a[i]);
    const auto cb = static_cast<signed char>(b[i]);
    if (ca != cb) return ca - cb;
  }
  return static_cast<signed char>(a[0]) - static_cast<signed char>(b[0]);
}

AirportSearch FindAirport(const char* key, AirportRecord* const* airportIndex, int32_t airportCount,
                          AirportRecord** found) {
  *found = nullptr;
  if (key == nullptr || airportIndex == nullptr || airportCount <= 0) return kAirportNotFound;
  int32_t lo = 0;
  int32_t hi = airportCount - 1;
  int32_t mid = 0;
  while (lo <= hi) {
    mid = lo + (hi - lo) / 2;
    const int c = CompareIcaoReversed(key, airportIndex[mid]->icao);
    if (c < 0) {
      hi = mid - 1;
    } else if (c > 0) {
      lo = mid + 1;
    } else {
      break;
    }
  }
  // Without an exact match mid stays at the last entry probed, which still counts when it differs
  // from key only in case.
  AirportRecord* candidate = airportIndex[mid];
  if (!SameCodeIgnoringCase(key, candidate->icao)) return kAirportNotFound;
  *found = candidate;
  return kAirportFound;
}

}  // namespace wt
