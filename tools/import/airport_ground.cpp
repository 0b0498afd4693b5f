/*
 * Builds the ground of one airport in a flat local frame in feet: runways, stands and a taxi graph
 * between them, with further stands generated on request. BuildAirportGround places the airport,
 * chooses its runway, then takes stands and taxiways from the ground network if that has parkings,
 * else from the airport file. The flags in vertexOnRunway run parallel to the graph's vertices, so
 * whoever adds a vertex must add a flag. SetRunwayInUse comes after the stands, because it counts
 * them to pick the side for generated ones.
 */
#include "tools/import/airport_ground.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/import/airport_checks.h"

namespace fgimport {
namespace {

constexpr double kDegToRad = kPi / 180.0;

// Half the width of the strip that counts as "on the runway", feet.
double RunwayHalfWidth(const RunwayUse& use) { return std::max(use.widthFeet * 0.6, 90.0); }

// A point up to 100 ft beyond either end still counts. Across, a runway 150 ft wide reaches 90 ft
// from its centre line and one 200 ft wide reaches 120 ft.
bool OnRunwayStrip(const RunwayUse& use, LocalPoint p) {
  const double along = use.AlongOf(p);
  return std::fabs(use.RightOf(p)) <= RunwayHalfWidth(use) && along >= -100 && along <= use.lengthFeet + 100;
}

std::vector<RunwayUse> AllRunways(const AptAirport& airport, const LocalFrame& frame) {
  std::vector<RunwayUse> uses;
  for (const AptRunway& runway : airport.runways) {
    LocalPoint a = frame.ToLocal(runway.ends[0].latitudeDeg, runway.ends[0].longitudeDeg);
    LocalPoint b = frame.ToLocal(runway.ends[1].latitudeDeg, runway.ends[1].longitudeDeg);
    // Ends less than a foot apart give no usable heading. Because such a runway is skipped,
    // positions in the result need not match those in airport.runways.
    if (Distance(a, b) < 1) continue;
    RunwayUse use;
    use.start = a;
    use.end = b;
    use.headingRad = HeadingOf(b - a);
    use.lengthFeet = Distance(a, b);
    use.widthFeet = runway.widthMetres * kFeetPerMetre;
    uses.push_back(use);
  }
  return uses;
}

// Gives every parking and node a vertex and records it in vertexOf under the network's own index,
// which the arcs use later. The runway flags of these vertices are left to the caller.
void StandsFromGroundNet(const GroundNet& net, AirportGround* ground, std::map<long, int>* vertexOf) {
  for (const GroundParking& p : net.parkings) {
    Stand stand;
    stand.name = p.name + (p.number.empty() ? "" : " " + p.number);
    stand.position = ground->frame.ToLocal(p.latitudeDeg, p.longitudeDeg);
    // Adding 360 first brings a slightly negative heading into range: -10 becomes 350, and 370
    // becomes 10.
    stand.headingRad = std::fmod(p.headingDeg + 360.0, 360.0) * kDegToRad;
    stand.radiusMetres = p.radiusMetres;
    stand.type = p.type;
    stand.airlines = p.airlineCodes;
    stand.vertex = ground->graph.AddVertex(stand.position);
    (*vertexOf)[p.index] = stand.vertex;
    ground->stands.push_back(stand);
  }
  for (const GroundNode& n : net.nodes) {
    (*vertexOf)[n.index] = ground->graph.AddVertex(ground->frame.ToLocal(n.latitudeDeg, n.longitudeDeg));
  }
}

// Adds no vertices: these stands are joined to the graph later, and only if the airport file has a
// taxi network.
void StandsFromAirportFile(const AptAirport& airport, AirportGround* ground) {
  for (const AptStand& s : airport.stands) {
    Stand stand;
    stand.name = s.name;
    stand.position = ground->frame.ToLocal(s.latitudeDeg, s.longitudeDeg);
    stand.headingRad = std::fmod(s.headingDeg + 360.0, 360.0) * kDegToRad;
    stand.type = s.type;
    stand.classes = s.classes;
    stand.airlines = s.airlines;
    // ICAO aerodrome reference code letters: wingspan up to 15, 24, 36, 52, 65, 80 m.
    static const double kHalfSpan[] = {7.5, 12, 18, 26, 32.5, 40};
    // 'C' is entry 2, 18 m, half of the 36 m span. Any other size code leaves the radius at its
    // default.
    if (s.sizeCode >= 'A' && s.sizeCode <= 'F') stand.radiusMetres = kHalfSpan[s.sizeCode - 'A'];
    ground->stands.push_back(stand);
  }
}

}  // namespace

// Tries the datum, then the mean of the runway ends, then the first stand. The checks that drop
// far ground measure from this same point.
std::optional<std::pair<double, double>> AirportReference(const AptAirport& airport) {
  if (airport.datumLatitudeDeg && airport.datumLongitudeDeg) {
    return std::pair{*airport.datumLatitudeDeg, *airport.datumLongitudeDeg};
  }
  if (!airport.runways.empty()) {
    // The middle of the runway ends, with longitudes taken near the first end.
    double lat = 0, lon = 0, n = 0;
    const double lon0 = airport.runways.front().ends[0].longitudeDeg;
    for (const AptRunway& r : airport.runways) {
      for (const AptRunwayEnd& e : r.ends) {
        double l = e.longitudeDeg;
        // Keeps the mean right across the 180 degree meridian. With ends at 179.8 and -179.6 the
        // second becomes 180.4, the mean is 180.1, and the lines below bring it back to -179.9; a
        // plain mean would give 0.1, half the world away.
        if (l - lon0 > 180) l -= 360;
        if (l - lon0 < -180) l += 360;
        lat += e.latitudeDeg;
        lon += l;
        ++n;
      }
    }
    lon /= n;
    if (lon > 180) lon -= 360;
    if (lon < -180) lon += 360;
    return std::pair{lat / n, lon};
  }
  if (!airport.stands.empty())
    return std::pair{airport.stands[0].latitudeDeg, airport.stands[0].longitudeDeg};
  return std::nullopt;
}

// Sorted by distance from use.start, so the same runway used from its other end gives the reverse
// order. Vertices at equal distance follow their numbers.
std::vector<int> AirportGround::RunwayVertices(const RunwayUse& use) const {
  std::vector<std::pair<double, int>> found;
  for (int v = 0; v < graph.Size(); ++v) {
    if (OnRunwayStrip(use, graph.Point(v))) found.push_back({use.AlongOf(graph.Point(v)), v});
  }
  std::sort(found.begin(), found.end());
  std::vector<int> vertices;
  vertices.reserve(found.size());
  for (auto& [along, v] : found) vertices.push_back(v);
  return vertices;
}

// Indexes all the stands anew for this one call. To add many, keep one GeneratedStands; the slot
// counter lives in the ground, so both ways carry on from the same place.
int AirportGround::AddGeneratedStand(double radiusMetres) { return GeneratedStands(this).Add(radiusMetres); }

namespace {

// Generated stands keep this far from every stand.
constexpr double kGeneratedApartFeet = 200;

}  // namespace

// Takes in the stands present now. While this object lives, new stands must come through its Add,
// or Clear may not see them.
GeneratedStands::GeneratedStands(AirportGround* ground) : ground_(ground) {
  for (std::size_t s = 0; s < ground->stands.size(); ++s)
    stands_.Add(static_cast<int>(s), ground->stands[s].position);
}

bool GeneratedStands::Clear(LocalPoint p) const {
  for (const RunwayUse& r : ground_->allRunways) {
    const double along = r.AlongOf(p);
    // The barred box reaches 1,000 ft past both ends and 500 ft past each edge, so 575 ft from the
    // centre line of a runway 150 ft wide.
    if (along > -1000 && along < r.lengthFeet + 1000 && std::fabs(r.RightOf(p)) < r.widthFeet / 2 + 500) {
      return false;
    }
  }
  const std::vector<Stand>& stands = ground_->stands;
  auto near = [&](int s) {
    return Distance(stands[static_cast<std::size_t>(s)].position, p) < kGeneratedApartFeet;
  };
  // A point that has no square cannot be searched by rings, so every stand is measured.
  if (!PointGrid::HasSquare(p)) {
    return std::none_of(stands.begin(), stands.end(),
                        [&](const Stand& s) { return Distance(s.position, p) < kGeneratedApartFeet; });
  }
  if (std::any_of(stands_.Aside().begin(), stands_.Aside().end(), near)) return false;
  // A stand nearer than the squares' side lies in p's square or one of the eight around it.
  static_assert(kGeneratedApartFeet < kSquareFeet);
  bool clear = true;
  for (int ring = 0; ring <= 1 && clear; ++ring) {
    stands_.ForEachInRing(p, ring, [&](int s) { clear = clear && !near(s); });
  }
  return clear;
}

// Appends one stand and returns its index in stands. SetRunwayInUse must have run before, since
// the rows follow the runway and generatedSide.
int GeneratedStands::Add(double radiusMetres) {
  // Rows beside the runway in use, from 1,100 ft off its centre line and 250 ft
  // apart, stands 250 ft apart along the middle 80% of its length; places on
  // or near any runway, or next to another stand, are passed over.
  AirportGround& g = *ground_;
  const RunwayUse& runway = g.runway;
  const double spacing = 250.0;
  const double usable = std::max(runway.lengthFeet * 0.8, spacing);
  // A 10,000 ft runway has 8,000 usable feet and 32 stands a row. The two max calls leave at least
  // one place even beside a very short runway.
  const int perRow = std::max(1, static_cast<int>(usable / spacing));
  LocalPoint position;
  for (int tries = 0;; ++tries) {
    // A slot is used up even when its place is passed over, so later calls do not try it again.
    const int slot = g.nextGeneratedSlot++;
    const int row = slot / perRow, column = slot % perRow;
    // On that 10,000 ft runway slot 33 is row 1, column 1: 1,000 + 250 * 1.5 = 1,375 ft along and
    // 1,350 ft out.
    const double along = runway.lengthFeet * 0.1 + spacing * (column + 0.5);
    const double right = g.generatedSide * (1100.0 + 250.0 * row);
    // A quarter turn added to the heading points right of the runway; a generatedSide of -1 turns
    // the offset to the left.
    position = runway.Along(along) + HeadingVector(runway.headingRad + kPi / 2) * right;
    // The limit only makes sure the loop ends. The place it stops at has not passed Clear.
    if (Clear(position) || tries > 100000) break;
  }
  Stand stand;
  // Counts generated stands alone: with 12 real ones and 14 in all, the next is "remote 3".
  stand.name = "remote " + std::to_string(g.stands.size() - static_cast<std::size_t>(g.realStands) + 1);
  stand.position = position;
  // Nose towards the runway, so the aircraft leaves forward.
  stand.headingRad = std::fmod(runway.headingRad - g.generatedSide * kPi / 2 + 4 * kPi, 2 * kPi);
  stand.radiusMetres = std::max(radiusMetres, 40.0);
  stand.type = "gate";
  stand.generated = true;
  if (!g.graph.Empty()) {
    // Runway vertices are ruled out so that the stand is not joined straight onto a runway. If no
    // other vertex exists the result is negative and the stand stays unconnected.
    const int near = g.graph.Nearest(stand.position,
                                     [&](int v) { return !g.vertexOnRunway[static_cast<std::size_t>(v)]; });
    if (near >= 0) {
      // Added after the search, or the stand would find its own vertex at distance 0.
      stand.vertex = g.graph.AddVertex(stand.position);
      g.vertexOnRunway.push_back(false);
      g.graph.Connect(stand.vertex, near, false);
    }
  }
  g.stands.push_back(stand);
  const int index = static_cast<int>(g.stands.size()) - 1;
  // The grid has to learn of the new stand too, or the next one could be put on top of it.
  stands_.Add(index, stand.position);
  return index;
}

// Returns nothing when the airport cannot be placed or has no land runway, and logs which. net may
// be null, and an empty runwayOverride asks for the usual rule.
std::optional<AirportGround> BuildAirportGround(const AptAirport& airport, const GroundNet* net,
                                                const std::string& runwayOverride, IssueLog* issues) {
  auto reference = AirportReference(airport);
  if (!reference) {
    issues->Add("no-runway", airport.at,
                "airport " + airport.icao + " has no runway or stand to place it by");
    return std::nullopt;
  }
  AirportGround ground;
  ground.icao = airport.icao;
  ground.name = airport.name;
  ground.latitudeDeg = reference->first;
  ground.longitudeDeg = reference->second;
  ground.elevationMetres = static_cast<int>(std::lround(airport.elevationFeet / kFeetPerMetre));
  ground.frame = LocalFrame(ground.latitudeDeg, ground.longitudeDeg);
  GroundNet usable;
  if (net) {
    // Works on a copy, since LeaveOutFarGround erases from what it is given and the caller's
    // network must stay whole.
    usable = *net;
    LeaveOutFarGround(&usable, airport.icao, ground.latitudeDeg, ground.longitudeDeg, issues);
    net = &usable;
  }
  auto runway = ChooseRunway(airport, ground.frame, ground.latitudeDeg, runwayOverride);
  if (!runway && !runwayOverride.empty()) {
    issues->Add(
        "bad-runway-override", airport.at,
        "airport " + airport.icao + " has no runway end '" + runwayOverride + "'; the usual rule is used");
    runway = ChooseRunway(airport, ground.frame, ground.latitudeDeg, "");
  }
  if (!runway) {
    issues->Add("no-runway", airport.at, "airport " + airport.icao + " has no land runway");
    return std::nullopt;
  }
  ground.runway = *runway;
  ground.allRunways = AllRunways(airport, ground.frame);
  const std::vector<RunwayUse>& runways = ground.allRunways;
  auto onAnyRunway = [&](LocalPoint p) {
    return std::any_of(runways.begin(), runways.end(),
                       [&](const RunwayUse& r) { return OnRunwayStrip(r, p); });
  };

  // A network without parkings, or one emptied just above, counts as none, and the airport file is
  // used even if nodes remain.
  if (net && !net->parkings.empty()) {
    std::map<long, int> vertexOf;
    StandsFromGroundNet(*net, &ground, &vertexOf);
    for (int v = 0; v < ground.graph.Size(); ++v)
      ground.vertexOnRunway.push_back(onAnyRunway(ground.graph.Point(v)));
    for (const GroundArc& arc : net->arcs) {
      const int a = vertexOf[arc.begin], b = vertexOf[arc.end];
      // An arc is a runway one only if both its ends lie on a strip, so a turn-off with one end
      // outside stays a taxiway. The airport file states this for each edge itself.
      ground.graph.Connect(a, b,
                           ground.vertexOnRunway[static_cast<std::size_t>(a)] &&
                               ground.vertexOnRunway[static_cast<std::size_t>(b)]);
    }
    ground.network = net->arcs.empty() ? "none" : "ground network";
    ground.standSource = "ground network " + net->file;
  } else {
    StandsFromAirportFile(airport, &ground);
    ground.standSource = airport.stands.empty() ? "none" : "airport file";
    if (!airport.taxiNodes.empty() && !airport.taxiEdges.empty()) {
      std::map<long, int> vertexOf;
      for (const AptTaxiNode& n : airport.taxiNodes) {
        // The first node with an id wins; a repeat would leave a vertex that no edge can reach.
        if (vertexOf.count(n.id)) continue;
        vertexOf[n.id] = ground.graph.AddVertex(ground.frame.ToLocal(n.latitudeDeg, n.longitudeDeg));
      }
      for (int v = 0; v < ground.graph.Size(); ++v)
        ground.vertexOnRunway.push_back(onAnyRunway(ground.graph.Point(v)));
      int bad = 0;
      for (const AptTaxiEdge& e : airport.taxiEdges) {
        auto a = vertexOf.find(e.from), b = vertexOf.find(e.to);
        if (a == vertexOf.end() || b == vertexOf.end()) {
          // Only the first bad edge is logged, so that a damaged file does not flood the log; the
          // others are skipped silently.
          if (bad++ == 0) {
            issues->Add("apt-bad-edge", e.at,
                        "taxi edge " + std::to_string(e.from) + " -> " + std::to_string(e.to) +
                            " names a node the airport does not have; left out");
          }
          continue;
        }
        ground.graph.Connect(a->second, b->second, e.runway);
      }
      // Each stand joins the network at its nearest taxiway node.
      for (Stand& stand : ground.stands) {
        const int near = ground.graph.Nearest(
            stand.position, [&](int v) { return !ground.vertexOnRunway[static_cast<std::size_t>(v)]; });
        if (near < 0) continue;
        stand.vertex = ground.graph.AddVertex(stand.position);
        ground.vertexOnRunway.push_back(false);
        ground.graph.Connect(stand.vertex, near, false);
      }
      ground.network = "airport file";
    } else {
      ground.network = "none";
    }
  }
  // Taken before any stand is generated; the numbering of the "remote" stands starts from it.
  ground.realStands = static_cast<int>(ground.stands.size());
  SetRunwayInUse(&ground, ground.runway);
  return ground;
}

// Every stand votes for its side of the runway, and generated ones go where most stand: 5 right
// and 3 left sum to 2, so right. A tie, or no stands, also gives right. Stands generated earlier
// vote too and are not moved.
void SetRunwayInUse(AirportGround* ground, const RunwayUse& use) {
  ground->runway = use;
  int right = 0;
  for (const Stand& s : ground->stands) right += use.RightOf(s.position) >= 0 ? 1 : -1;
  ground->generatedSide = right >= 0 ? 1 : -1;
}

}  // namespace fgimport
