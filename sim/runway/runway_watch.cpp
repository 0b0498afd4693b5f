/*
 * Recognises touchdowns, take-off rolls and lift-offs from successive snapshots of the simulator's
 * objects. Frame classifies each sample by pitch and speed, compares that with what the object did
 * in the frame before, and calls Notice when a new state begins. Notice looks for the runway, or
 * failing that an airport close by, and appends a Movement. Frames must come in time order and one
 * step apart, because run time is counted in frames and an object's state is kept for one frame.
 */
#include "sim/runway/runway_watch.h"

#include <cmath>

#include "motion/arrival_sequence.h"
#include "motion/departure_sequence.h"

using namespace wt;

namespace sim {
namespace {

constexpr double kLevel = 1e-9;      // radians: the ground sequences send a pitch of exactly 0
constexpr double kPitched = 0.01;    // radians; the approach and climb pitches are 0.08 and more
constexpr double kSameSpeed = 1e-3;  // feet per second
// The climb speed serves for the roll as well; pitch alone tells Rolling from Climbing.
constexpr float kRollSpeed = static_cast<float>(departure::kClimbSpeed);
constexpr float kApproachSpeed = static_cast<float>(arrival::kApproachSpeed);

bool Near(float speed, float wanted) { return std::fabs(speed - wanted) < kSameSpeed; }
bool IsLevel(const ObjectSample& s) { return std::fabs(s.pitchRad) < kLevel; }
// Positive pitch is nose down here, so an approach lies above kPitched and a climb below its
// negative.
bool OnApproach(const ObjectSample& s) {
  return s.pitchRad > kPitched && Near(s.speedFtPerSecond, kApproachSpeed);
}
bool Rolling(const ObjectSample& s) { return IsLevel(s) && Near(s.speedFtPerSecond, kRollSpeed); }
bool Climbing(const ObjectSample& s) {
  return s.pitchRad < -kPitched && Near(s.speedFtPerSecond, kRollSpeed);
}
bool SetDown(const ObjectSample& s) {
  return IsLevel(s) && Near(s.speedFtPerSecond, arrival::kFirstNodeSpeed);
}

}  // namespace

const char* MovementName(MovementKind kind) {
  switch (kind) {
    case MovementKind::kTouchdown:
      return "touchdown";
    case MovementKind::kRoll:
      return "roll";
    case MovementKind::kLiftOff:
      return "lift-off";
  }
  return "";
}

// A step that is zero, negative or NaN becomes one second, so run time still advances.
RunwayWatch::RunwayWatch(std::vector<Runway> runways, std::vector<MapAirport> airports, double stepSeconds)
    : runways_(std::move(runways)),
      airports_(std::move(airports)),
      step_(stepSeconds > 0 ? stepSeconds : 1.0) {}

// Returns a pointer into airports_, or null when no airport near the sample's height is closer
// than kNearAirportNm.
const MapAirport* RunwayWatch::NearestOnGround(const ObjectSample& s) const {
  const MapAirport* nearest = nullptr;
  double best = kNearAirportNm;
  for (const MapAirport& airport : airports_) {
    // A cheap box first: 8 nm is less than 0.14 degrees of latitude.
    if (std::fabs(s.latitudeDeg - airport.latitudeDeg) > 0.15 ||
        std::fabs(s.altitudeFt - airport.elevationFt) > kGroundBandFt) {
      continue;
    }
    const double d = DistanceNm(s.latitudeDeg, s.longitudeDeg, airport.latitudeDeg, airport.longitudeDeg);
    if (d < best) {
      best = d;
      nearest = &airport;
    }
  }
  return nearest;
}

void RunwayWatch::Notice(MovementKind kind, bool placed, const Seen& seen, const ObjectSample& s,
                         int32_t clock) {
  Movement m;
  m.kind = kind;
  m.placed = placed;
  m.tail = seen.tail;
  m.clock = clock;
  // Frame has already counted the current frame, so the first one gives 0 s; with a step of 2 s,
  // the 31st gives 60 s.
  m.runSeconds = (frames_ - 1) * step_;
  m.latitudeDeg = s.latitudeDeg;
  m.longitudeDeg = s.longitudeDeg;
  m.headingRad = s.headingRad;
  if (const auto runway = RunwayAt(runways_, s.latitudeDeg, s.longitudeDeg, s.altitudeFt, s.headingRad)) {
    // Placed on a first node at 40 ft/s: a landing roll only on a runway that is landed on (a departure
    // placed on a fast-taxi node looks the same).
    if (placed && kind == MovementKind::kTouchdown && runways_[*runway].landingLines == 0) return;
    m.runway = *runway;
    m.icao = runways_[*runway].icao;
  } else if (const MapAirport* airport = NearestOnGround(s); airport != nullptr && !placed) {
    m.icao = airport->icao;
  } else {
    return;  // not on the ground, or placed somewhere that is no runway
  }
  movements_.push_back(std::move(m));
}

void RunwayWatch::Frame(int32_t clock, const std::vector<MadeObject>& made,
                        const std::vector<ObjectSample>& objects) {
  if (frames_ == 0) firstClock_ = clock;
  const int frame = ++frames_;
  // Names go in before the samples are read, since an object made in this frame picks up its name
  // in the loop below.
  for (const MadeObject& object : made) tails_[object.object] = object.tail;
  for (const ObjectSample& s : objects) {
    if (s.object == 0) continue;  // the user's aircraft
    auto found = seen_.find(s.object);
    // An object unknown in the frame before counts as placed, as no earlier state shows how it got
    // there.
    const bool placed = found == seen_.end();
    if (placed) {
      Seen fresh;
      auto tail = tails_.find(s.object);
      if (tail != tails_.end()) {
        fresh.tail = tail->second;
        tails_.erase(tail);
      }
      found = seen_.emplace(s.object, fresh).first;
    }
    Seen& seen = found->second;
    // These tests need the flags of the frame before, so the flags are renewed afterwards. An
    // aircraft that rolls for 20 frames in a row gives one roll, at the first of them.
    if (SetDown(s) && (placed || seen.approach)) Notice(MovementKind::kTouchdown, placed, seen, s, clock);
    if (Rolling(s) && (placed || !seen.rolling)) Notice(MovementKind::kRoll, placed, seen, s, clock);
    if (Climbing(s) && (placed || !seen.climbing)) Notice(MovementKind::kLiftOff, placed, seen, s, clock);
    seen.approach = OnApproach(s);
    seen.rolling = Rolling(s);
    seen.climbing = Climbing(s);
    seen.frame = frame;
  }
  for (auto it = seen_.begin(); it != seen_.end();) {
    // Forgetting objects missing from this frame lets a number used again start as new and keeps
    // the remembered flags just one frame old.
    it = it->second.frame == frame ? std::next(it) : seen_.erase(it);
  }
}

}  // namespace sim
