#pragma once

#include "host/host_types.h"

namespace wt {

// The user's aircraft as last read from the host. First of the traffic
// manager's chain of bases.
class UserPose {
 public:
  virtual ~UserPose() = default;

  GeoPosition userPosition{};
  Orientation userOrientation{};
};

}  // namespace wt
