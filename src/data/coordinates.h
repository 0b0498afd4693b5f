#pragma once

#include <cstdint>

// An airport position as whole degrees and minutes of the same sign.
struct DegreesMinutes {
  int32_t latDegrees;  // truncated toward zero, negative south
  float latMinutes;    // magnitude below 60
  int32_t lonDegrees;  // truncated toward zero, negative west
  float lonMinutes;
};

// rawLatitude in units of 90/10001750 degree (10001750 is 90 degrees north);
// rawLongitude a signed fraction of a full turn (360/2^32 degree). Minutes that
// single precision rounds up to a full 60 carry into the degrees.
DegreesMinutes ConvertCoordinates(int32_t rawLatitude, int32_t rawLongitude);
