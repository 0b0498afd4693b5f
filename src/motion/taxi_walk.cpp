/*
 * Places an aircraft part-way along a taxi path and then takes it from node to node, with a
 * TaxiRule supplying the speeds, kinds and clock origin. TakePath comes first, since PlaceOnPath
 * reads the path and ground height it stores. PlaceOnPath then finds the current node, SendStart
 * sends the result, and StepOnPath uses EnterSegment to begin each segment. The GroundSequence
 * record carries nodeIndex, segmentStart and segmentTime from one call to the next.
 */
#include "motion/taxi_walk.h"

#include "host/host_services.h"
#include "motion/taxi_path_match.h"

namespace wt {

namespace {

void MarkKind(GroundSequence& record, SegmentKind kind, KindMarking marking) {
  if (marking == KindMarking::kEveryNode || kind != SegmentKind::kTaxi) record.segmentKind = kind;
}

// The position the host has the object at, at ground altitude.
GeoPosition OnTheGround(const GroundSequence& record, ObjectRef object, const HostServices& host) {
  GeoPosition position{};
  host.HostGetPosition(object, &position);
  position.altitude = GroundAltitude(record);
  return position;
}

}  // namespace

GeoPosition PlaceOnPath(GroundSequence& record, const HostServices& host, const TaxiRule& rule) {
  const TaxiPath& path = *record.path;
  const double s = static_cast<double>(record.startElapsed);
  const double ground = GroundAltitude(record);
  GeoPosition start = AtAltitude(path.latitude, path.longitude, ground);
  record.nodeIndex = -1;
  record.segmentKind = SegmentKind::kTaxi;
  double segmentEnd = static_cast<double>(rule.groundClockStart);
  int32_t index = 0;
  for (const TaxiNode& node : path.Nodes()) {
    const NodeMotion motion = rule.nodeMotion(index++, node);
    const double v = static_cast<double>(motion.speed);
    MarkKind(record, motion.segmentKind, rule.marking);
    // Here segmentEnd still holds the start of this node's segment, so d is the distance covered
    // since then. With groundClockStart 1000, s 1012 and nodes of 100 ft at 10 ft/s and 60 ft at
    // 20 ft/s, the first gives 120 ft but ends at 1010; the second gives 20 * 2 = 40 ft, ends at
    // 1013 and is returned.
    const double d = v * (s - segmentEnd);
    const GeoPosition moved = host.HostOffsetPosition(start, AlongHeading(d, NodeHeading(node)));
    start = AtAltitude(moved.latitude, moved.longitude, ground);
    record.orientation = Orientation{0.0, NodeHeading(node), 0.0};
    segmentEnd += node.length / v;
    ++record.nodeIndex;
    // A clock exactly on the segment's end goes on to the next node with d 0 or, after the last
    // node, returns its end point with nodeIndex still on that node.
    if (s < segmentEnd) return start;
    start = AtAltitude(node.latitude, node.longitude, ground);
  }
  // Without nodes the walk leaves nodeIndex at -1; the steps do nothing then.
  return start;
}

double TaxiTime(const TaxiPath& path, int64_t nodeCount, const TaxiRule& rule) {
  double sum = 0.0;
  const std::span<const TaxiNode> nodes = path.Nodes();
  for (std::size_t i = 0; static_cast<int64_t>(i) < nodeCount && i < nodes.size(); ++i) {
    sum += nodes[i].length / static_cast<double>(rule.nodeMotion(static_cast<int32_t>(i), nodes[i]).speed);
  }
  return sum;
}

bool EnterSegment(GroundSequence& record, ObjectRef object, const HostServices& host,
                  const GeoPosition& position, const TaxiRule& rule) {
  const TaxiNode* node = record.path == nullptr ? nullptr : NodeAt(*record.path, record.nodeIndex);
  if (node == nullptr) {
    host.HostSetSpeed(object, 0.0f);
    return false;
  }
  const NodeMotion motion = rule.nodeMotion(record.nodeIndex, *node);
  if (rule.marking == KindMarking::kEveryNode) record.segmentKind = motion.segmentKind;
  record.speed = motion.speed;
  record.segmentTime = node->length / static_cast<double>(record.speed) + kSegmentMarginSeconds;
  record.orientation = Orientation{0.0, NodeHeading(*node), 0.0};
  SendPlacement(object, host, position, record);
  return true;
}

TaxiStep StepOnPath(GroundSequence& record, ObjectRef object, const HostServices& host, uint32_t elapsed,
                    const TaxiRule& rule) {
  const TaxiPath& path = *record.path;
  if (record.*rule.firstFrame != 0) {
    GeoPosition position{};
    if (rule.onTimeAtReference && elapsed == rule.groundClockStart) {
      position = AtAltitude(path.latitude, path.longitude, GroundAltitude(record));
    } else {
      position = OnTheGround(record, object, host);
    }
    record.speed = rule.stepSpeed;
    // The start comes from the taxi times of the nodes before this one, not from elapsed, so an
    // aircraft placed part-way into a segment waits only for the rest of it.
    record.segmentStart = TaxiTime(path, record.nodeIndex, rule);
    const bool entered = EnterSegment(record, object, host, position, rule);
    record.*rule.firstFrame = 0;
    return entered ? TaxiStep::kEntered : TaxiStep::kPathEnded;
  }

  const double segmentEnd =
      static_cast<double>(rule.groundClockStart) + record.segmentStart + record.segmentTime;
  if (!(static_cast<double>(elapsed) > segmentEnd)) return TaxiStep::kWaiting;
  // The margin is carried into the next start. A 100 ft node at 20 ft/s begun at ground second 0
  // gets 5.5 s, so with whole-second clocks the next node is entered at second 6 at the earliest,
  // but its start counts from 5.5.
  record.segmentStart += record.segmentTime;
  record.speed = rule.stepSpeed;
  const GeoPosition position = OnTheGround(record, object, host);
  ++record.nodeIndex;
  return EnterSegment(record, object, host, position, rule) ? TaxiStep::kEntered : TaxiStep::kPathEnded;
}

void TakePath(GroundSequence& record, const TaxiPath& path) {
  record.pathCode = path.pathCode;
  const bool high =
      IsPathCode(path.pathCode, PathCode::kArrival) || IsPathCode(path.pathCode, PathCode::kDeparture);
  record.groundHeight = high ? kHighGroundHeight : kLowGroundHeight;
  // Only the pointer is kept, so the path must outlive the record's use of it.
  record.path = &path;
}

void SendPlacement(ObjectRef object, const HostServices& host, const GeoPosition& position,
                   const GroundSequence& record) {
  host.HostSetPosition(object, position);
  host.HostSetOrientation(object, record.orientation);
  host.HostSetSpeed(object, record.speed);
}

void SendStart(GroundSequence& record, ObjectRef object, const HostServices& host, const GeoPosition* start,
               const GeoPosition& current) {
  if (start != nullptr) {
    SendPlacement(object, host, *start, record);
    return;
  }
  GeoPosition lifted = current;
  lifted.altitude = kNotPlacedAltitude;
  // Zeroed before sending, because SendPlacement takes the speed from the record.
  record.speed = 0.0f;
  SendPlacement(object, host, lifted, record);
}

}  // namespace wt
