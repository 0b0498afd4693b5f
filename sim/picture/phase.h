#pragma once

// What an aircraft is doing, told from one sample and the airports around it.

#include <string>
#include <vector>

#include "sim/picture/sample.h"

namespace sim {

enum class Phase { kCruise = 0, kApproach = 1, kGround = 2, kClimb = 3, kParked = 4 };
inline constexpr Phase kAllPhases[] = {Phase::kCruise, Phase::kApproach, Phase::kGround, Phase::kClimb,
                                       Phase::kParked};
const char* PhaseName(Phase phase);
const char* PhaseColour(Phase phase);

struct MapAirport {
  std::string icao;
  double latitudeDeg = 0, longitudeDeg = 0;
  double elevationFt = 0;  // as the plug-in uses it: metres in feet less 15
};

// The phase of a sample: on the ground near an airport, nose down on the
// approach, nose up in the climb-out, parked high when no taxi path was found,
// otherwise in cruise.
Phase PhaseOfSample(const ObjectSample& sample, const std::vector<MapAirport>& airports);

// Great-circle distance in nautical miles and initial course in degrees (0..360) between two points.
double DistanceNm(double lat1, double lon1, double lat2, double lon2);
double BearingDeg(double lat1, double lon1, double lat2, double lon2);

}  // namespace sim
