/*
 * Turns a stand and a runway into the points an aircraft passes between them and the time the trip
 * takes. NetworkRoute searches the taxi network outward from the stand and picks a runway node;
 * where it returns nothing, both drawn routes fall back on a parallel taxiway. Simplify thins the
 * taxi nodes, and the seconds are summed last because they depend on the finished node list.
 * ArrivalRoute and DepartureRoute pass the drawn result on to walk shaping. ChooseRunwayByRoutes
 * tries both on a sample of stands for each candidate runway, writing ground->runway as it goes
 * because the route overloads it calls read the runway there.
 */
#include "tools/import/taxi_routes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "tools/import/walk_shaping.h"

namespace fgimport {
namespace {

constexpr double kTouchdownFeet = 1000.0;  // beyond the landing threshold
constexpr double kLineUpFeet = 150.0;      // the line-up ends this far down the runway
constexpr double kFastTaxiFeet = 300.0;

// A node whose heading is its segment's own course.
RouteNode TaxiNode(LocalPoint position, uint32_t kind) {
  RouteNode node;
  node.position = position;
  node.kind = kind;
  return node;
}

// A node held on a given heading (the runway's, the stand's).
RouteNode HeadedNode(LocalPoint position, uint32_t kind, double headingRad) {
  RouteNode node = TaxiNode(position, kind);
  node.fixedHeading = true;
  node.headingRad = headingRad;
  return node;
}

// Feet from the threshold to the turn-off, by aircraft.
double RollOutFeet(const RouteAircraft& a) {
  // Heavy wins over the engine class; an engine that is neither jets nor turboprops gets the
  // shortest distance.
  if (a.heavy) return 6500;
  if (a.engine == "jets") return 5500;
  if (a.engine == "turboprops") return 3500;
  return 1800;
}

double TakeOffRollFeet(const RouteAircraft& a) {
  if (a.heavy) return 7000;
  if (a.engine == "jets") return 5500;
  if (a.engine == "turboprops") return 3500;
  return 1500;
}

double TouchdownAlong(const RunwayUse& r) {
  // The 40% cap keeps the touchdown early on short runways: with no displaced threshold, 2,000 ft
  // gives 800 ft rather than 1,000.
  return std::min(r.displacedFeet + kTouchdownFeet, r.lengthFeet * 0.4);
}

// Drops nodes that go nowhere and joins straight runs of plain taxi nodes.
void Simplify(std::vector<RouteNode>* nodes, LocalPoint start) {
  std::vector<RouteNode> out;
  LocalPoint from = start;
  for (const RouteNode& node : *nodes) {
    // Measured from the last point kept, so a string of tiny steps cannot vanish whole: once they
    // add up to 3 ft, a node stays.
    if (node.kind == 0 && !node.fixedHeading && Distance(from, node.position) < 3.0) continue;
    if (!out.empty() && node.kind == 0 && !node.fixedHeading && out.back().kind == 0 &&
        !out.back().fixedHeading) {
      const LocalPoint before = out.size() >= 2 ? out[out.size() - 2].position : start;
      const LocalPoint a = out.back().position - before, b = node.position - out.back().position;
      // The remainder wraps the difference, so courses either side of north compare as nearly
      // equal. The earlier course is that of the run already joined, which stops a slow curve from
      // being flattened: equal segments on courses 0, 0.03 and 0.06 rad join (the run's course is
      // 0.015, then 0.03), but one on 0.09 differs by 0.06 and is kept.
      const double turn = std::fabs(std::remainder(HeadingOf(a) - HeadingOf(b), 2 * kPi));
      if (Length(a) > 0 && turn < 0.05) {
        out.back().position = node.position;
        from = node.position;
        continue;
      }
    }
    out.push_back(node);
    from = node.position;
  }
  *nodes = std::move(out);
}

double SegmentLength(const TaxiRoute& route, std::size_t i) {
  // A set length overrides the drawn distance; the first segment otherwise starts at the route's
  // reference point.
  if (route.nodes[i].lengthFeet) return *route.nodes[i].lengthFeet;
  const LocalPoint from = i == 0 ? route.reference : route.nodes[i - 1].position;
  return Distance(from, route.nodes[i].position);
}

// The network route from the stand's vertex to one of `targets`, chosen by `pick`
// among the reachable ones; empty when none is reachable.
std::vector<int> NetworkRoute(const AirportGround& g, const RunwayUse& r, const Stand& stand,
                              const std::vector<int>& targets, bool arrival, const RouteAircraft& aircraft,
                              int* target) {
  *target = -1;
  if (stand.vertex < 0 || targets.empty()) return {};
  // One search from the stand prices every target, for arrivals too, so the path returned always
  // runs from stand to runway.
  const GroundGraph::Search search = g.graph.From(stand.vertex);
  const double infinity = std::numeric_limits<double>::infinity();
  if (arrival) {
    // The first turn-off past the roll-out; else the last one there is.
    const double want = r.displacedFeet + RollOutFeet(aircraft);
    const double earliest = TouchdownAlong(r) + 1500;
    int last = -1;
    // Takes the first match, so targets must come in order along the runway. For a jet on 10,000
    // ft with no displaced threshold, earliest is 2,500 and want 5,500: of turn-offs at 2,000,
    // 4,000 and 6,000 the first is skipped, the second remembered as a fallback and the third
    // chosen.
    for (int v : targets) {
      const double along = r.AlongOf(g.graph.Point(v));
      if (search.cost[static_cast<std::size_t>(v)] == infinity || along < earliest ||
          along > r.lengthFeet - 200) {
        continue;
      }
      last = v;
      if (along >= want) {
        *target = v;
        break;
      }
    }
    if (*target < 0) *target = last;
  } else {
    // The entry nearest the start of the runway that leaves the take-off roll and a margin ahead.
    const double last = r.lengthFeet - TakeOffRollFeet(aircraft) - 1000;
    // A jet on 8,000 ft may enter up to 1,500 ft along (8,000 - 5,500 - 1,000). Where the roll and
    // margin exceed the runway the limit becomes 0, leaving just nodes at or before its start.
    for (int v : targets) {
      const double along = r.AlongOf(g.graph.Point(v));
      if (search.cost[static_cast<std::size_t>(v)] == infinity || along > std::max(last, 0.0)) continue;
      *target = v;
      break;
    }
  }
  if (*target < 0) return {};
  return search.RouteTo(*target);
}

// A parallel taxiway on the stand's side of the runway.
double ParallelOffset(const RunwayUse& r, LocalPoint stand) {
  const double right = r.RightOf(stand);
  const double side = right >= 0 ? 1 : -1;
  // Halfway to the stand within limits, signed by side (negative is left): 1,000 ft left gives
  // -500, 5,000 ft right gives 600.
  return side * std::clamp(std::fabs(right) / 2, 300.0, 600.0);
}

LocalPoint OnParallel(const RunwayUse& r, double along, double offset) {
  return r.Along(along) + HeadingVector(r.headingRad + kPi / 2) * offset;
}

}  // namespace

double DepartureNodeSpeed(uint32_t kind) {
  if (kind == 22) return 40.0;
  if (kind == 30) return 168.805556;
  return 15.0;
}

double ArrivalSeconds(const TaxiRoute& route) {
  double seconds = 0;
  for (std::size_t i = 0; i < route.nodes.size(); ++i) {
    seconds += SegmentLength(route, i) / (i == 0 ? kArrivalFirstNodeSpeed : kArrivalNodeSpeed) + 1.0;
  }
  return seconds;
}

double DepartureSeconds(const TaxiRoute& route) {
  double seconds = 0;
  for (std::size_t i = 0; i < route.nodes.size(); ++i) {
    seconds += SegmentLength(route, i) / DepartureNodeSpeed(route.nodes[i].kind) + 1.0;
  }
  return seconds;
}

double RollStartSeconds(const TaxiRoute& departure) {
  // Each segment lasts its length at its speed and half a second; the plug-in
  // enters the next at the first frame after the sum, a whole second at most.
  double seconds = 0;
  // The condition i + 1 < size leaves out the roll itself and also holds for an empty route, where
  // size - 1 would wrap round.
  for (std::size_t i = 0; i + 1 < departure.nodes.size(); ++i) {
    seconds += SegmentLength(departure, i) / DepartureNodeSpeed(departure.nodes[i].kind) + 0.5;
  }
  // A sum that is already whole still moves on a second: 150 ft at 15 ft/s and 400 ft at 40 ft/s
  // make 21.0, so the roll starts at 22.
  return std::floor(seconds) + 1;
}

TaxiRoute DrawnArrivalRoute(const AirportGround& g, const RunwayUse& r, int standIndex,
                            const RouteAircraft& aircraft) {
  const Stand& stand = g.stands[static_cast<std::size_t>(standIndex)];
  TaxiRoute route;
  route.reference = r.Along(TouchdownAlong(r));
  int exit = -1;
  const std::vector<int> vertices = NetworkRoute(g, r, stand, g.RunwayVertices(r), true, aircraft, &exit);
  std::vector<RouteNode> nodes;
  if (!vertices.empty()) {
    route.overNetwork = true;
    const LocalPoint exitPoint = g.graph.Point(exit);
    // The turn-off node is projected onto the centre line, so the landing roll stays on the runway
    // before the aircraft leaves it.
    nodes.push_back(HeadedNode(r.Along(r.AlongOf(exitPoint)), 0, r.headingRad));
    // The network route runs from the stand to the turn-off: taxi it the other way.
    for (auto it = vertices.rbegin(); it != vertices.rend(); ++it) {
      nodes.push_back(TaxiNode(g.graph.Point(*it), 0));
    }
  } else {
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires.
    // A jet on 4,000 ft with no displaced threshold wants 5,500 and gets 3,700.
    const double exitAlong = std::clamp(r.displacedFeet + RollOutFeet(aircraft), TouchdownAlong(r) + 500,
                                        std::max(TouchdownAlong(r) + 500, r.lengthFeet - 300));
    const double offset = ParallelOffset(r, stand.position);
    const double standAlong = std::clamp(r.AlongOf(stand.position), 0.0, r.lengthFeet);
    nodes.push_back(HeadedNode(r.Along(exitAlong), 0, r.headingRad));
    // As far forward as sideways, so the aircraft leaves the runway at 45 degrees.
    nodes.push_back(TaxiNode(OnParallel(r, exitAlong + std::fabs(offset), offset), 0));
    nodes.push_back(TaxiNode(OnParallel(r, standAlong, offset), 0));
    nodes.push_back(TaxiNode(stand.position, 0));
  }
  // The roll is set aside so that thinning starts from the turn-off, then goes back in front:
  // ArrivalSeconds times the first node at the landing speed.
  RouteNode landingRoll = nodes.front();
  nodes.erase(nodes.begin());
  Simplify(&nodes, landingRoll.position);
  nodes.insert(nodes.begin(), landingRoll);
  // The parked node takes the place of a taxi node already at the stand; keeping both would leave
  // a last segment of almost no length.
  if (!nodes.empty() && Distance(nodes.back().position, stand.position) < 1.0) nodes.pop_back();
  nodes.push_back(HeadedNode(stand.position, 1, stand.headingRad));
  route.nodes = std::move(nodes);
  route.seconds = ArrivalSeconds(route);
  return route;
}

TaxiRoute ArrivalRoute(const AirportGround& ground, const RunwayUse& runway, int stand,
                       const RouteAircraft& aircraft) {
  return ShapeArrivalForWalk(DrawnArrivalRoute(ground, runway, stand, aircraft));
}

TaxiRoute DrawnDepartureRoute(const AirportGround& g, const RunwayUse& r, int standIndex,
                              const RouteAircraft& aircraft) {
  const Stand& stand = g.stands[static_cast<std::size_t>(standIndex)];
  TaxiRoute route;
  route.reference = stand.position;
  int entry = -1;
  const std::vector<int> vertices = NetworkRoute(g, r, stand, g.RunwayVertices(r), false, aircraft, &entry);
  std::vector<RouteNode> nodes;
  double lineUpAlong = kLineUpFeet;
  if (!vertices.empty()) {
    route.overNetwork = true;
    // Starts at 1 because vertex 0 is the stand's own and the aircraft is already there.
    for (std::size_t i = 1; i < vertices.size(); ++i)
      nodes.push_back(TaxiNode(g.graph.Point(vertices[i]), 0));
    lineUpAlong = std::max(r.AlongOf(g.graph.Point(entry)), 0.0) + kLineUpFeet;
  } else {
    const double offset = ParallelOffset(r, stand.position);
    const double standAlong = std::clamp(r.AlongOf(stand.position), 0.0, r.lengthFeet);
    nodes.push_back(TaxiNode(OnParallel(r, standAlong, offset), 0));
    nodes.push_back(TaxiNode(OnParallel(r, 0.0, offset), 0));
  }
  // Must come before the fast taxi kinds are set, since Simplify joins nodes of kind 0 alone.
  Simplify(&nodes, stand.position);
  // Long straight runs at the fast taxi speed; the first segment off the stand stays slow.
  LocalPoint from = stand.position;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (i > 0 && Distance(from, nodes[i].position) >= kFastTaxiFeet) nodes[i].kind = 22;
    from = nodes[i].position;
  }
  lineUpAlong = std::min(lineUpAlong, r.lengthFeet * 0.5);
  nodes.push_back(TaxiNode(r.Along(lineUpAlong), 22));
  // Stops 200 ft short of the runway's end where the full roll does not fit, but is never under
  // 500 ft: a jet lined up at 150 ft on 5,000 ft rolls 4,650.
  const double roll = std::min(TakeOffRollFeet(aircraft), std::max(r.lengthFeet - lineUpAlong - 200, 500.0));
  nodes.push_back(HeadedNode(r.Along(lineUpAlong + roll), 30, r.headingRad));
  route.nodes = std::move(nodes);
  route.seconds = DepartureSeconds(route);
  return route;
}

TaxiRoute DepartureRoute(const AirportGround& ground, const RunwayUse& runway, int stand,
                         const RouteAircraft& aircraft) {
  return ShapeDepartureForWalk(DrawnDepartureRoute(ground, runway, stand, aircraft));
}

void ChooseRunwayByRoutes(AirportGround* ground, const AptAirport& airport) {
  // The rule text doubles as a flag, so this string must match the one set where the user names a
  // runway.
  if (ground->graph.Empty() || ground->runway.rule == "named on the command line") return;
  std::vector<int> sample;
  // Spreads the sample over the airport: 160 stands give every tenth, while up to 31 are all
  // tried. The minimum of 1 keeps the loop moving when there are fewer than 16.
  const int step = std::max(1, ground->realStands / 16);
  for (int s = 0; s < ground->realStands; s += step) {
    if (ground->stands[static_cast<std::size_t>(s)].vertex >= 0) sample.push_back(s);
  }
  if (sample.empty()) return;
  double longest = 0;
  for (const AptRunway& runway : airport.runways) {
    longest = std::max(longest, RunwayUseOf(runway, 0, ground->frame).lengthFeet);
  }
  const RunwayUse original = ground->runway;
  std::optional<RunwayUse> best;
  double bestScore = 0;
  for (const AptRunway& runway : airport.runways) {
    for (int end = 0; end < 2; ++end) {
      RunwayUse use = RunwayUseOf(runway, end, ground->frame);
      if (use.lengthFeet < 0.8 * longest || use.lengthFeet < 1) continue;
      // Set for the trial routes below; the line after the loops replaces it with the winner or
      // the original.
      ground->runway = use;
      int reached = 0;
      double seconds = 0;
      for (int s : sample) {
        const TaxiRoute in = ArrivalRoute(*ground, s, RouteAircraft{});
        const TaxiRoute out = DepartureRoute(*ground, s, RouteAircraft{});
        // Counts a stand only when both directions use the network; a fallback route still adds
        // its seconds.
        reached += in.overNetwork && out.overNetwork;
        seconds += in.seconds + out.seconds;
      }
      // A stand not reached costs far more than taxi time: of 16 sampled, 15 reached at a mean of
      // 900 s scores 100,900 and loses to all 16 at 1,400 s.
      double score = (static_cast<double>(sample.size()) - reached) * 100000.0 +
                     seconds / static_cast<double>(sample.size());
      if (IntoPrevailingWind(use.headingRad, ground->latitudeDeg)) score -= 60;
      // Strictly less, so on a tie the runway listed first stays.
      if (!best || score < bestScore) {
        best = use;
        bestScore = score;
      }
    }
  }
  ground->runway = best ? *best : original;
  if (best) ground->runway.rule = "shortest taxi over the network";
}

}  // namespace fgimport
