#include "motion/arrival_sequence.h"

#include <cmath>

#include "host/host_services.h"
#include "motion/taxi_path_match.h"
#include "traffic/traffic_slot.h"

using namespace arrival;

namespace {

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

void SendPlacement(ObjectRef object, const HostServices& host, const GeoPosition& position,
                   const GroundSequence& record) {
  host.HostSetPosition(object, position);
  host.HostSetOrientation(object, record.orientation);
  host.HostSetSpeed(object, record.speed);
}

}  // namespace

bool StartArrival(GroundSequence& record, ObjectRef object, const HostServices& host,
                  const TaxiPathSet& taxiPaths, const char* arriveIcao, const GeoPosition& current,
                  float elevation) {
  record.elevation = elevation;
  GeoPosition start{};
  const bool selected = SelectArrivalPath(record, host, taxiPaths, arriveIcao, &start);
  if (!selected) {
    start = current;
    start.altitude = kNotPlacedAltitude;
    record.speed = 0.0f;
  }
  SendPlacement(object, host, start, record);
  return selected;
}

bool SelectArrivalPath(GroundSequence& record, const HostServices& host, const TaxiPathSet& taxiPaths,
                       const char* arriveIcao, GeoPosition* start) {
  const TaxiPath* path = taxiPaths.Find(arriveIcao, record.flightNumber, TaxiDirection::kArrival);
  if (path == nullptr) return false;
  record.pathCode = path->pathCode;
  record.groundHeight = path->pathCode == 'A' ? 10 : 5;
  record.path = path;
  if (record.startElapsed >= kTouchdownSeconds) {
    *start = PlaceOnArrivalPath(record, host);
  } else if (path->nodeCount == 0) {
    *start = PlaceWithoutNodes(record);
  } else {
    *start = PlaceOnApproach(record, host, StageAt(record.startElapsed));
  }
  return true;
}

GeoPosition PlaceOnApproach(GroundSequence& record, const HostServices& host, ApproachStage stage) {
  const TaxiPath& path = *record.path;
  if (path.nodeCount == 0) return PlaceWithoutNodes(record);
  const double s = static_cast<double>(record.startElapsed);
  const double theta0 = NodeHeading(path.nodes[0]);
  const double sinT = std::sin(theta0);
  const double cosT = std::cos(theta0);
  const double elevation = static_cast<double>(record.elevation);

  // Abeam the touchdown point, on the downwind side.
  const GeoPosition p0 =
      host.HostOffsetPosition(AtAltitude(path.latitude, path.longitude, 0.0),
                              OffsetVector{kPatternOffset * cosT, 0.0, -kPatternOffset * sinT});
  GeoPosition p{};
  if (stage == ApproachStage::kDownwind) {
    const double d = s * kApproachSpeed;
    p = host.HostOffsetPosition(p0, OffsetVector{-d * sinT, 0.0, -d * cosT});
    p.altitude = elevation + kDownwindHeight - s * kDownwindDescent;
    record.orientation = Orientation{kDownwindPitch, theta0 - kPi, 0.0};
  } else {
    // End of downwind, where base begins.
    const GeoPosition p1 =
        host.HostOffsetPosition(p0, OffsetVector{-kPatternLength * sinT, 0.0, -kPatternLength * cosT});
    if (stage == ApproachStage::kBase) {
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
      p.altitude = elevation + kFinalHeight - (s - kFinalSeconds) * kFinalDescent;
      record.orientation = Orientation{kFinalPitch, theta0, 0.0};
    }
  }
  record.speed = static_cast<float>(kApproachSpeed);
  return p;
}

GeoPosition PlaceOnArrivalPath(GroundSequence& record, const HostServices& host) {
  const TaxiPath& path = *record.path;
  const double s = static_cast<double>(record.startElapsed);
  const double ground = GroundAltitude(record);
  GeoPosition start = AtAltitude(path.latitude, path.longitude, ground);
  record.nodeIndex = -1;
  record.segmentKind = 0;
  double segmentEnd = static_cast<double>(kTouchdownSeconds);
  double v = kFirstNodeSpeed;
  for (const TaxiNode& node : path.Nodes()) {
    const double d = v * (s - segmentEnd);
    const GeoPosition moved = host.HostOffsetPosition(start, AlongHeading(d, NodeHeading(node)));
    start = AtAltitude(moved.latitude, moved.longitude, ground);
    record.orientation = Orientation{0.0, NodeHeading(node), 0.0};
    segmentEnd += node.length / v;
    v = kNodeSpeed;
    if (node.kind == 1) record.segmentKind = 1;
    ++record.nodeIndex;
    if (s < segmentEnd) return start;
    start = AtAltitude(node.latitude, node.longitude, ground);
  }
  // Without nodes the walk leaves nodeIndex at -1; the steps do nothing then.
  return start;
}

double ArrivalSegmentStart(const GroundSequence& record) {
  double sum = 0.0;
  if (record.path == nullptr) return sum;
  const std::span<const TaxiNode> nodes = record.path->Nodes();
  for (int32_t i = 0; i < record.nodeIndex && static_cast<std::size_t>(i) < nodes.size(); ++i) {
    sum += nodes[i].length / (i == 0 ? kFirstNodeSpeed : kNodeSpeed);
  }
  return sum;
}

bool EnterArrivalSegment(GroundSequence& record, ObjectRef object, const HostServices& host,
                         const GeoPosition& position) {
  const TaxiNode* node = record.path == nullptr ? nullptr : NodeAt(*record.path, record.nodeIndex);
  if (node == nullptr) {
    host.HostSetSpeed(object, 0.0f);
    return false;
  }
  if (record.nodeIndex == 0) {
    record.segmentTime = node->length / kFirstNodeSpeed + kSegmentMargin;
    record.speed = static_cast<float>(kFirstNodeSpeed);
  } else {
    record.segmentTime = node->length / kNodeSpeed + kSegmentMargin;
  }
  record.orientation = Orientation{0.0, NodeHeading(*node), 0.0};
  SendPlacement(object, host, position, record);
  return true;
}

void StepArrival(GroundSequence& record, TrafficSlot& slot, ObjectRef object, const HostServices& host,
                 uint32_t elapsed) {
  if (record.path == nullptr || record.path->nodeCount == 0) return;
  const TaxiPath& path = *record.path;
  const double s = static_cast<double>(elapsed);
  const double ground = GroundAltitude(record);

  if (elapsed < kTouchdownSeconds) {
    if (elapsed == kBaseSeconds) {
      record.orientation = Orientation{kDownwindPitch, NodeHeading(path.nodes[0]) - kHalfPi, 0.0};
      record.speed = static_cast<float>(kApproachSpeed);
      host.HostSetOrientation(object, record.orientation);
      host.HostSetSpeed(object, record.speed);
    } else if (elapsed == kFinalSeconds) {
      const GeoPosition target = AtAltitude(path.latitude, path.longitude, ground);
      GeoPosition here{};
      host.HostGetPosition(object, &here);
      record.orientation = host.HostOrientationBetween(here, target);
      record.orientation.bank = 0.0;
      record.speed = static_cast<float>(kApproachSpeed);
      host.HostSetOrientation(object, record.orientation);
      host.HostSetSpeed(object, record.speed);
    }
    return;
  }

  if (record.arrivalFirst != 0) {
    // Touchdown: exactly at the reference point when the clock is on time.
    GeoPosition position{};
    if (elapsed == kTouchdownSeconds) {
      position = AtAltitude(path.latitude, path.longitude, ground);
    } else {
      host.HostGetPosition(object, &position);
      position.altitude = ground;
    }
    record.speed = static_cast<float>(kNodeSpeed);
    record.segmentStart = ArrivalSegmentStart(record);
    if (!EnterArrivalSegment(record, object, host, position)) slot.arrivalRunning = 0;
    record.arrivalFirst = 0;
    return;
  }

  const double segmentEnd = static_cast<double>(kTouchdownSeconds) + record.segmentStart + record.segmentTime;
  if (s > segmentEnd) {
    record.segmentStart += record.segmentTime;
    record.speed = static_cast<float>(kNodeSpeed);
    GeoPosition position{};
    host.HostGetPosition(object, &position);
    position.altitude = ground;
    ++record.nodeIndex;
    if (!EnterArrivalSegment(record, object, host, position)) slot.arrivalRunning = 0;
  }
}
