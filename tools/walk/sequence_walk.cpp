#include "tools/walk/sequence_walk.h"

#include <cmath>
#include <cstring>
#include <span>

#include "data/record_lookup.h"
#include "motion/arrival_sequence.h"
#include "motion/departure_sequence.h"

namespace walk {

namespace {

// The time of day the reference time of a walk's sequence clock falls on.
constexpr int32_t kReferenceSecondsOfDay = 6 * 3600;

// Sequence-clock seconds of the walk's start and of the ground clock's 0.
struct ClockStart {
  uint32_t start;
  uint32_t ground;
};

ClockStart StartOf(SequenceKind kind) {
  if (kind == SequenceKind::kArrival) return {arrival::kTouchdownSeconds - 1, arrival::kTouchdownSeconds};
  return {0, 0};
}

// One running sequence: its record, its object and the path as the only one filed.
class RunningSequence {
 public:
  RunningSequence(WalkHost& host, const TaxiPath& path, SequenceKind kind)
      : host_(host), path_(path), kind_(kind), object_(host) {
    std::memcpy(icao_, path.icao, sizeof path.icao);
  }

  // The start on the frame of the sequence clock `elapsed`, and its step; false
  // when the path was not taken.
  bool Start(uint32_t elapsed) {
    record_.flightNumber = path_.flightNumber;
    record_.sequenceKind = kind_;
    record_.startElapsed = elapsed;
    const TaxiPathSet paths{std::span<const TaxiPath>(&path_, 1)};
    const GeoPosition current = host_.PositionOf(object_.Ref());
    TrafficSlot& slot = object_.Slot();
    if (kind_ == SequenceKind::kArrival) {
      slot.arrivalRunning =
          StartArrival(record_, object_.Ref(), host_.Services(), paths, icao_, current, 0.0f);
    } else {
      slot.departureRunning =
          StartDeparture(record_, object_.Ref(), host_.Services(), paths, icao_, current, 0.0f);
    }
    Step(elapsed);
    return Running();
  }

  // One frame of the running sequence, under the per-frame update's conditions.
  void Step(uint32_t elapsed) {
    TrafficSlot& slot = object_.Slot();
    if (slot.arrivalRunning != 0 && record_.segmentKind == SegmentKind::kTaxi) {
      record_.elapsed = elapsed;
      StepArrival(record_, slot, object_.Ref(), host_.Services(), elapsed);
    }
    if (slot.departureRunning != 0) {
      record_.elapsed = elapsed;
      StepDeparture(record_, slot, object_.Ref(), host_.Services(), elapsed);
    }
  }

  bool Running() { return object_.Slot().arrivalRunning != 0 || object_.Slot().departureRunning != 0; }
  GeoPosition Position() const { return host_.PositionOf(object_.Ref()); }
  const GroundSequence& Record() const { return record_; }

 private:
  WalkHost& host_;
  const TaxiPath& path_;
  SequenceKind kind_;
  WalkObject object_;
  GroundSequence record_;
  char icao_[5] = {};
};

}  // namespace

std::optional<uint32_t> RollNodeIndex(const TaxiPath& path) {
  const std::span<const TaxiNode> nodes = path.Nodes();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (IsNodeKind(nodes[i].kind, NodeKind::kTakeoffRoll)) return static_cast<uint32_t>(i);
  }
  return std::nullopt;
}

WalkTrack WalkSequence(WalkHost& host, const TaxiPath& path, SequenceKind kind, double stepSeconds) {
  const ClockStart clock = StartOf(kind);
  // The roll node's index; -1 for none (and for every arrival).
  const std::optional<uint32_t> roll = kind == SequenceKind::kDeparture ? RollNodeIndex(path) : std::nullopt;
  const int32_t rollNode = roll ? static_cast<int32_t>(*roll) : -1;
  host.StartClock(kReferenceSecondsOfDay + static_cast<int32_t>(clock.start));
  RunningSequence sequence(host, path, kind);
  WalkTrack track;
  bool usedUp = false;

  // What the frame shows: the aircraft at a new whole second of the taxi,
  // the roll begun, the path used up.
  const auto note = [&](uint32_t elapsed) {
    if (elapsed < clock.ground || usedUp) return;
    const uint32_t second = elapsed - clock.ground;
    const GeoPosition here = sequence.Position();
    while (track.atSecond.size() <= second) track.atSecond.push_back(here);
    const GroundSequence& record = sequence.Record();
    if (rollNode >= 0 && !track.rollStart && record.departureFirst == 0 && record.nodeIndex == rollNode) {
      track.rollStart = here;
    }
    if (record.climbPending != 0 || !sequence.Running()) {
      usedUp = true;
      track.endSecond = second;
    }
  };

  const auto elapsedNow = [&] { return static_cast<uint32_t>(host.ClockSeconds() - kReferenceSecondsOfDay); };
  uint32_t elapsed = elapsedNow();
  bool running = sequence.Start(elapsed);
  note(elapsed);
  const uint32_t lastElapsed = clock.ground + kLongestTaxiSeconds;
  while (running && elapsed <= lastElapsed) {
    host.NextFrame(stepSeconds);
    elapsed = elapsedNow();
    sequence.Step(elapsed);
    note(elapsed);
    running = sequence.Running();
  }
  if (!running && usedUp) {
    track.ended = true;
    track.end = sequence.Position();
  }
  return track;
}

}  // namespace walk
