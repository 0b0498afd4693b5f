/*
 * Places a departing aircraft on its taxi path, or on the climb-out if the taxi time has already
 * passed, and moves it along frame by frame. StartDeparture selects the path, fills the
 * GroundSequence record and sends the result; StepDeparture continues from that record only when
 * the start reported the object on the path. Both use the node speeds given by kDepartureTaxiRule,
 * so the computed taxi time and the stepped taxi agree on them. Once the climb has begun, the host
 * flies the object alone.
 */
#include "motion/departure_sequence.h"

#include "host/host_services.h"
#include "motion/taxi_path_match.h"
#include "motion/traffic_slot.h"

namespace wt {

using namespace departure;

namespace {

// The path's code letter picks pitch and climb rate together, so a climb started by stepping and
// one placed at the start have the same attitude.
bool SteepClimb(char pathCode) { return IsPathCode(pathCode, PathCode::kDeparture); }
double ClimbPitch(char pathCode) { return SteepClimb(pathCode) ? kSteepClimbPitch : kClimbPitch; }
double ClimbRate(char pathCode) { return SteepClimb(pathCode) ? kSteepClimbRate : kClimbRate; }

NodeMotion DepartureNodeMotion(int32_t /*nodeIndex*/, const TaxiNode& node) { return NodeSpeed(node.kind); }

// The path is used up: the climb-out from wherever the object stands.
void BeginClimb(GroundSequence& record, TrafficSlot& slot, ObjectRef object, const HostServices& host) {
  // Only speed and pitch change; heading and position stay as the taxi left them. A negative pitch
  // raises the nose.
  record.speed = static_cast<float>(kClimbSpeed);
  record.orientation.pitch = ClimbPitch(record.pathCode);
  host.HostSetOrientation(object, record.orientation);
  host.HostSetSpeed(object, record.speed);
  slot.departureRunning = 0;
  record.climbPending = 0;
}

}  // namespace

const TaxiRule kDepartureTaxiRule{
    0, kTaxiSpeed, &DepartureNodeMotion, KindMarking::kEveryNode, &GroundSequence::departureFirst, false};

// Stands, ordinary nodes and kinds outside the enumeration all leave the switch and taxi at 15
// ft/s.
NodeMotion NodeSpeed(uint16_t kind) {
  switch (static_cast<NodeKind>(kind)) {
    case NodeKind::kFastTaxi:
      return NodeMotion{kFastTaxiSpeed, SegmentKind::kFastTaxi};
    case NodeKind::kTakeoffRoll:
      return NodeMotion{static_cast<float>(kClimbSpeed), SegmentKind::kTakeoffRoll};
    case NodeKind::kStand:
      break;
  }
  return NodeMotion{kTaxiSpeed, SegmentKind::kTaxi};
}

bool StartDeparture(GroundSequence& record, ObjectRef object, const HostServices& host,
                    const TaxiPathSet& taxiPaths, const char* arriveIcao, const GeoPosition& current,
                    float elevation) {
  record.elevation = elevation;
  GeoPosition start{};
  const DepartureOutcome outcome = SelectDeparturePath(record, host, taxiPaths, arriveIcao, &start);
  SendStart(record, object, host, outcome == DepartureOutcome::kNoPath ? nullptr : &start, current);
  // An object placed in the climb has its start sent as well, yet the result is false, because
  // there is no path left to step.
  return outcome == DepartureOutcome::kOnPath;
}

DepartureOutcome SelectDeparturePath(GroundSequence& record, const HostServices& host,
                                     const TaxiPathSet& taxiPaths, const char* arriveIcao,
                                     GeoPosition* start) {
  const TaxiPath* path = taxiPaths.Find(arriveIcao, record.flightNumber, TaxiDirection::kDeparture);
  if (path == nullptr) return DepartureOutcome::kNoPath;
  // PlaceOnPath runs first and its result holds unless the climb check below replaces position,
  // orientation and speed.
  TakePath(record, *path);
  *start = PlaceOnPath(record, host, kDepartureTaxiRule);
  if (path->nodeCount == 0) {
    // No node to taxi along and no end point to climb out from: the object
    // stands at the reference point.
    record.speed = 0.0f;
    return DepartureOutcome::kOnPath;
  }
  if (PlaceInClimb(record, host, start)) return DepartureOutcome::kInClimb;
  return DepartureOutcome::kOnPath;
}

// Passing the node count as the index sums the time of every node, where a smaller index would
// stop before that node.
double TotalTaxiTime(const TaxiPath& path) { return TaxiTime(path, path.nodeCount, kDepartureTaxiRule); }

bool PlaceInClimb(GroundSequence& record, const HostServices& host, GeoPosition* start) {
  const TaxiPath& path = *record.path;
  const double s = static_cast<double>(record.startElapsed);
  const double taxiTime = TotalTaxiTime(path);
  const TaxiNode* last = LastNode(path);
  // A clock equal to the taxi time already counts as climbing, with zero seconds flown.
  if (s < taxiTime || last == nullptr) return false;
  // With 100 s of taxi and a clock of 130, dt is 30: about 5064 ft beyond the last node along its
  // heading, and 1000 ft up on a 'D' path or 750 ft on a 'd' path.
  const double dt = s - taxiTime;
  const double theta = NodeHeading(*last);
  const GeoPosition endOfPath = AtAltitude(last->latitude, last->longitude, GroundAltitude(record));
  GeoPosition p = host.HostOffsetPosition(endOfPath, AlongHeading(dt * kClimbSpeed, theta));
  // Replaces the altitude that came with the offset position, so the height follows from the climb
  // rate alone.
  p.altitude = static_cast<double>(record.elevation) + dt * ClimbRate(record.pathCode);
  record.orientation = Orientation{ClimbPitch(record.pathCode), theta, 0.0};
  record.speed = static_cast<float>(kClimbSpeed);
  *start = p;
  return true;
}

void StepDeparture(GroundSequence& record, TrafficSlot& slot, ObjectRef object, const HostServices& host,
                   uint32_t elapsed) {
  if (record.path == nullptr || record.path->nodeCount == 0) return;
  // Tested before the walk, so the frame after the path's end starts the climb instead of stepping
  // a path that is used up.
  if (record.climbPending != 0) {
    BeginClimb(record, slot, object, host);
    return;
  }
  if (StepOnPath(record, object, host, elapsed, kDepartureTaxiRule) == TaxiStep::kPathEnded) {
    record.climbPending = 1;
  }
}

}  // namespace wt
