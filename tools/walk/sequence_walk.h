#pragma once

// The walk itself: one arrival or departure on a taxi path, started on time
// and stepped frame by frame with the plug-in's own ground sequences over the
// simulated host, as the per-frame update steps a running sequence.

#include <cstdint>
#include <optional>
#include <vector>

#include "data/records.h"
#include "host/host_types.h"
#include "motion/ground_sequence.h"
#include "tools/walk/walk_host.h"

namespace walk {

using namespace wt;

// Frame steps the walks are made at (seconds).
inline constexpr double kSixtyFramesStep = 1.0 / 60.0;
inline constexpr double kWholeSecondStep = 1.0;

// The longest taxi a walk follows (ground-clock seconds); a walk that has not
// used its path up by then has not ended.
inline constexpr uint32_t kLongestTaxiSeconds = 6 * 3600;

struct WalkTrack {
  // Where the walk had the aircraft on the first frame of each whole second
  // of the taxi: from 0 on the ground clock (touchdown or the scheduled
  // departure) to endSecond.
  std::vector<GeoPosition> atSecond;
  // The path was used up within kLongestTaxiSeconds: the arrival stopped,
  // the departure's climb-out began on the next frame.
  bool ended = false;
  uint32_t endSecond = 0;  // ground clock of the frame on which the path was used up
  // An arrival: where it stopped. A departure: where the climb-out began.
  GeoPosition end{};
  // A departure: where the first take-off roll node was entered.
  std::optional<GeoPosition> rollStart;
};

// The path's first node of the take-off roll kind; none when it has none.
std::optional<uint32_t> RollNodeIndex(const TaxiPath& path);

// Walks the path as an arrival (kind kArrival: joined one second before
// touchdown on final, so that the ground phase is that of an arrival started
// on time) or a departure (kDeparture, from the scheduled departure) at
// frames stepSeconds apart. The path must be one the plug-in selects (not
// out of range) and have nodes.
WalkTrack WalkSequence(WalkHost& host, const TaxiPath& path, SequenceKind kind, double stepSeconds);

}  // namespace walk
