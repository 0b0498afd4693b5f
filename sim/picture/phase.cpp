/*
 * Tells a flight phase from a single sample, with no memory of earlier ones, and gives each phase
 * its name and colour. PhaseOfSample runs its tests in a fixed order, altitude, then nearness to
 * an airport, then pitch, and the first match decides. The distance and bearing helpers take
 * degrees and work on a sphere.
 */
#include "sim/picture/phase.h"

#include <cmath>

namespace sim {
namespace {

constexpr double kDegrees = 3.141592653589793 / 180.0;
constexpr double kParkedAltitudeFt = 50000.0;  // aircraft without a taxi path are parked at 50050 ft
constexpr double kGroundBandFt = 60.0;         // the ground sequences ride 5 or 10 ft above the elevation
constexpr double kNearAirportNm = 8.0;
constexpr double kPitchThreshold = 0.01;  // radians; the approach and climb pitches are 0.08 and more

}  // namespace

const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::kCruise:
      return "cruise";
    case Phase::kApproach:
      return "approach";
    case Phase::kGround:
      return "on the ground";
    case Phase::kClimb:
      return "climb-out";
    case Phase::kParked:
      return "parked high (no taxi path)";
  }
  return "";
}

const char* PhaseColour(Phase phase) {
  switch (phase) {
    case Phase::kCruise:
      return "#1f6fd1";
    case Phase::kApproach:
      return "#f28e1c";
    case Phase::kGround:
      return "#2a9d3a";
    case Phase::kClimb:
      return "#d62839";
    case Phase::kParked:
      return "#8a8a8a";
  }
  return "#000000";
}

double DistanceNm(double lat1, double lon1, double lat2, double lon2) {
  double h = std::sin(lat1 * kDegrees) * std::sin(lat2 * kDegrees) +
             std::cos(lat1 * kDegrees) * std::cos(lat2 * kDegrees) * std::cos((lon1 - lon2) * kDegrees);
  // Rounding can push h just past 1 for two equal points, where acos would give NaN; hence the
  // clamp. The angle becomes degrees, and each degree counts 60 nm.
  return std::acos(std::fmax(-1.0, std::fmin(1.0, h))) / kDegrees * 60.0;
}

double BearingDeg(double lat1, double lon1, double lat2, double lon2) {
  const double dLon = (lon2 - lon1) * kDegrees;
  const double y = std::sin(dLon) * std::cos(lat2 * kDegrees);
  const double x = std::cos(lat1 * kDegrees) * std::sin(lat2 * kDegrees) -
                   std::sin(lat1 * kDegrees) * std::cos(lat2 * kDegrees) * std::cos(dLon);
  const double degrees = std::atan2(y, x) / kDegrees;
  // atan2 gives -180 to 180, so due west comes out as -90 and is returned as 270.
  return degrees < 0 ? degrees + 360.0 : degrees;
}

Phase PhaseOfSample(const ObjectSample& sample, const std::vector<MapAirport>& airports) {
  if (sample.altitudeFt >= kParkedAltitudeFt) return Phase::kParked;
  // Comes before the pitch tests, so a pitched aircraft low over an airport is still on the
  // ground. With an elevation of 400 ft, anything under 460 ft qualifies, and there is no lower
  // limit.
  for (const MapAirport& airport : airports) {
    // A cheap box first: 8 nm is less than 0.14 degrees of latitude, and of longitude below 80 degrees.
    if (sample.altitudeFt >= airport.elevationFt + kGroundBandFt ||
        std::fabs(sample.latitudeDeg - airport.latitudeDeg) > 0.15) {
      continue;
    }
    if (DistanceNm(sample.latitudeDeg, sample.longitudeDeg, airport.latitudeDeg, airport.longitudeDeg) <
        kNearAirportNm) {
      return Phase::kGround;
    }
  }
  // Positive pitch is nose down here; values within 0.01 either way count as level.
  if (sample.pitchRad > kPitchThreshold) return Phase::kApproach;
  if (sample.pitchRad < -kPitchThreshold) return Phase::kClimb;
  return Phase::kCruise;
}

}  // namespace sim
