/*
 * Turns a host's live objects into plain samples, once per frame. The list of live numbers is
 * carried from one Take to the next: new objects are appended first, then one pass samples the
 * list and drops the destroyed.
 */
#include "sim/picture/host_sampler.h"

#include "sim/host/sphere.h"

namespace sim {

void HostSampler::Take(const SimHost& host) {
  clock_ = host.ClockSeconds();
  made_.clear();
  auto name = [this](const SimObject& object) {
    made_.push_back(MadeObject{object.number, object.names[0], object.model});
    live_.push_back(object.number);
  };
  // The user's aircraft has number 0, which CreatedCount does not include.
  if (namedUpTo_ < 0) {
    namedUpTo_ = 0;
    name(*host.ObjectByNumber(0));
  }
  while (namedUpTo_ < host.CreatedCount()) {
    // An object already destroyed again gives null and is never listed.
    if (const SimObject* made = host.ObjectByNumber(++namedUpTo_)) name(*made);
  }
  objects_.clear();
  std::size_t kept = 0;
  for (int number : live_) {
    const SimObject* object = host.ObjectByNumber(number);
    if (object == nullptr) continue;  // destroyed
    // Compacts in place; kept never passes the reading position, so creation order survives.
    live_[kept++] = number;
    ObjectSample s;
    s.object = object->number;
    s.latitudeDeg = object->position.latitude / 3600.0;
    double lon = NormalizedLongitude(object->position.longitude) / 3600.0;
    // From 0..360 to -180..180: 270 becomes -90.
    if (lon > 180.0) lon -= 360.0;
    s.longitudeDeg = lon;
    s.altitudeFt = object->position.altitude;
    s.headingRad = object->orientation.heading;
    s.pitchRad = object->orientation.pitch;
    s.speedFtPerSecond = object->speed;
    objects_.push_back(s);
  }
  live_.resize(kept);
}

}  // namespace sim
