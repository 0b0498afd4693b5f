#include "sim/picture/run_record.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sim/host/sphere.h"
#include "sim/picture/safe_text.h"

namespace sim {
namespace {

constexpr std::size_t kUserTrack = std::numeric_limits<std::size_t>::max();
// A moving aircraft keeps a point at least this often, so that the slight
// curve of a long straight leg on the map stays under a pixel.
constexpr double kKeepEverySeconds = 300.0;
// Further than this from where the host would have carried it, an aircraft was re-placed: its
// track keeps a point on both sides of the hop. The ground sequences re-send positions a few
// feet off (the altitude set to the ground's).
constexpr double kHopFeet = 300.0;
constexpr double kHopAltitudeFt = 100.0;
// A hop further than this starts a new piece, marked as a jump. Rebuilds re-place cruising
// aircraft by 0.1 to 0.5 nm (a great circle where the host flew a constant heading): in the
// example's busiest hour 195 of 201 rebuild hops were under 1 nm, none at another altitude,
// while the jumps of the sequences (an approach begun, a leg advanced) are miles or thousands
// of feet.
constexpr double kJumpFeet = 0.5 * kFeetPerNauticalMile;
constexpr double kJumpAltitudeFt = 300.0;

enum class Move { kCarried, kHop, kJump };

GeoPosition HostPosition(const Keyframe& k) {
  return GeoPosition{k.latitudeDeg * 3600.0, k.longitudeDeg * 3600.0, k.altitudeFt};
}

// Where the host carries a point in one step: along its heading at its speed.
GeoPosition Carried(const Keyframe& from, double stepSeconds) {
  return MoveAlongOrientation(HostPosition(from), Orientation{from.pitchRad, from.headingRad, 0},
                              from.speedFtPerSecond, stepSeconds);
}

double MissFeet(const Keyframe& from, const Keyframe& to, double stepSeconds) {
  return GroundDistanceFeet(Carried(from, stepSeconds), HostPosition(to));
}

// How far a point is from where the host carried the one before.
Move MoveBetween(const Keyframe& from, const Keyframe& to, double stepSeconds) {
  const GeoPosition expected = Carried(from, stepSeconds);
  const GeoPosition actual = HostPosition(to);
  const double ground = GroundDistanceFeet(expected, actual),
               height = std::fabs(expected.altitude - actual.altitude);
  if (ground > kJumpFeet || height > kJumpAltitudeFt) return Move::kJump;
  if (ground > kHopFeet || height > kHopAltitudeFt) return Move::kHop;
  return Move::kCarried;
}

bool MotionChanged(const Keyframe& a, const Keyframe& b) {
  return a.phase != b.phase || std::fabs(a.speedFtPerSecond - b.speedFtPerSecond) > 1e-3 ||
         std::fabs(a.headingRad - b.headingRad) > 1e-6 || std::fabs(a.pitchRad - b.pitchRad) > 1e-6;
}

}  // namespace

double RunRecord::ClockAt(double frame) const {
  const double clock = std::fmod(firstClock + SecondsAt(frame), 86400.0);
  return clock < 0 ? clock + 86400.0 : clock;
}

RunRecorder::RunRecorder(std::vector<MapAirport> airports, double stepSeconds, int32_t startClock)
    : airports_(std::move(airports)) {
  run_.stepSeconds = stepSeconds > 0 ? stepSeconds : 1.0;
  run_.firstClock = startClock;
  keepEveryFrames_ = std::max(1, static_cast<int>(std::ceil(kKeepEverySeconds / run_.stepSeconds)));
  user_.track = kUserTrack;
}

void RunRecorder::NameObject(int object, const std::string& tail, const std::string& model) {
  // Names come from the data: kept as they can be shown.
  names_.emplace(object, Names{SafeText(tail), SafeText(model)});
}

Keyframe RunRecorder::KeyframeOf(const ObjectSample& s, int frame) const {
  Keyframe k;
  k.frame = frame;
  k.latitudeDeg = s.latitudeDeg;
  k.longitudeDeg = s.longitudeDeg;
  k.altitudeFt = s.altitudeFt;
  k.headingRad = s.headingRad;
  k.pitchRad = s.pitchRad;
  k.speedFtPerSecond = s.speedFtPerSecond;
  k.phase = s.object == 0 ? Phase::kCruise : PhaseOfSample(s, airports_);
  return k;
}

void RunRecorder::Keep(Stream& stream, const Keyframe& point) {
  if (stream.track == kUserTrack) {
    run_.user.push_back(point);
  } else {
    run_.aircraft[stream.track].pieces.back().points.push_back(point);
  }
  stream.lastKept = true;
  stream.lastKeptFrame = point.frame;
}

void RunRecorder::StartPiece(Stream& stream, const Keyframe& point, PieceStart start) {
  if (stream.track != kUserTrack) run_.aircraft[stream.track].pieces.push_back(TrackPiece{start, {}});
  Keep(stream, point);
  stream.last = point;
}

void RunRecorder::Continue(Stream& stream, const Keyframe& next, PieceStart ifMoved) {
  const Keyframe& last = stream.last;
  const Move move = MoveBetween(last, next, run_.stepSeconds);
  if (move != Move::kCarried && !stream.lastKept) Keep(stream, last);
  if (move == Move::kJump) {
    StartPiece(stream, next, ifMoved);
    return;
  }
  const bool moving = next.speedFtPerSecond != 0.0f;
  if (move == Move::kHop || MotionChanged(last, next) ||
      (moving && next.frame - stream.lastKeptFrame >= keepEveryFrames_)) {
    stream.last = next;
    Keep(stream, next);
  } else {
    stream.last = next;
    stream.lastKept = false;
  }
}

void RunRecorder::Close(Stream& stream) {
  if (!stream.lastKept) Keep(stream, stream.last);
  if (stream.track != kUserTrack) trackLive_[stream.track] = false;
}

std::size_t RunRecorder::TrackFor(const std::string& tail, const std::string& model) {
  auto range = tracksByTail_.equal_range(tail);
  for (auto it = range.first; it != range.second; ++it) {
    if (!trackLive_[it->second]) return it->second;
  }
  // A new aircraft, or a second one flying under a tail number already in the air.
  run_.aircraft.push_back(AircraftTrack{tail, model, {}, false, false});
  trackLive_.push_back(false);
  tracksByTail_.emplace(tail, run_.aircraft.size() - 1);
  return run_.aircraft.size() - 1;
}

void RunRecorder::AddFrame(int32_t clock, const std::vector<ObjectSample>& objects) {
  const int frame = run_.frames++;
  if (frame == 0) run_.firstClock = clock;
  // Streams not fed in this frame ended: their objects were destroyed (at a rebuild).
  std::unordered_map<int, bool> present;
  present.reserve(objects.size());
  for (const ObjectSample& s : objects) present.emplace(s.object, true);
  std::map<std::size_t, Stream> ended;  // track -> the stream that fed it until the last frame
  for (auto it = streams_.begin(); it != streams_.end();) {
    if (present.count(it->first) == 0) {
      ended.emplace(it->second.track, it->second);
      trackLive_[it->second.track] = false;
      it = streams_.erase(it);
    } else {
      ++it;
    }
  }
  bool created = false;
  for (const ObjectSample& s : objects) {
    const Keyframe point = KeyframeOf(s, frame);
    if (s.object == 0) {
      if (userSeen_) {
        Continue(user_, point, PieceStart::kReplaced);
      } else {
        StartPiece(user_, point, PieceStart::kAppeared);
        userSeen_ = true;
      }
      continue;
    }
    auto found = streams_.find(s.object);
    if (found != streams_.end()) {
      Continue(found->second, point, PieceStart::kReplaced);
      continue;
    }
    created = true;
    auto name = names_.find(s.object);
    const std::string tail = name != names_.end() && !name->second.tail.empty()
                                 ? name->second.tail
                                 : "#" + std::to_string(s.object);
    const std::string model = name != names_.end() ? name->second.model : std::string();
    // Recreated at a rebuild: the aircraft whose object ended in this frame goes on (the nearest one,
    // when two fly under the same tail number).
    auto before = ended.end();
    double nearest = 0;
    auto range = tracksByTail_.equal_range(tail);
    for (auto it = range.first; it != range.second; ++it) {
      auto candidate = ended.find(it->second);
      if (candidate == ended.end()) continue;
      const double d = MissFeet(candidate->second.last, point, run_.stepSeconds);
      if (before == ended.end() || d < nearest) {
        before = candidate;
        nearest = d;
      }
    }
    const std::size_t track = before != ended.end() ? before->first : TrackFor(tail, model);
    trackLive_[track] = true;
    if (before != ended.end()) {
      Stream stream = before->second;
      ended.erase(before);
      Continue(stream, point, PieceStart::kRebuilt);
      streams_.emplace(s.object, stream);
    } else {
      Stream stream;
      stream.track = track;
      StartPiece(stream, point, PieceStart::kAppeared);
      streams_.emplace(s.object, stream);
    }
  }
  for (auto& [track, stream] : ended) Close(stream);
  if (created || !ended.empty()) run_.rebuildFrames.push_back(frame);
}

RunRecord RunRecorder::Finish() {
  for (auto& [object, stream] : streams_) {
    run_.aircraft[stream.track].aliveAtEnd = true;
    Close(stream);
  }
  streams_.clear();
  if (userSeen_ && !user_.lastKept) Keep(user_, user_.last);
  for (AircraftTrack& track : run_.aircraft) {
    for (const TrackPiece& piece : track.pieces) {
      for (const Keyframe& k : piece.points) track.arrives = track.arrives || k.phase == Phase::kApproach;
    }
  }
  return std::move(run_);
}

}  // namespace sim
