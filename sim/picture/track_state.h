#pragma once

// Where the record has an aircraft at a moment: on the straight line between
// the kept points around it, as the replay page computes it too.

#include <optional>

#include "sim/picture/run_record.h"

namespace sim {

struct TrackState {
  double latitudeDeg = 0, longitudeDeg = 0, altitudeFt = 0;
  double headingRad = 0;
  Phase phase = Phase::kCruise;
};

// Nothing while the aircraft is not in the traffic. A piece's last point holds until the plug-in
// re-places the aircraft; a piece that ends in an absence holds for the rest of its last frame.
std::optional<TrackState> StateAt(const AircraftTrack& track, double frame);

// Out of sight: parked high, where the plug-in keeps an aircraft that found no taxi path (over the
// airport's reference point at 50050 ft). The pictures list it but do not draw it at the airport.
bool OutOfSight(Phase phase);

}  // namespace sim
