#pragma once

// One object as the host held it at the end of a frame.

namespace sim {

struct ObjectSample {
  int object = 0;  // 0 the user's aircraft, then creation order
  double latitudeDeg = 0.0;
  double longitudeDeg = 0.0;  // east positive, -180..180
  double altitudeFt = 0.0;
  double headingRad = 0.0;  // clockwise from north
  double pitchRad = 0.0;    // positive nose down
  float speedFtPerSecond = 0.0f;
};

}  // namespace sim
