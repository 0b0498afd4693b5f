/*
 * Walks one path at both frame steps and measures each track against the path and against the
 * placements of a rebuild. WalkPath rejects paths that cannot be walked, gets the two tracks from
 * WalkSequence and one shared list of placements from RebuildPlacements, then has MeasureEnd and
 * MeasureJumps fill the figures of each step.
 */
#include "tools/walk/path_walk.h"

#include <algorithm>

#include "tools/walk/rebuild_placement.h"
#include "tools/walk/sequence_walk.h"

namespace walk {

namespace {

// The stages of a walk's figures at one frame step.

void MeasureEnd(const TaxiPath& path, SequenceKind kind, const WalkTrack& track, StepFigures& figures) {
  figures.ended = track.ended;
  figures.endSecond = track.endSecond;
  if (kind == SequenceKind::kArrival) {
    // WalkPath has turned away paths without nodes by now; otherwise the unsigned subtraction
    // would wrap.
    if (track.ended) figures.stand = OffsetFromNode(path, path.nodeCount - 1, track.end);
    return;
  }
  const std::optional<uint32_t> roll = RollNodeIndex(path);
  if (!roll) return;
  // Does not depend on the walk having ended: a roll that began is measured even when the path was
  // not used up.
  if (track.rollStart) figures.rollStart = OffsetFromNode(path, *roll, *track.rollStart);
  if (track.ended) figures.liftOff = OffsetFromNode(path, *roll, track.end);
}

void MeasureJumps(const WalkTrack& track, const std::vector<GeoPosition>& placements, StepFigures& figures) {
  // The placements cover the longer of the two walks, so the shorter one leaves some unused.
  const std::size_t seconds = std::min(track.atSecond.size(), placements.size());
  figures.jumpFt.resize(seconds);
  for (std::size_t second = 0; second < seconds; ++second) {
    const double jump = GroundFeet(track.atSecond[second], placements[second]);
    figures.jumpFt[second] = jump;
    // The strict comparison keeps the earliest second among equal jumps.
    if (jump > figures.worstJumpFt) {
      figures.worstJumpFt = jump;
      figures.worstJumpSecond = static_cast<uint32_t>(second);
    }
  }
}

bool Selectable(const TaxiPath& path) {
  return path.outOfRange == 0 && KindOfPath(path) != SequenceKind::kNone;
}

}  // namespace

SequenceKind KindOfPath(const TaxiPath& path) {
  if (IsPathCode(path.pathCode, PathCode::kArrival) || IsPathCode(path.pathCode, PathCode::kArrivalLow))
    return SequenceKind::kArrival;
  if (IsPathCode(path.pathCode, PathCode::kDeparture) || IsPathCode(path.pathCode, PathCode::kDepartureLow))
    return SequenceKind::kDeparture;
  return SequenceKind::kNone;
}

PathWalk WalkPath(WalkHost& host, const TaxiPath& path) {
  PathWalk walk;
  walk.kind = KindOfPath(path);
  if (!Selectable(path)) return walk;
  if (path.nodeCount == 0) {
    walk.outcome = WalkOutcome::kNoNodes;
    return walk;
  }
  walk.outcome = WalkOutcome::kWalked;
  const WalkTrack sixty = WalkSequence(host, path, walk.kind, kSixtyFramesStep);
  const WalkTrack whole = WalkSequence(host, path, walk.kind, kWholeSecondStep);
  const uint32_t lastSecond = static_cast<uint32_t>(std::max(sixty.atSecond.size(), whole.atSecond.size()));
  // The last second is inclusive: 61 recorded seconds ask for 0 to 60. The test for 0 keeps the
  // subtraction from wrapping when neither walk recorded a second.
  const std::vector<GeoPosition> placements =
      RebuildPlacements(host, path, walk.kind, lastSecond == 0 ? 0 : lastSecond - 1);
  walk.sixtyFrames.stepSeconds = kSixtyFramesStep;
  walk.wholeSeconds.stepSeconds = kWholeSecondStep;
  MeasureEnd(path, walk.kind, sixty, walk.sixtyFrames);
  MeasureEnd(path, walk.kind, whole, walk.wholeSeconds);
  MeasureJumps(sixty, placements, walk.sixtyFrames);
  MeasureJumps(whole, placements, walk.wholeSeconds);
  return walk;
}

}  // namespace walk
