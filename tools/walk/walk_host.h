#pragma once

// The simulated host the walks run over: its clock, its frames and the
// objects of one walk. The host's entries reach the latest simulated host
// made on the calling thread, so a walk host is used alone on its thread: no
// other SimHost lives there while it walks. Threads of their own may each
// walk with a host of their own.

#include <cstdint>
#include <memory>

#include "host/host_services.h"
#include "host/host_types.h"
#include "motion/traffic_slot.h"

namespace sim {
class SimHost;
}

namespace walk {

using namespace wt;

class WalkHost {
 public:
  WalkHost();
  ~WalkHost();
  WalkHost(const WalkHost&) = delete;
  WalkHost& operator=(const WalkHost&) = delete;

  const HostServices& Services() const { return services_; }

  // Sets the host's clock to the time of day (seconds) and counts frames from 1 again.
  void StartClock(int32_t secondsOfDay);
  // The next frame, stepSeconds after the last: every object moved on, the clock too.
  void NextFrame(double stepSeconds);
  // Whole seconds of the host's time of day, as the plug-in's clock reads it.
  int32_t ClockSeconds() const;

  GeoPosition PositionOf(ObjectRef object) const;

 private:
  std::unique_ptr<sim::SimHost> sim_;
  HostServices services_;
  int frame_ = 1;
};

// An aircraft object of the walk, made and destroyed as the plug-in makes
// and destroys its aircraft; the slot holds the running flags the
// sequences clear.
class WalkObject {
 public:
  explicit WalkObject(const WalkHost& host);
  ~WalkObject();
  WalkObject(const WalkObject&) = delete;
  WalkObject& operator=(const WalkObject&) = delete;

  TrafficSlot& Slot() { return slot_; }
  ObjectRef Ref() const { return slot_.objectRef; }

 private:
  const WalkHost& host_;
  TrafficSlot slot_;
};

}  // namespace walk
