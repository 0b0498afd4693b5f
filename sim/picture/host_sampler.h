#pragma once

// The host's objects at the end of a frame, as everything drawn or measured
// from a run takes them: the live objects, the user's aircraft first, and the
// names of those the host made since the frame before.

#include <cstdint>
#include <string>
#include <vector>

#include "sim/host/sim_host.h"
#include "sim/picture/sample.h"

namespace sim {

struct MadeObject {
  int object = 0;    // 0 the user's aircraft, then creation order
  std::string tail;  // the first name the plug-in gave it, as the host holds it
  std::string model;
};

class HostSampler {
 public:
  // Takes the host's objects at the end of a frame. The cost follows the
  // traffic alive, not every object a long run ever made.
  void Take(const SimHost& host);
  int32_t Clock() const { return clock_; }  // the host's time of day, whole seconds
  // Objects made since the last Take (on the first, the user's aircraft too); names are given
  // right after creation, within the frame that creates the object.
  const std::vector<MadeObject>& Made() const { return made_; }
  // The live objects, the user's aircraft first, then in creation order.
  const std::vector<ObjectSample>& Objects() const { return objects_; }

 private:
  int32_t clock_ = 0;
  std::vector<MadeObject> made_;
  std::vector<ObjectSample> objects_;
  int namedUpTo_ = -1;     // objects up to this number have been named
  std::vector<int> live_;  // numbers of the objects alive at the last frame, and those made since
};

}  // namespace sim
