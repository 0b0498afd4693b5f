/*
 * Works out where an arriving aircraft stands in a rectangular approach pattern and then carries
 * it through the turns, the landing and the taxi-in. StartArrival runs once: it picks a path,
 * computes a start position from the clock and sends it, with the motion state kept in the
 * GroundSequence record. StepArrival then runs per frame on that same record, so it depends on the
 * path the start stored there. Between the two turns the approach code sends nothing, leaving the
 * host to fly the object on at its last orientation and speed.
 */
#include "motion/arrival_sequence.h"

#include <cmath>

#include "host/host_services.h"
#include "motion/taxi_path_match.h"
#include "motion/traffic_slot.h"

namespace wt {

using namespace arrival;

namespace {

// Passed to the shared taxi walk through kArrivalTaxiRule. Only the node index decides the speed;
// the kind decides just the segment kind, so a stand at index 0 still gets 40 ft/s.
NodeMotion ArrivalNodeMotion(int32_t nodeIndex, const TaxiNode& node) {
  return NodeMotion{nodeIndex == 0 ? kFirstNodeSpeed : kNodeSpeed,
                    IsNodeKind(node.kind, NodeKind::kStand) ? SegmentKind::kStand : SegmentKind::kTaxi};
}

// Each limit belongs to the later leg: clock 179 is still downwind, 180 is base and 270 is final.
ApproachStage StageAt(uint32_t startElapsed) {
  if (startElapsed < kBaseSeconds) return ApproachStage::kDownwind;
  if (startElapsed < kFinalSeconds) return ApproachStage::kBase;
  return ApproachStage::kFinal;
}

// A path without nodes has no landing heading: the object is set down at the
// reference point at ground altitude and stands there.
GeoPosition PlaceWithoutNodes(GroundSequence& record) {
  record.speed = 0.0f;
  return AtAltitude(record.path->latitude, record.path->longitude, GroundAltitude(record));
}

// The turns of the approach, on the frames whose clock is exactly theirs.
void StepApproach(GroundSequence& record, ObjectRef object, const HostServices& host, uint32_t elapsed) {
  const TaxiPath& path = *record.path;
  // Base leg lies a quarter turn left of the landing heading, the same heading PlaceOnApproach
  // gives an object that starts on this leg.
  if (elapsed == kBaseSeconds) {
    record.orientation = Orientation{kDownwindPitch, NodeHeading(path.nodes[0]) - kHalfPi, 0.0};
  } else if (elapsed == kFinalSeconds) {
    // The final turn aims from where the host really has the object to the touchdown point, so any
    // drift from the computed pattern is taken out here instead of being carried to the runway.
    const GeoPosition target = AtAltitude(path.latitude, path.longitude, GroundAltitude(record));
    GeoPosition here{};
    host.HostGetPosition(object, &here);
    record.orientation = host.HostOrientationBetween(here, target);
    // The record's orientation keeps a bank of 0, so whatever bank the host's answer holds is
    // dropped.
    record.orientation.bank = 0.0;
  } else {
    return;
  }
  record.speed = static_cast<float>(kApproachSpeed);
  host.HostSetOrientation(object, record.orientation);
  host.HostSetSpeed(object, record.speed);
}

}  // namespace

const TaxiRule kArrivalTaxiRule{kTouchdownSeconds,
                                kNodeSpeed,
                                &ArrivalNodeMotion,
                                KindMarking::kOnceWhilePlacing,
                                &GroundSequence::arrivalFirst,
                                true};

bool StartArrival(GroundSequence& record, ObjectRef object, const HostServices& host,
                  const TaxiPathSet& taxiPaths, const char* arriveIcao, const GeoPosition& current,
                  float elevation) {
  // Stored before the path is selected, because the placement reads the elevation back from the
  // record.
  record.elevation = elevation;
  GeoPosition start{};
  const bool selected = SelectArrivalPath(record, host, taxiPaths, arriveIcao, &start);
  // A null start tells SendStart that no path was found; `current` serves for that case.
  SendStart(record, object, host, selected ? &start : nullptr, current);
  return selected;
}

bool SelectArrivalPath(GroundSequence& record, const HostServices& host, const TaxiPathSet& taxiPaths,
                       const char* arriveIcao, GeoPosition* start) {
  const TaxiPath* path = taxiPaths.Find(arriveIcao, record.flightNumber, TaxiDirection::kArrival);
  if (path == nullptr) return false;
  // The placement functions below read record.path, so the path has to be taken first.
  TakePath(record, *path);
  // From touchdown on, the shared taxi walk places the object; the approach pattern covers only
  // clocks 0 to 449.
  if (record.startElapsed >= kTouchdownSeconds) {
    *start = PlaceOnPath(record, host, kArrivalTaxiRule);
  } else if (path->nodeCount == 0) {
    *start = PlaceWithoutNodes(record);
  } else {
    *start = PlaceOnApproach(record, host, StageAt(record.startElapsed));
  }
  return true;
}

GeoPosition PlaceOnApproach(GroundSequence& record, const HostServices& host, ApproachStage stage) {
  const TaxiPath& path = *record.path;
  // The pattern is laid out from the heading of node 0, so a path without nodes must leave before
  // that node is read.
  if (path.nodeCount == 0) return PlaceWithoutNodes(record);
  const double s = static_cast<double>(record.startElapsed);
  const double theta0 = NodeHeading(path.nodes[0]);
  // With x to the east and z to the north, (sinT, cosT) points along the landing heading and
  // (cosT, -sinT) to its right. Every offset below is a multiple of one of these two.
  const double sinT = std::sin(theta0);
  const double cosT = std::cos(theta0);
  const double elevation = static_cast<double>(record.elevation);

  // Abeam the touchdown point, on the downwind side.
  const GeoPosition p0 =
      host.HostOffsetPosition(AtAltitude(path.latitude, path.longitude, 0.0),
                              OffsetVector{kPatternOffset * cosT, 0.0, -kPatternOffset * sinT});
  GeoPosition p{};
  if (stage == ApproachStage::kDownwind) {
    // At 168.805556 ft/s the 180 seconds of downwind cover 30385 ft, which is kPatternLength, so
    // this leg ends where base begins.
    const double d = s * kApproachSpeed;
    p = host.HostOffsetPosition(p0, OffsetVector{-d * sinT, 0.0, -d * cosT});
    p.altitude = elevation + kDownwindHeight - s * kDownwindDescent;
    record.orientation = Orientation{kDownwindPitch, theta0 - kPi, 0.0};
  } else {
    // End of downwind, where base begins.
    const GeoPosition p1 =
        host.HostOffsetPosition(p0, OffsetVector{-kPatternLength * sinT, 0.0, -kPatternLength * cosT});
    if (stage == ApproachStage::kBase) {
      // Distance counts from the start of the leg: at clock 200 it is 20 s, about 3376 ft. The
      // altitude still counts from clock 0, since downwind and base share one descent.
      const double d = (s - kBaseSeconds) * kApproachSpeed;
      p = host.HostOffsetPosition(p1, OffsetVector{-d * cosT, 0.0, d * sinT});
      p.altitude = elevation + kDownwindHeight - s * kDownwindDescent;
      record.orientation = Orientation{kDownwindPitch, theta0 - kHalfPi, 0.0};
    } else {
      // The final approach fix, on the extended final course.
      const GeoPosition p2 =
          host.HostOffsetPosition(p1, OffsetVector{-kPatternOffset * cosT, 0.0, kPatternOffset * sinT});
      const double d = (s - kFinalSeconds) * kApproachSpeed;
      p = host.HostOffsetPosition(p2, OffsetVector{d * sinT, 0.0, d * cosT});
      // The descents join up: 7000 ft less 270 s at 16.66666 ft/s leaves 2500 ft, and 180 s at
      // 13.88888 ft/s brings that to about 0 at clock 450.
      p.altitude = elevation + kFinalHeight - (s - kFinalSeconds) * kFinalDescent;
      record.orientation = Orientation{kFinalPitch, theta0, 0.0};
    }
  }
  record.speed = static_cast<float>(kApproachSpeed);
  return p;
}

double ArrivalSegmentStart(const GroundSequence& record) {
  return record.path == nullptr ? 0.0 : TaxiTime(*record.path, record.nodeIndex, kArrivalTaxiRule);
}

void StepArrival(GroundSequence& record, TrafficSlot& slot, ObjectRef object, const HostServices& host,
                 uint32_t elapsed) {
  // Without nodes there is nothing to step; the object stays where the start put it and
  // arrivalRunning is left as it is.
  if (record.path == nullptr || record.path->nodeCount == 0) return;
  if (elapsed < kTouchdownSeconds) {
    StepApproach(record, object, host, elapsed);
    return;
  }
  if (StepOnPath(record, object, host, elapsed, kArrivalTaxiRule) == TaxiStep::kPathEnded)
    slot.arrivalRunning = 0;
}

}  // namespace wt
