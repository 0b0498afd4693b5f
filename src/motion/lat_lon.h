#pragma once

namespace wt {

// A point of the sphere in radians, longitude east positive.
struct LatLon {
  double latitude = 0.0;
  double longitude = 0.0;
};

}  // namespace wt
