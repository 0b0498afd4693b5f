#pragma once

// The runway movements of a run, told from the host's objects frame by frame
// as the plug-in's ground sequences leave them:
//
// - a touchdown: an aircraft that flew the approach (nose down at 168.805556
//   ft/s) set on the ground at 40 ft/s, level: the first node of its arrival
//   path;
// - a take-off roll: an aircraft entering a kind-30 node, level on the ground
//   at 168.805556 ft/s;
// - a lift-off: an aircraft on the ground given the climb pitch.
//
// An object the plug-in made in that same frame (a rebuild placing the
// aircraft part-way along its path, on the landing roll or in the take-off
// roll) is marked as placed: the moment was not flown, it only carries on
// from one an earlier object may have flown.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "sim/picture/host_sampler.h"
#include "sim/runway/runways.h"

namespace sim {

enum class MovementKind { kTouchdown = 0, kRoll = 1, kLiftOff = 2 };
const char* MovementName(MovementKind kind);  // "touchdown", "roll", "lift-off"

inline constexpr std::size_t kNoRunway = std::numeric_limits<std::size_t>::max();

struct Movement {
  MovementKind kind = MovementKind::kTouchdown;
  bool placed = false;
  std::string tail;
  int32_t clock = 0;      // the host's time of day, whole seconds
  double runSeconds = 0;  // since the first frame
  std::size_t runway = kNoRunway;
  // The runway's airport; on no runway, the nearest airport within kNearAirportNm.
  std::string icao;
  double latitudeDeg = 0, longitudeDeg = 0, headingRad = 0;
};

// An aircraft on the ground near no runway is counted at the nearest airport this close.
inline constexpr double kNearAirportNm = 8.0;

class RunwayWatch {
 public:
  RunwayWatch(std::vector<Runway> runways, std::vector<MapAirport> airports, double stepSeconds);
  // The host's objects at the end of the next frame.
  void Frame(const HostSampler& frame) { Frame(frame.Clock(), frame.Made(), frame.Objects()); }
  void Frame(int32_t clock, const std::vector<MadeObject>& made, const std::vector<ObjectSample>& objects);

  const std::vector<Runway>& Runways() const { return runways_; }
  const std::vector<MapAirport>& Airports() const { return airports_; }
  // In the order seen: by frame, then by object.
  const std::vector<Movement>& Movements() const { return movements_; }
  int Frames() const { return frames_; }
  double StepSeconds() const { return step_; }
  int32_t FirstClock() const { return firstClock_; }

 private:
  struct Seen {
    std::string tail;
    bool approach = false, rolling = false, climbing = false;
    int frame = 0;  // the last frame it was seen in
  };
  void Notice(MovementKind kind, bool placed, const Seen& seen, const ObjectSample& sample, int32_t clock);
  const MapAirport* NearestOnGround(const ObjectSample& sample) const;

  std::vector<Runway> runways_;
  std::vector<MapAirport> airports_;
  double step_ = 1.0;
  int frames_ = 0;
  int32_t firstClock_ = 0;
  std::unordered_map<int, std::string> tails_;  // names of objects made, until first seen
  std::unordered_map<int, Seen> seen_;          // object number -> what it did in its last frame
  std::vector<Movement> movements_;
};

}  // namespace sim
