#include "motion/departure_sequence.h"

#include "host/host_services.h"
#include "motion/taxi_path_match.h"
#include "traffic/traffic_slot.h"

using namespace departure;

namespace {

double ClimbPitch(char pathCode) { return pathCode == 'D' ? kSteepClimbPitch : kClimbPitch; }
double ClimbRate(char pathCode) { return pathCode == 'D' ? kSteepClimbRate : kClimbRate; }

void SendPlacement(ObjectRef object, const HostServices& host, const GeoPosition& position,
                   const GroundSequence& record) {
  host.HostSetPosition(object, position);
  host.HostSetOrientation(object, record.orientation);
  host.HostSetSpeed(object, record.speed);
}

}  // namespace

NodeSpeedEntry NodeSpeed(uint16_t kind) {
  switch (kind) {
    case 22:
      return NodeSpeedEntry{kFastTaxiSpeed, 22};
    case 30:
      return NodeSpeedEntry{static_cast<float>(kClimbSpeed), 30};
    default:
      return NodeSpeedEntry{kTaxiSpeed, 0};
  }
}

bool StartDeparture(GroundSequence& record, ObjectRef object, const HostServices& host,
                    const TaxiPathSet& taxiPaths, const char* arriveIcao, const GeoPosition& current,
                    float elevation) {
  record.elevation = elevation;
  GeoPosition start{};
  const DepartureOutcome outcome = SelectDeparturePath(record, host, taxiPaths, arriveIcao, &start);
  if (outcome == DepartureOutcome::kNoPath) {
    start = current;
    start.altitude = kNotPlacedAltitude;
    record.speed = 0.0f;
  }
  SendPlacement(object, host, start, record);
  return outcome == DepartureOutcome::kOnPath;
}

DepartureOutcome SelectDeparturePath(GroundSequence& record, const HostServices& host,
                                     const TaxiPathSet& taxiPaths, const char* arriveIcao,
                                     GeoPosition* start) {
  const TaxiPath* path = taxiPaths.Find(arriveIcao, record.flightNumber, TaxiDirection::kDeparture);
  if (path == nullptr) return DepartureOutcome::kNoPath;
  record.pathCode = path->pathCode;
  record.groundHeight = path->pathCode == 'D' ? 10 : 5;
  record.path = path;
  *start = PlaceOnDeparturePath(record, host);
  if (path->nodeCount == 0) {
    // No node to taxi along and no end point to climb out from: the object
    // stands at the reference point.
    record.speed = 0.0f;
    return DepartureOutcome::kOnPath;
  }
  if (PlaceInClimb(record, host, start)) return DepartureOutcome::kInClimb;
  return DepartureOutcome::kOnPath;
}

GeoPosition PlaceOnDeparturePath(GroundSequence& record, const HostServices& host) {
  const TaxiPath& path = *record.path;
  const double s = static_cast<double>(record.startElapsed);
  const double ground = GroundAltitude(record);
  GeoPosition start = AtAltitude(path.latitude, path.longitude, ground);
  record.nodeIndex = -1;
  record.segmentKind = 0;
  double segmentEnd = 0.0;
  for (const TaxiNode& node : path.Nodes()) {
    const NodeSpeedEntry entry = NodeSpeed(node.kind);
    const double v = static_cast<double>(entry.speed);
    record.segmentKind = entry.segmentKind;
    const double d = v * (s - segmentEnd);
    const GeoPosition moved = host.HostOffsetPosition(start, AlongHeading(d, NodeHeading(node)));
    start = AtAltitude(moved.latitude, moved.longitude, ground);
    record.orientation = Orientation{0.0, NodeHeading(node), 0.0};
    segmentEnd += node.length / v;
    ++record.nodeIndex;
    if (s < segmentEnd) return start;
    start = AtAltitude(node.latitude, node.longitude, ground);
  }
  return start;
}

double TotalTaxiTime(const TaxiPath& path) {
  double sum = 0.0;
  for (const TaxiNode& node : path.Nodes())
    sum += node.length / static_cast<double>(NodeSpeed(node.kind).speed);
  return sum;
}

bool PlaceInClimb(GroundSequence& record, const HostServices& host, GeoPosition* start) {
  const TaxiPath& path = *record.path;
  const double s = static_cast<double>(record.startElapsed);
  const double taxiTime = TotalTaxiTime(path);
  const TaxiNode* last = LastNode(path);
  if (s < taxiTime || last == nullptr) return false;
  const double dt = s - taxiTime;
  const double theta = NodeHeading(*last);
  const GeoPosition endOfPath = AtAltitude(last->latitude, last->longitude, GroundAltitude(record));
  GeoPosition p = host.HostOffsetPosition(endOfPath, AlongHeading(dt * kClimbSpeed, theta));
  p.altitude = static_cast<double>(record.elevation) + dt * ClimbRate(record.pathCode);
  record.orientation = Orientation{ClimbPitch(record.pathCode), theta, 0.0};
  record.speed = static_cast<float>(kClimbSpeed);
  *start = p;
  return true;
}

double DepartureSegmentStart(const GroundSequence& record) {
  double sum = 0.0;
  if (record.path == nullptr) return sum;
  const std::span<const TaxiNode> nodes = record.path->Nodes();
  for (int32_t i = 0; i < record.nodeIndex && static_cast<std::size_t>(i) < nodes.size(); ++i) {
    sum += nodes[i].length / static_cast<double>(NodeSpeed(nodes[i].kind).speed);
  }
  return sum;
}

bool EnterDepartureSegment(GroundSequence& record, ObjectRef object, const HostServices& host,
                           const GeoPosition& position) {
  const TaxiNode* node = record.path == nullptr ? nullptr : NodeAt(*record.path, record.nodeIndex);
  if (node == nullptr) {
    host.HostSetSpeed(object, 0.0f);
    return false;
  }
  const NodeSpeedEntry entry = NodeSpeed(node->kind);
  record.segmentKind = entry.segmentKind;
  record.speed = entry.speed;
  record.segmentTime = node->length / static_cast<double>(record.speed) + kSegmentMargin;
  record.orientation = Orientation{0.0, NodeHeading(*node), 0.0};
  SendPlacement(object, host, position, record);
  return true;
}

void StepDeparture(GroundSequence& record, TrafficSlot& slot, ObjectRef object, const HostServices& host,
                   uint32_t elapsed) {
  if (record.path == nullptr || record.path->nodeCount == 0) return;
  const double s = static_cast<double>(elapsed);

  if (record.climbPending != 0) {
    record.speed = static_cast<float>(kClimbSpeed);
    record.orientation.pitch = ClimbPitch(record.pathCode);
    host.HostSetOrientation(object, record.orientation);
    host.HostSetSpeed(object, record.speed);
    slot.departureRunning = 0;
    record.climbPending = 0;
    return;
  }

  if (record.departureFirst != 0) {
    GeoPosition position{};
    host.HostGetPosition(object, &position);
    position.altitude = GroundAltitude(record);
    record.speed = kTaxiSpeed;
    record.segmentStart = DepartureSegmentStart(record);
    if (!EnterDepartureSegment(record, object, host, position)) record.climbPending = 1;
    record.departureFirst = 0;
    return;
  }

  if (s > record.segmentStart + record.segmentTime) {
    record.segmentStart += record.segmentTime;
    record.speed = kTaxiSpeed;
    GeoPosition position{};
    host.HostGetPosition(object, &position);
    position.altitude = GroundAltitude(record);
    ++record.nodeIndex;
    if (!EnterDepartureSegment(record, object, host, position)) record.climbPending = 1;
  }
}
