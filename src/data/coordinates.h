#pragma once

#include <cstdint>

namespace wt {

// Raw airport coordinates of the traffic schedule file: a latitude in units
// of 90/10001750 degree (10001750 is 90 degrees north, negative south) and a
// longitude as a signed fraction of a full turn (360/2^32 degree, negative
// west).
inline constexpr double kRawLatitudeUnitsPer90Degrees = 10001750.0;
inline constexpr double kRawLongitudeUnitsPerTurn = 4294967296.0;

// An airport position as whole degrees and minutes of the same sign.
struct DegreesMinutes {
  int32_t latDegrees;  // truncated toward zero, negative south
  float latMinutes;    // magnitude below 60
  int32_t lonDegrees;  // truncated toward zero, negative west
  float lonMinutes;
};

// The reader's conversion of raw coordinates. Minutes that single precision
// rounds up to a full 60 carry into the degrees.
DegreesMinutes ConvertCoordinates(int32_t rawLatitude, int32_t rawLongitude);

// The raw units nearest to a latitude in degrees (-90..90, north positive).
int32_t RawLatitudeOfDegrees(double latitudeDeg);
// The raw units nearest to a longitude in degrees (east positive); a
// longitude outside -180..180 wraps around the turn.
int32_t RawLongitudeOfDegrees(double longitudeDeg);

// Degrees of a whole-degrees-and-minutes pair, as the plug-in adds them up.
inline double DegreesOf(int32_t wholeDegrees, float minutes) { return wholeDegrees + minutes / 60.0; }

}  // namespace wt
