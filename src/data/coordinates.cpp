#include "data/coordinates.h"

#include <cmath>

namespace wt {

namespace {

// Whole degrees and minutes of one angle in degrees; minutes that single
// precision rounds to a full +-60 carry into the degrees.
void SplitDegrees(double degrees, int32_t* whole, float* minutes) {
  *whole = static_cast<int32_t>(degrees);  // truncation toward zero
  *minutes = static_cast<float>(std::fmod(degrees, 1.0) * 60.0);
  if (*minutes == 60.0f) {
    *whole += 1;
    *minutes = 0.0f;
  } else if (*minutes == -60.0f) {
    *whole -= 1;
    *minutes = 0.0f;
  }
}

// The nearest whole number of value, as llround gives it, for any double:
// llround leaves a value beyond what long long holds unspecified, so those
// are held at its ends first, and a value that is not a number counts as 0.
long long NearestWhole(double value) {
  constexpr double kLimit = 9.2e18;  // just inside long long's range
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return std::llround(kLimit);
  if (value <= -kLimit) return std::llround(-kLimit);
  return std::llround(value);
}

}  // namespace

DegreesMinutes ConvertCoordinates(int32_t rawLatitude, int32_t rawLongitude) {
  const double lat = static_cast<double>(rawLatitude) * 90.0 / kRawLatitudeUnitsPer90Degrees;
  const double lon = static_cast<double>(rawLongitude) * 360.0 / kRawLongitudeUnitsPerTurn;
  DegreesMinutes result{};
  SplitDegrees(lat, &result.latDegrees, &result.latMinutes);
  SplitDegrees(lon, &result.lonDegrees, &result.lonMinutes);
  return result;
}

int32_t RawLatitudeOfDegrees(double latitudeDeg) {
  return static_cast<int32_t>(NearestWhole(latitudeDeg * kRawLatitudeUnitsPer90Degrees / 90.0));
}

int32_t RawLongitudeOfDegrees(double longitudeDeg) {
  // The nearest unit, kept to 32 bits: 180 degrees east is the same raw value as 180 west.
  const long long units = NearestWhole(longitudeDeg * kRawLongitudeUnitsPerTurn / 360.0);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(units)));
}

}  // namespace wt
