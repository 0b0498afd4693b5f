#pragma once

// The walk along one taxi path as the plug-in holds it: its own arrival or
// departure sequence stepped over the simulated host at 60 frames a second
// and at 1 s steps, and its own placement after a rebuild at every whole
// second of the taxi, with the figures a path is shaped by:
//
//   walk::WalkHost host;                       // one for many paths
//   walk::PathWalk w = walk::WalkPath(host, path);
//   w.sixtyFrames.stand->distanceFt, w.wholeSeconds.worstJumpFt, ...
//
// Distances are feet along the simulated host's sphere (Metres() converts).
// The walk starts on time: an arrival touches down at the path's reference
// point, a departure leaves it at the scheduled time.

#include <cstdint>
#include <optional>
#include <vector>

#include "data/records.h"
#include "motion/ground_sequence.h"
#include "tools/walk/path_measures.h"
#include "tools/walk/walk_host.h"

namespace walk {

using namespace wt;

// The figures of the walk at one frame step.
struct StepFigures {
  double stepSeconds = 0.0;
  bool ended = false;      // the path was used up (within kLongestTaxiSeconds)
  uint32_t endSecond = 0;  // ground-clock second of the frame on which it was used up
  // An arrival: where it stopped, against the stand (the last node's end,
  // on the line of its segment): along below 0 short of it, above 0 past it.
  std::optional<Offset> stand;
  // A departure with a take-off roll node (the first of that kind): where the
  // roll began against the roll node's line (its segment, from the line-up
  // point to its end); acrossFt is the distance off the centre line the
  // path gives.
  std::optional<Offset> rollStart;
  // A departure with a roll node: where the climb-out began against the roll
  // node's end: along above 0 past it.
  std::optional<Offset> liftOff;
  // For each ground-clock second from 0 to endSecond: feet between where the
  // walk had the aircraft on the second's first frame and where a rebuild at
  // that second places it (a rebuild later in the same second places it at
  // the same point, the walk having moved on).
  std::vector<double> jumpFt;
  double worstJumpFt = 0.0;
  uint32_t worstJumpSecond = 0;
};

enum class WalkOutcome {
  kWalked,
  kNoNodes,      // nothing to walk: the sequences never step such a path
  kNotSelected,  // the plug-in never takes it: not an arrival or departure code, or out of range
};

struct PathWalk {
  WalkOutcome outcome = WalkOutcome::kNotSelected;
  SequenceKind kind = SequenceKind::kNone;  // by the path's code
  StepFigures sixtyFrames;                  // at 60 frames a second
  StepFigures wholeSeconds;                 // at 1 s steps
};

// Walks the path (the flight number and code it is filed under select it).
PathWalk WalkPath(WalkHost& host, const TaxiPath& path);

// Arrival or departure by the path's code letter; kNone for any other.
SequenceKind KindOfPath(const TaxiPath& path);

}  // namespace walk
