#include "tools/import/walk_shaping.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fgimport {
namespace {

// Feet per second of the take-off roll (kind 30), as the plug-in holds it (a float).
const double kRollSpeed = static_cast<double>(static_cast<float>(168.805556));

// One segment of the walk: its heading, speed (feet per second) and whole
// seconds, and where the walk has the aircraft at its end.
struct WalkSegment {
  double headingRad = 0;
  double speed = 0;
  int seconds = 1;
  uint32_t kind = 0;
  LocalPoint end;
};

double DistanceToLine(LocalPoint p, LocalPoint a, LocalPoint b) {
  const LocalPoint ab = b - a;
  const double length = Length(ab);
  if (length < 1e-9) return Distance(p, a);
  return std::fabs((p.x - a.x) * ab.y - (p.y - a.y) * ab.x) / length;
}

// Keeps the points of [first, last] that the line between the kept ones
// passes farther than the tolerance from (Douglas-Peucker).
void KeepPoints(const std::vector<LocalPoint>& points, std::size_t first, std::size_t last,
                std::vector<bool>* keep) {
  if (last <= first + 1) return;
  double farthest = -1;
  std::size_t at = first;
  for (std::size_t i = first + 1; i < last; ++i) {
    const double d = DistanceToLine(points[i], points[first], points[last]);
    if (d > farthest) {
      farthest = d;
      at = i;
    }
  }
  if (farthest <= kWalkPointToleranceFeet) return;
  (*keep)[at] = true;
  KeepPoints(points, first, at, keep);
  KeepPoints(points, at, last, keep);
}

// The indices of the points to pass, first and last always among them.
std::vector<std::size_t> PointsToPass(const std::vector<LocalPoint>& points) {
  std::vector<bool> keep(points.size(), false);
  keep.front() = keep.back() = true;
  KeepPoints(points, 0, points.size() - 1, &keep);
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (keep[i]) kept.push_back(i);
  }
  return kept;
}

int WholeSeconds(double feet, double speed) {
  return std::max(1, static_cast<int>(std::lround(feet / speed)));
}

// From `from`, a segment aimed at `towards` lasting the whole seconds nearest its distance.
WalkSegment Aimed(LocalPoint from, LocalPoint towards, double speed, uint32_t kind) {
  WalkSegment s;
  s.headingRad = HeadingOf(towards - from);
  s.speed = speed;
  s.kind = kind;
  s.seconds = WholeSeconds(Distance(from, towards), speed);
  s.end = from + HeadingVector(s.headingRad) * (speed * s.seconds);
  return s;
}

// Two segments of whole seconds from `from` that end exactly on `target`, turning
// near `hint`: the sides of a triangle over from-target, of lengths a * speedA
// and b * speedB.
void ExactlyOnto(LocalPoint from, LocalPoint hint, LocalPoint target, double speedA, uint32_t kindA,
                 double speedB, uint32_t kindB, std::vector<WalkSegment>* walk) {
  const double d = Distance(from, target);
  if (d < 1e-6) return;
  int a = WholeSeconds(Distance(from, hint), speedA);
  int b = WholeSeconds(Distance(hint, target), speedB);
  // Sides that close over the base: a * speedA + b * speedB >= d >= |a * speedA - b * speedB|.
  for (int guard = 0; guard < 100000; ++guard) {
    const double ra = a * speedA, rb = b * speedB;
    if (ra + rb < d) {
      (ra / speedA < rb / speedB ? a : b) += 1;
    } else if (std::fabs(ra - rb) > d) {
      if (ra > rb && a > 1) {
        --a;
      } else if (rb > ra && b > 1) {
        --b;
      } else {
        (ra < rb ? a : b) += 1;
      }
    } else {
      break;
    }
  }
  const double ra = a * speedA, rb = b * speedB;
  const LocalPoint unit = (target - from) * (1.0 / d);
  const LocalPoint across{-unit.y, unit.x};
  const double along = (ra * ra - rb * rb + d * d) / (2 * d);
  const double height = std::sqrt(std::max(0.0, ra * ra - along * along));
  const LocalPoint base = from + unit * along;
  const LocalPoint left = base + across * height, right = base - across * height;
  const LocalPoint turn = Distance(left, hint) <= Distance(right, hint) ? left : right;
  WalkSegment first;
  first.headingRad = HeadingOf(turn - from);
  first.speed = speedA;
  first.kind = kindA;
  first.seconds = a;
  first.end = from + HeadingVector(first.headingRad) * ra;
  WalkSegment second;
  second.headingRad = HeadingOf(target - first.end);
  second.speed = speedB;
  second.kind = kindB;
  second.seconds = b;
  second.end = target;
  walk->push_back(first);
  walk->push_back(second);
}

// A little less than half a second off every stored time after the first
// node's, so that where a rebuild's walk changes nodes never falls exactly on
// a whole second of the clock (seconds).
constexpr double kOffWholeSeconds = 1.0 / 1024;

// The route the plug-in is given for a walk. Each segment's stored length is
// its speed times its seconds less half a second (the first one a whole
// second less): the walk from touchdown or from the stand then changes nodes
// at the whole seconds the segments last, every turn in the middle of a
// second of the clock. A rebuild places the aircraft by the stored lengths
// from the stored points and walks on from there; it leaves the node it is
// placed on at the first whole second past that node's stored end and half a
// second. Each stored point is put where that walk then reaches the next turn
// point: so every walk, from the start or after any rebuild, follows the same
// turn points, stops on the stand and rolls from the line-up point; only
// when it gets there differs (a rebuild's walk runs ahead by half a second a
// node, which the plug-in's lengths without margins give).
TaxiRoute RouteOf(LocalPoint reference, const std::vector<WalkSegment>& walk) {
  TaxiRoute route;
  route.reference = reference;
  const std::size_t n = walk.size();
  std::vector<double> placedBy(n);  // the stored lengths' time at the end of each node
  int clock = 0;
  double placement = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const WalkSegment& s = walk[i];
    RouteNode node;
    node.kind = s.kind;
    node.fixedHeading = true;
    node.headingRad = s.headingRad;
    node.lengthFeet = s.speed * (i == 0 ? s.seconds - 1.0 : s.seconds - 0.5 - kOffWholeSeconds);
    placement += *node.lengthFeet / s.speed;
    placedBy[i] = placement;
    clock += s.seconds;
    route.nodes.push_back(node);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (i + 1 == n) {
      route.nodes[i].position = walk[i].end;
      continue;
    }
    const WalkSegment& next = walk[i + 1];
    // A walk placed on the next node leaves it at this whole second of the clock.
    const double leaves = std::floor(placedBy[i + 1] + 0.5) + 1;
    route.nodes[i].position =
        next.end - HeadingVector(next.headingRad) * (next.speed * (leaves - placedBy[i]));
  }
  route.seconds = clock;
  route.overNetwork = false;
  return route;
}

double NodeSpeedOf(uint32_t kind) { return DepartureNodeSpeed(kind); }

}  // namespace

TaxiRoute ShapeArrivalForWalk(const TaxiRoute& drawn) {
  if (drawn.nodes.size() < 2) return drawn;
  const RouteNode& roll = drawn.nodes.front();
  const RouteNode& parked = drawn.nodes.back();
  const LocalPoint stand = parked.position;
  const LocalPoint standIn = HeadingVector(parked.headingRad);
  // The parking node lasts one second along the stand's heading.
  const LocalPoint beforeStand = stand - standIn * kArrivalNodeSpeed;

  std::vector<WalkSegment> walk;
  WalkSegment landing;
  landing.headingRad = roll.headingRad;
  landing.speed = kArrivalFirstNodeSpeed;
  landing.seconds =
      WholeSeconds(std::max(0.0, Dot(roll.position - drawn.reference, HeadingVector(roll.headingRad))),
                   kArrivalFirstNodeSpeed);
  landing.end = drawn.reference + HeadingVector(roll.headingRad) * (landing.speed * landing.seconds);
  walk.push_back(landing);

  std::vector<LocalPoint> points{roll.position};
  for (std::size_t i = 1; i + 1 < drawn.nodes.size(); ++i) points.push_back(drawn.nodes[i].position);
  points.push_back(beforeStand);
  const std::vector<std::size_t> pass = PointsToPass(points);
  LocalPoint at = landing.end;
  // Every point but the last two: aimed at from where the walk is.
  for (std::size_t p = 1; p + 2 < pass.size(); ++p) {
    WalkSegment s = Aimed(at, points[pass[p]], kArrivalNodeSpeed, 0);
    if (Distance(at, points[pass[p]]) < kArrivalNodeSpeed * 0.5) continue;
    walk.push_back(s);
    at = s.end;
  }
  const LocalPoint hint = pass.size() >= 3 ? points[pass[pass.size() - 2]]
                                           : beforeStand - standIn * (Distance(at, beforeStand) / 2);
  ExactlyOnto(at, hint, beforeStand, kArrivalNodeSpeed, 0, kArrivalNodeSpeed, 0, &walk);

  WalkSegment park;
  park.headingRad = parked.headingRad;
  park.speed = kArrivalNodeSpeed;
  park.seconds = 1;
  park.kind = 1;
  park.end = stand;
  walk.push_back(park);
  TaxiRoute shaped = RouteOf(drawn.reference, walk);
  shaped.overNetwork = drawn.overNetwork;
  return shaped;
}

TaxiRoute ShapeDepartureForWalk(const TaxiRoute& drawn) {
  if (drawn.nodes.size() < 2) return drawn;
  const RouteNode& roll = drawn.nodes.back();
  const RouteNode& lineUp = drawn.nodes[drawn.nodes.size() - 2];
  std::vector<LocalPoint> points{drawn.reference};
  std::vector<uint32_t> kinds{0};
  for (std::size_t i = 0; i + 1 < drawn.nodes.size(); ++i) {
    points.push_back(drawn.nodes[i].position);
    kinds.push_back(drawn.nodes[i].kind);
  }
  const std::vector<std::size_t> pass = PointsToPass(points);
  std::vector<WalkSegment> walk;
  LocalPoint at = drawn.reference;
  for (std::size_t p = 1; p + 2 < pass.size(); ++p) {
    const uint32_t kind = kinds[pass[p]];
    if (Distance(at, points[pass[p]]) < NodeSpeedOf(kind) * 0.5) continue;
    WalkSegment s = Aimed(at, points[pass[p]], NodeSpeedOf(kind), kind);
    walk.push_back(s);
    at = s.end;
  }
  const LocalPoint target = lineUp.position;
  if (pass.size() >= 3) {
    const uint32_t kind = kinds[pass[pass.size() - 2]];
    ExactlyOnto(at, points[pass[pass.size() - 2]], target, NodeSpeedOf(kind), kind, NodeSpeedOf(lineUp.kind),
                lineUp.kind, &walk);
  } else {
    // Straight from the stand to the line-up: slow off the stand, then the line-up.
    const LocalPoint middle = at + (target - at) * 0.5;
    ExactlyOnto(at, middle, target, NodeSpeedOf(0), 0, NodeSpeedOf(lineUp.kind), lineUp.kind, &walk);
  }
  WalkSegment take;
  take.headingRad = roll.headingRad;
  take.speed = kRollSpeed;
  take.kind = roll.kind;
  const double rollFeet = Distance(lineUp.position, roll.position);
  take.seconds = std::max(1, static_cast<int>(std::floor(rollFeet / kRollSpeed)));
  take.end = target + HeadingVector(roll.headingRad) * (kRollSpeed * take.seconds);
  walk.push_back(take);
  // The roll's stored end is where the walk lifts off (a rebuild after the
  // stored lengths have run out places the aircraft in its climb from there).
  TaxiRoute shaped = RouteOf(drawn.reference, walk);
  shaped.overNetwork = drawn.overNetwork;
  return shaped;
}

int WalkSecondsBefore(const TaxiRoute& route, std::size_t index, bool arrival) {
  double stored = 0;  // the sum of stored times and half seconds, as the plug-in keeps it
  int clock = 0;
  for (std::size_t i = 0; i < route.nodes.size() && i < index; ++i) {
    const double speed =
        arrival ? (i == 0 ? kArrivalFirstNodeSpeed : kArrivalNodeSpeed) : NodeSpeedOf(route.nodes[i].kind);
    const LocalPoint from = i == 0 ? route.reference : route.nodes[i - 1].position;
    const double length =
        route.nodes[i].lengthFeet ? *route.nodes[i].lengthFeet : Distance(from, route.nodes[i].position);
    stored += length / speed + 0.5;
    // The next node begins on the first whole second past the stored end, a
    // frame after the one before at the earliest (here one frame a second).
    clock = std::max(clock + 1, static_cast<int>(std::floor(stored)) + 1);
  }
  return clock;
}

}  // namespace fgimport
