#pragma once

// A host for timing the plug-in's own work: a clock, object blocks, and
// entries that answer at once (a position and an orientation that depend on
// nothing). It can record every call it answers, with its arguments, and
// replay a recording through the same entries: a loop that makes exactly the
// calls the plug-in made, and nothing else.

#include <cstdint>
#include <vector>

#include "host/host_entries.h"
#include "host/host_services.h"

using namespace wt;

namespace bench {

// One call as the host received it.
struct RecordedCall {
  std::size_t entry = 0;
  ObjectRef object = nullptr;
  const char* text = nullptr;  // part name, model name or first name
  const char* text2 = nullptr;
  GeoPosition position{};  // a position sent, or the start of an offset
  OffsetVector vector{};   // an offset, or (as its fields) the orientation sent or the second position
  float speed = 0.0f;
};

class BareHost {
 public:
  BareHost();
  ~BareHost();
  BareHost(const BareHost&) = delete;
  BareHost& operator=(const BareHost&) = delete;

  const HostEntry* Table() const { return table_.data(); }
  // Seconds of the day the clock shows.
  void SetClock(int32_t secondsOfDay);
  // Appends every call from now on to calls; null stops recording.
  void Record(std::vector<RecordedCall>* calls);
  // Makes the calls again, in order, as the plug-in makes them: through the
  // wrappers of services, which hold this host's table.
  static void Replay(const std::vector<RecordedCall>& calls, const HostServices& services);
  // Blocks handed out and not yet handed back.
  std::size_t LiveObjects() const;
  // Objects created since the host was made.
  std::uint64_t CreatedObjects() const;
  // The position every object, the user's too, is reported at (arc-seconds,
  // feet); by default a point over the Atlantic.
  void SetReportedPosition(const GeoPosition& position);

 private:
  std::vector<HostEntry> table_;
};

}  // namespace bench
