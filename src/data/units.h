#pragma once

#include <cstdint>

namespace wt {

// The units every part of the system shares. Distances along the sphere are
// nautical miles taken as arc minutes of a great circle, 6077 feet each;
// positions at the host boundary are arc-seconds, longitudes counted eastward
// and read by the host modulo a full turn.

inline constexpr float kFeetPerNauticalMile = 6077.0f;
inline constexpr uint32_t kSecondsPerHour = 3600;
inline constexpr double kMinutesPerDegree = 60.0;
inline constexpr double kArcSecondsPerDegree = 3600.0;
inline constexpr double kArcSecondsPerHalfTurn = 648000.0;
inline constexpr double kArcSecondsPerTurn = 1296000.0;
inline constexpr double kMetresToFeet = 3.280839895;

}  // namespace wt
