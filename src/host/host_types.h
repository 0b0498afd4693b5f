#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace wt {

// Records exchanged with the host simulator. They cross the C ABI by address,
// so they stay plain and their layout is the host's.

// A position on the host's sphere.
struct GeoPosition {
  double latitude = 0.0;   // arc-seconds, north positive
  double longitude = 0.0;  // arc-seconds counted eastward; the host reads it modulo 1296000
  double altitude = 0.0;   // feet
};

// An attitude, all three in radians.
struct Orientation {
  double pitch = 0.0;    // positive is nose down
  double heading = 0.0;  // clockwise from north
  double bank = 0.0;
};

// A displacement handed to HostOffsetPosition, in feet.
struct OffsetVector {
  double east = 0.0;
  double up = 0.0;
  double north = 0.0;
};

// The host's time of day. The fourth word carries nothing the plug-in uses.
struct HostClock {
  int32_t hours = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
  int32_t fourth = 0;
};

// Seconds of the day the clock shows: hours x 3600 + minutes x 60 + seconds,
// in wrapping unsigned arithmetic, so that a clock of any words gives some
// time and never an overflow. The fourth word is not used.
inline constexpr uint32_t SecondsOfDay(const HostClock& clock) {
  constexpr uint32_t hourSeconds = 3600;
  constexpr uint32_t minuteSeconds = 60;
  return static_cast<uint32_t>(clock.hours) * hourSeconds +
         static_cast<uint32_t>(clock.minutes) * minuteSeconds + static_cast<uint32_t>(clock.seconds);
}

// The host's 12-byte record naming an object (the user's aircraft is read into one).
struct HostObjectRecord {
  uint8_t bytes[12] = {};
};

// The address of a 12-byte host record; for a created object it lies 8 bytes
// into the block HostCreateObject returned.
using ObjectRef = void*;

// Bytes between the start of a created object's block and its ObjectRef.
inline constexpr int kObjectRefOffset = 8;

// The layouts the host reads and writes. Each record is copied byte for byte
// across the boundary, so each must be plain and exactly the host's shape.
template <typename Record>
inline constexpr bool kPlainRecord = std::is_trivially_copyable_v<Record>&& std::is_standard_layout_v<Record>;

static_assert(kPlainRecord<GeoPosition> && sizeof(GeoPosition) == 24);
static_assert(offsetof(GeoPosition, latitude) == 0 && offsetof(GeoPosition, longitude) == 8 &&
              offsetof(GeoPosition, altitude) == 16);
static_assert(kPlainRecord<Orientation> && sizeof(Orientation) == 24);
static_assert(offsetof(Orientation, pitch) == 0 && offsetof(Orientation, heading) == 8 &&
              offsetof(Orientation, bank) == 16);
static_assert(kPlainRecord<OffsetVector> && sizeof(OffsetVector) == 24);
static_assert(offsetof(OffsetVector, east) == 0 && offsetof(OffsetVector, up) == 8 &&
              offsetof(OffsetVector, north) == 16);
static_assert(kPlainRecord<HostClock> && sizeof(HostClock) == 16);
static_assert(offsetof(HostClock, hours) == 0 && offsetof(HostClock, minutes) == 4 &&
              offsetof(HostClock, seconds) == 8 && offsetof(HostClock, fourth) == 12);
static_assert(kPlainRecord<HostObjectRecord> && sizeof(HostObjectRecord) == 12);

}  // namespace wt
