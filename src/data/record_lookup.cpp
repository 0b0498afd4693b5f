/*
 * Packs an airport code, flight number and direction into one 64-bit key, built the same way for a
 * stored path and for a query.
 */
#include "data/record_lookup.h"

namespace wt {

uint64_t TaxiPathKeyOf(const char* icao, uint16_t flightNumber, TaxiDirection direction) {
  if (icao == nullptr) return kNoKey;
  uint64_t code = 0;
  // Stopping at four characters matters because TaxiPath::icao has no NUL when all four are used.
  for (int i = 0; i < 4 && icao[i] != '\0'; ++i)
    code |= uint64_t{static_cast<unsigned char>(icao[i])} << (8 * i);
  // The fields cannot overlap: the code fills bits 0-31 with its first character lowest, the
  // flight number bits 32-47, and the direction starts at bit 48.
  return code | (uint64_t{flightNumber} << 32) | (uint64_t{static_cast<uint8_t>(direction)} << 48);
}

uint64_t TaxiPathKey::Of(const TaxiPath& path) {
  if (path.outOfRange != 0) return kNoKey;
  switch (static_cast<PathCode>(path.pathCode)) {
    case PathCode::kArrival:
    case PathCode::kArrivalLow:
      return TaxiPathKeyOf(path.icao, path.flightNumber, TaxiDirection::kArrival);
    case PathCode::kDeparture:
    case PathCode::kDepartureLow:
      return TaxiPathKeyOf(path.icao, path.flightNumber, TaxiDirection::kDeparture);
  }
  return kNoKey;
}

const TaxiPath* TaxiPathSet::Find(const char* icao, uint16_t flightNumber, TaxiDirection direction) const {
  const uint64_t key = TaxiPathKeyOf(icao, flightNumber, direction);
  return index != nullptr ? index->Find(paths, key) : TaxiPathIndex::Walk(paths, key);
}

}  // namespace wt
