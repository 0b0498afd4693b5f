/*
 * Takes runways, stands, nodes and parkings that fail a length or distance test out of the
 * caller's structures, in place, and logs what it drops. Distances are measured in a flat local
 * frame whose origin is the reference point. For an airport file that point comes from
 * AirportReference and can depend on the runways still listed, so the short ones go first. For a
 * ground network the caller passes the point in.
 */
#include "tools/import/airport_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <set>

#include "tools/import/airport_ground.h"
#include "tools/import/local_frame.h"

namespace fgimport {
namespace {

// The distance is the length of the local offset, so the frame must have been built on the point
// to measure from.
double NmBetween(const LocalFrame& frame, double latitudeDeg, double longitudeDeg) {
  return Length(frame.ToLocal(latitudeDeg, longitudeDeg)) / kFeetPerNm;
}

std::string Far(const std::string& what, const std::string& icao, double nm) {
  return fmt::format("{} of {} lies {:.0f} nm from the airport (more than {:.0f} nm); left out", what, icao,
                     nm, kMaxGroundReachNm);
}

std::string RunwayName(const AptRunway& runway) { return runway.ends[0].name + "/" + runway.ends[1].name; }

// The runways for which leftOut is false, in their order (built anew: a runway
// is never assigned over another).
template <typename LeftOut>
void KeepRunways(AptAirport* airport, LeftOut leftOut) {
  std::vector<AptRunway> kept;
  for (const AptRunway& runway : airport->runways) {
    if (!leftOut(runway)) kept.push_back(runway);
  }
  airport->runways = std::move(kept);
}

// Each runway is measured in a frame at its own first end, so this needs no reference point and
// works wherever the runway lies. A length of exactly kMinRunwayFeet is kept.
void LeaveOutShortRunways(AptAirport* airport, IssueLog* issues) {
  KeepRunways(airport, [&](const AptRunway& runway) {
    const LocalFrame frame(runway.ends[0].latitudeDeg, runway.ends[0].longitudeDeg);
    const double feet = Length(frame.ToLocal(runway.ends[1].latitudeDeg, runway.ends[1].longitudeDeg));
    if (feet >= kMinRunwayFeet) return false;
    issues->Add("apt-short-runway", runway.at,
                fmt::format("runway {} of {} is {:.0f} ft long, under the {:.0f} ft a runway needs; left out",
                            RunwayName(runway), airport->icao, feet, kMinRunwayFeet));
    return true;
  });
}

void LeaveOutFarRunways(AptAirport* airport, IssueLog* issues) {
  // Without a datum the reference is the mean of the runway ends, so dropping a runway here can
  // move it; the check of stands and nodes therefore asks for it afresh. With no reference there
  // is no runway to check either.
  const auto reference = AirportReference(*airport);
  if (!reference) return;
  const LocalFrame frame(reference->first, reference->second);
  KeepRunways(airport, [&](const AptRunway& runway) {
    // The farther end decides: a runway with ends at 1 and 7 nm counts as 7 and goes as a whole.
    double nm = 0;
    for (const AptRunwayEnd& end : runway.ends)
      nm = std::max(nm, NmBetween(frame, end.latitudeDeg, end.longitudeDeg));
    if (nm <= kMaxGroundReachNm) return false;
    issues->Add("apt-far-ground", runway.at, Far("runway " + RunwayName(runway), airport->icao, nm));
    return true;
  });
}

void LeaveOutFarStandsAndNodes(AptAirport* airport, IssueLog* issues) {
  const auto reference = AirportReference(*airport);
  if (!reference) return;
  // Fixed before anything is erased, so removals do not shift the point. When the first stand is
  // itself the reference, its distance is 0 and it stays.
  const LocalFrame frame(reference->first, reference->second);
  std::erase_if(airport->stands, [&](const AptStand& stand) {
    const double nm = NmBetween(frame, stand.latitudeDeg, stand.longitudeDeg);
    if (nm <= kMaxGroundReachNm) return false;
    issues->Add("apt-far-ground", stand.at, Far("stand " + stand.name, airport->icao, nm));
    return true;
  });
  // Taxi edges are left alone here; BuildAirportGround skips those whose node is gone.
  std::erase_if(airport->taxiNodes, [&](const AptTaxiNode& node) {
    const double nm = NmBetween(frame, node.latitudeDeg, node.longitudeDeg);
    if (nm <= kMaxGroundReachNm) return false;
    issues->Add("apt-far-ground", node.at, Far("taxi node " + std::to_string(node.id), airport->icao, nm));
    return true;
  });
}

}  // namespace

void LeaveOutUnusableGround(AptAirport* airport, IssueLog* issues) {
  LeaveOutShortRunways(airport, issues);
  LeaveOutFarRunways(airport, issues);
  LeaveOutFarStandsAndNodes(airport, issues);
}

void LeaveOutFarGround(GroundNet* net, const std::string& icao, double latitudeDeg, double longitudeDeg,
                       IssueLog* issues) {
  const LocalFrame frame(latitudeDeg, longitudeDeg);
  // Stays infinite when there are no parkings. The test below then does not apply, and the nodes
  // are judged one by one.
  double nearest = std::numeric_limits<double>::infinity();
  for (const GroundParking& p : net->parkings)
    nearest = std::min(nearest, NmBetween(frame, p.latitudeDeg, p.longitudeDeg));
  // Comes before the single checks, so that a network 40 nm away gives one message and not one for
  // every parking and node.
  if (!net->parkings.empty() && nearest > kMaxGroundReachNm) {
    issues->Add(
        "groundnet-elsewhere", SourceRef{net->file, 0},
        fmt::format("the ground network lies {:.0f} nm from {} (more than {:.0f} nm): another airport's? "
                    "none of it is used",
                    nearest, icao, kMaxGroundReachNm));
    net->parkings.clear();
    net->nodes.clear();
    net->arcs.clear();
    return;
  }
  // Parkings and nodes share one range of index numbers, which is what arcs refer to, so one set
  // serves both.
  std::set<long> gone;
  std::erase_if(net->parkings, [&](const GroundParking& p) {
    const double nm = NmBetween(frame, p.latitudeDeg, p.longitudeDeg);
    if (nm <= kMaxGroundReachNm) return false;
    issues->Add("groundnet-far", p.at,
                Far("parking " + p.name + (p.number.empty() ? "" : " " + p.number), icao, nm));
    gone.insert(p.index);
    return true;
  });
  std::erase_if(net->nodes, [&](const GroundNode& n) {
    const double nm = NmBetween(frame, n.latitudeDeg, n.longitudeDeg);
    if (nm <= kMaxGroundReachNm) return false;
    issues->Add("groundnet-far", n.at, Far("node " + std::to_string(n.index), icao, nm));
    gone.insert(n.index);
    return true;
  });
  // An arc to a removed point must go too: BuildAirportGround looks its ends up by index, and an
  // unknown index would read as vertex 0.
  std::erase_if(net->arcs,
                [&](const GroundArc& arc) { return gone.count(arc.begin) || gone.count(arc.end); });
}

}  // namespace fgimport
