/*
 * Finds an aircraft's state at a fractional frame by two binary searches, first for the piece and
 * then for the points around the frame. Both need pieces and points in ascending frame order, and
 * each piece needs a point.
 */
#include "sim/picture/track_state.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

TrackState StateOf(const Keyframe& k) {
  return TrackState{k.latitudeDeg, k.longitudeDeg, k.altitudeFt, k.headingRad, k.phase};
}

}  // namespace

bool OutOfSight(Phase phase) { return phase == Phase::kParked; }

std::optional<TrackState> StateAt(const AircraftTrack& track, double frame) {
  const auto& pieces = track.pieces;
  // The last piece that began at or before the frame.
  auto piece = std::upper_bound(pieces.begin(), pieces.end(), frame,
                                [](double f, const TrackPiece& p) { return f < p.points.front().frame; });
  if (piece == pieces.begin()) return std::nullopt;
  --piece;
  const std::vector<Keyframe>& p = piece->points;
  if (frame >= p.back().frame) {
    const auto next = piece + 1;
    const bool heldUntilReplaced = next != pieces.end() && next->start != PieceStart::kAppeared;
    // With a last point at frame 100 and an absence after it, 100.5 still gives that point and 101
    // gives nothing.
    if (!heldUntilReplaced && frame - p.back().frame >= 1) return std::nullopt;
    return StateOf(p.back());
  }
  auto after =
      std::upper_bound(p.begin(), p.end(), frame, [](double f, const Keyframe& k) { return f < k.frame; });
  const Keyframe& a = *(after - 1);
  const Keyframe& b = *after;
  // Here a.frame <= frame < b.frame holds, so the divisor is positive.
  const double u = (frame - a.frame) / (b.frame - a.frame);
  TrackState s = StateOf(a);
  s.latitudeDeg += (b.latitudeDeg - a.latitudeDeg) * u;
  // Takes the short way round: from 179 to -179 the difference is 2, not -358. The result may pass
  // 180.
  s.longitudeDeg += std::remainder(b.longitudeDeg - a.longitudeDeg, 360.0) * u;
  s.altitudeFt += (b.altitudeFt - a.altitudeFt) * u;
  return s;
}

}  // namespace sim
