/*
 * Builds runways from single landing and take-off lines and finds the runway an aircraft is on.
 * RunwaysOf works airport by airport: it groups lines by heading, SplitAcross cuts each group into
 * parallel runways, and Label names them once all of the airport's runways exist. RunwayAt
 * measures a position against the axis, extent and spread stored in each Runway and returns an
 * index, which holds as long as the vector keeps its order. Distances are taken on a flat plane at
 * a nearby origin, a good fit over short distances only.
 */
#include "sim/runway/runways.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "sim/host/sphere.h"

namespace sim {
namespace {

constexpr double kDegrees = kPi / 180.0;
constexpr double kFeetPerDegree = 60.0 * kFeetPerArcMinute;

// Feet east and north of an origin, on the plane that touches the sphere there.
struct Plane {
  double latitudeDeg = 0, longitudeDeg = 0;
  double east(double lon) const {
    // The remainder takes the short way over the date line: from 179.9 to -179.9 is 0.2 degrees,
    // not -359.8. The cosine is there because degrees of longitude shrink towards the poles.
    return std::remainder(lon - longitudeDeg, 360.0) * kFeetPerDegree * std::cos(latitudeDeg * kDegrees);
  }
  double north(double lat) const { return (lat - latitudeDeg) * kFeetPerDegree; }
};

// Along a heading, and across it (to the right positive), of a point in the plane of an origin.
struct AxisPoint {
  double alongFt = 0, acrossFt = 0;
};
// Headings turn clockwise from north, so east goes with the sine and north with the cosine when
// measuring along. On heading 90 degrees, a point 100 ft south of the origin has across = 0 -
// (-100) * 1 = 100, which is to the right.
AxisPoint OnAxis(const Plane& origin, double axisRad, double lat, double lon) {
  const double e = origin.east(lon), n = origin.north(lat);
  return AxisPoint{e * std::sin(axisRad) + n * std::cos(axisRad),
                   e * std::cos(axisRad) - n * std::sin(axisRad)};
}

// The difference of two headings, 0 up to pi.
double HeadingApart(double a, double b) { return std::fabs(std::remainder(a - b, 2.0 * kPi)); }

// Adds unit vectors, because a plain average fails around north: 358 and 4 degrees give 1, not
// 181. A negative result of atan2 is moved up by a full turn.
double MeanHeading(const std::vector<const RunwayLine*>& lines) {
  double s = 0, c = 0;
  for (const RunwayLine* line : lines) {
    s += std::sin(line->headingRad);
    c += std::cos(line->headingRad);
  }
  const double mean = std::atan2(s, c);
  return mean < 0 ? mean + 2.0 * kPi : mean;
}

// The two-digit number of a true heading: 236 degrees is 24, 4 degrees 36.
std::string RunwayNumber(double headingDeg) {
  int number = static_cast<int>(std::lround(headingDeg / 10.0)) % 36;
  // North is 36 and not 00: 359 degrees rounds to 36, the remainder makes that 0, and this
  // restores it.
  if (number <= 0) number += 36;
  char text[8];
  std::snprintf(text, sizeof text, "%02d", number);
  return text;
}

// The lines of one airport on one heading, split across it into runways.
void SplitAcross(const std::vector<const RunwayLine*>& group, double elevationFt, std::vector<Runway>* out) {
  // One axis and one origin serve the whole group, so that the across distances of its lines can
  // be compared.
  const double axis = MeanHeading(group);
  const Plane origin{group.front()->latitudeDeg, group.front()->longitudeDeg};
  struct Placed {
    const RunwayLine* line;
    AxisPoint at;
  };
  std::vector<Placed> placed;
  placed.reserve(group.size());
  for (const RunwayLine* line : group)
    placed.push_back(Placed{line, OnAxis(origin, axis, line->latitudeDeg, line->longitudeDeg)});
  std::sort(placed.begin(), placed.end(),
            [](const Placed& a, const Placed& b) { return a.at.acrossFt < b.at.acrossFt; });
  std::size_t first = 0;
  while (first < placed.size()) {
    std::size_t end = first + 1;
    // Each line is compared with its neighbour in the sorted order, not with the first, so a
    // runway can grow wider than kSameRunwayFt; spreadFt records how far its lines lie from their
    // mean.
    while (end < placed.size() && placed[end].at.acrossFt - placed[end - 1].at.acrossFt < kSameRunwayFt)
      ++end;
    Runway runway;
    runway.icao = group.front()->icao;
    runway.elevationFt = elevationFt;
    runway.axisRad = axis;
    runway.fromFt = placed[first].at.alongFt;
    runway.toFt = runway.fromFt;
    double across = 0;
    std::vector<const RunwayLine*> members;
    for (std::size_t i = first; i < end; ++i) {
      const RunwayLine& line = *placed[i].line;
      members.push_back(&line);
      across += placed[i].at.acrossFt;
      (line.use == LineUse::kLanding ? runway.landingLines : runway.takeOffLines) += 1;
      // Rolls of 8000 ft from 0 and of 5000 ft from -300 span -300 to 8000; fromFt is negative
      // when a line starts behind the origin.
      runway.fromFt = std::min(runway.fromFt, placed[i].at.alongFt);
      runway.toFt = std::max(runway.toFt, placed[i].at.alongFt + line.lengthFt);
    }
    across /= static_cast<double>(end - first);
    for (std::size_t i = first; i < end; ++i)
      runway.spreadFt = std::max(runway.spreadFt, std::fabs(placed[i].at.acrossFt - across));
    runway.headingDeg = MeanHeading(members) / kDegrees;
    // The centre line's point abeam the origin.
    const double east = across * std::cos(axis), north = -across * std::sin(axis);
    // The move is purely across the axis, so this point is at 0 along it, and fromFt and toFt stay
    // valid when RunwayAt measures from here.
    runway.latitudeDeg = origin.latitudeDeg + north / kFeetPerDegree;
    runway.longitudeDeg =
        origin.longitudeDeg + east / (kFeetPerDegree * std::cos(origin.latitudeDeg * kDegrees));
    out->push_back(runway);
    first = end;
  }
}

// Numbers, and L, C, R for the runways of one airport that share one, left to right along the
// heading of the first of them.
void Label(std::vector<Runway>::iterator begin, std::vector<Runway>::iterator end) {
  // Holds pointers into the caller's vector, which must not grow or be reordered while they are in
  // use.
  std::map<std::string, std::vector<Runway*>> byNumber;
  for (auto it = begin; it != end; ++it) byNumber[RunwayNumber(it->headingDeg)].push_back(&*it);
  for (auto& [number, same] : byNumber) {
    const Runway& first = *same.front();
    const Plane origin{first.latitudeDeg, first.longitudeDeg};
    // Measured on this number's own heading, so a strip that is on the left for 09 is on the right
    // for 27.
    auto across = [&](const Runway* r) {
      return OnAxis(origin, first.axisRad, r->latitudeDeg, r->longitudeDeg).acrossFt;
    };
    std::sort(same.begin(), same.end(),
              [&](const Runway* a, const Runway* b) { return across(a) < across(b); });
    for (std::size_t i = 0; i < same.size(); ++i) {
      std::string side;
      if (same.size() == 2) {
        side = i == 0 ? "L" : "R";
      } else if (same.size() == 3) {
        side = i == 0 ? "L" : i == 1 ? "C" : "R";
      } else if (same.size() > 3) {
        // Four runways become L, C1, C2 and R. Labels must differ within an airport, since
        // RunwayUses keys its entries by them.
        side = i == 0 ? "L" : i + 1 == same.size() ? "R" : "C" + std::to_string(i);
      }
      same[i]->label = number + side;
    }
  }
}

}  // namespace

std::vector<Runway> RunwaysOf(const std::vector<RunwayLine>& lines, const std::vector<MapAirport>& airports) {
  std::map<std::string, const MapAirport*> airportByCode;
  // If a code is repeated, emplace keeps its first airport. Lines of airports not in this map are
  // dropped, as there is no elevation for them.
  for (const MapAirport& airport : airports) airportByCode.emplace(airport.icao, &airport);
  std::map<std::string, std::vector<const RunwayLine*>> byAirport;
  for (const RunwayLine& line : lines) {
    if (airportByCode.count(line.icao) != 0) byAirport[line.icao].push_back(&line);
  }
  std::vector<Runway> runways;
  for (const auto& [icao, ofAirport] : byAirport) {
    // Lines on one heading: each joins the first group whose first line is within kSameHeadingDeg.
    std::vector<std::vector<const RunwayLine*>> groups;
    for (const RunwayLine* line : ofAirport) {
      // Comparing with the first line makes the groups depend on input order and lets two members
      // differ by up to twice the tolerance.
      auto group = std::find_if(groups.begin(), groups.end(), [&](const std::vector<const RunwayLine*>& g) {
        return HeadingApart(g.front()->headingRad, line->headingRad) <= kSameHeadingDeg * kDegrees;
      });
      if (group == groups.end()) {
        groups.push_back({line});
      } else {
        group->push_back(line);
      }
    }
    // An index and not an iterator, since SplitAcross appends and may make the vector reallocate.
    const std::size_t first = runways.size();
    for (const auto& group : groups) SplitAcross(group, airportByCode[icao]->elevationFt, &runways);
    Label(runways.begin() + static_cast<std::ptrdiff_t>(first), runways.end());
    // Has to follow Label, which sets the sort key. Airports themselves come in code order from
    // the map.
    std::sort(runways.begin() + static_cast<std::ptrdiff_t>(first), runways.end(),
              [](const Runway& a, const Runway& b) { return a.label < b.label; });
  }
  return runways;
}

std::optional<std::size_t> RunwayAt(const std::vector<Runway>& runways, double latitudeDeg,
                                    double longitudeDeg, double altitudeFt, double headingRad) {
  std::optional<std::size_t> best;
  double bestAcross = 0;
  for (std::size_t i = 0; i < runways.size(); ++i) {
    const Runway& r = runways[i];
    // A cheap box first: the longest runways are under 3 nm, 0.05 degrees of latitude.
    if (std::fabs(latitudeDeg - r.latitudeDeg) > 0.2 || altitudeFt > r.elevationFt + kGroundBandFt ||
        altitudeFt < r.elevationFt - kGroundBandFt ||
        HeadingApart(headingRad, r.headingDeg * kDegrees) > kSameHeadingDeg * kDegrees) {
      continue;
    }
    const AxisPoint at = OnAxis(Plane{r.latitudeDeg, r.longitudeDeg}, r.axisRad, latitudeDeg, longitudeDeg);
    const double across = std::fabs(at.acrossFt);
    if (across > r.spreadFt + kSameRunwayFt / 2 || at.alongFt < r.fromFt - kRunwayEndMarginFt ||
        at.alongFt > r.toFt + kRunwayEndMarginFt) {
      continue;
    }
    // Bands of close parallel runways can overlap, so the nearest centre line wins, and the lower
    // index on a tie.
    if (!best || across < bestAcross) {
      best = i;
      bestAcross = across;
    }
  }
  return best;
}

}  // namespace sim
