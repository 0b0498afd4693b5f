/*
 * Decides which runway ends an airport's landings and take-offs use. Ends named by the user are
 * taken first; otherwise light traffic stays on the runway the ground already has, and heavier
 * traffic gets a set of long, reachable runways that cross as little as possible. That set is
 * split between the two sides by taxi time. When ends are named or a set is chosen, the first
 * landing runway is also written back to the ground as its runway in use.
 */
#include "tools/import/runway_configuration.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "tools/import/taxi_routes.h"

namespace fgimport {
namespace {

// A runway the airport may use, in its direction into the prevailing wind.
struct Candidate {
  RunwayUse use;
  int arrivalsReached = 0, departuresReached = 0;  // of the sample of stands, over the network
  double taxiInSeconds = 0;                        // median over the sample
};

// Takes its own copy because nth_element reorders the values. Without sampled stands every
// candidate gets 0, so taxi time then leaves their order alone.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// Empty pieces are kept, so "a,,b" gives three ends and an empty text gives one; ParseNamedRunways
// relies on this to refuse them.
std::vector<std::string> SplitEnds(const std::string& text) {
  std::vector<std::string> ends;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    ends.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) return ends;
    from = comma + 1;
  }
}

double Cross(LocalPoint a, LocalPoint b) { return a.x * b.y - a.y * b.x; }

bool Parallel(const RunwayUse& a, const RunwayUse& b) {
  // The remainder by half a turn ignores the direction of travel: headings of 60 and 240 degrees
  // differ by 0, and 359 and 1 by 2.
  const double d = std::fabs(std::remainder(a.headingRad - b.headingRad, kPi));
  return d < kParallelDegrees * kPi / 180;
}

// A sample of the real stands that are on the network: every stand of a small
// airport, about 16 of a big one.
std::vector<int> SampleStands(const AirportGround& g) {
  std::vector<int> sample;
  // The step is at least 1, or the loop would not advance. Up to 31 stands are all sampled; 100
  // stands give a step of 6 and 17 stands.
  const int step = std::max(1, g.realStands / 16);
  for (int s = 0; s < g.realStands; s += step) {
    if (g.graph.Empty() || g.stands[static_cast<std::size_t>(s)].vertex >= 0) sample.push_back(s);
  }
  return sample;
}

// Each runway yields at most one candidate, in one direction, so a chosen set never uses the same
// runway from both ends.
std::vector<Candidate> Candidates(const AirportGround& g, const AptAirport& airport) {
  double longest = 0;
  for (const AptRunway& r : airport.runways)
    longest = std::max(longest, RunwayUseOf(r, 0, g.frame).lengthFeet);
  const std::vector<int> sample = SampleStands(g);
  std::vector<Candidate> out;
  for (const AptRunway& r : airport.runways) {
    const RunwayUse a = RunwayUseOf(r, 0, g.frame), b = RunwayUseOf(r, 1, g.frame);
    // With a longest runway of 3600 m or feet alike, those under two thirds of it, 2400, are
    // dropped. The test against 1 foot is needed when every runway has no length, since 0 is not
    // less than 0.
    if (a.lengthFeet < 1 || a.lengthFeet < longest * 2 / 3) continue;
    Candidate c;
    c.use = IntoPrevailingWind(a.headingRad, g.latitudeDeg) ? a : b;
    std::vector<double> seconds;
    for (int s : sample) {
      const TaxiRoute in = ArrivalRoute(g, c.use, s, RouteAircraft{});
      c.arrivalsReached += in.overNetwork;
      c.departuresReached += DepartureRoute(g, c.use, s, RouteAircraft{}).overNetwork;
      seconds.push_back(in.seconds);
    }
    c.taxiInSeconds = Median(seconds);
    out.push_back(c);
  }
  if (g.graph.Empty()) return out;
  // Over a network: those that reach half as many stands as the best, each way.
  int arrivals = 0, departures = 0;
  // The two maxima may come from different runways, so the filter below can leave nothing;
  // ConfigureRunways then keeps its single runway.
  for (const Candidate& c : out) {
    arrivals = std::max(arrivals, c.arrivalsReached);
    departures = std::max(departures, c.departuresReached);
  }
  std::vector<Candidate> usable;
  for (const Candidate& c : out) {
    // Doubling the count avoids rounding the half down: with a best of 9, a runway needs 5 stands,
    // not 4.
    if (2 * c.arrivalsReached >= arrivals && 2 * c.departuresReached >= departures) usable.push_back(c);
  }
  return usable;
}

int CrossingPairs(const std::vector<Candidate>& set) {
  int crossing = 0;
  for (std::size_t i = 0; i < set.size(); ++i) {
    for (std::size_t j = i + 1; j < set.size(); ++j) crossing += RunwaysCross(set[i].use, set[j].use);
  }
  return crossing;
}

// The set of `size` candidates: fewest crossing pairs, most parallel pairs, longest in all.
std::vector<Candidate> ChooseSet(const std::vector<Candidate>& candidates, int size) {
  // Every subset is tried, so the cap holds the search to 65535 masks. Candidates after the
  // sixteenth are not considered.
  const std::size_t n = std::min<std::size_t>(candidates.size(), 16);
  std::vector<Candidate> best;
  int bestCrossing = 0, bestParallel = 0;
  double bestLength = 0;
  // Bit i stands for candidate i: of three candidates, the sets of two are masks 3, 5 and 6. A
  // size above the number of candidates matches no mask and returns an empty set.
  for (unsigned mask = 1; mask < (1u << n); ++mask) {
    if (__builtin_popcount(mask) != size) continue;
    std::vector<Candidate> set;
    for (std::size_t i = 0; i < n; ++i) {
      if (mask & (1u << i)) set.push_back(candidates[i]);
    }
    int crossing = 0, parallel = 0;
    double length = 0;
    for (std::size_t i = 0; i < set.size(); ++i) {
      length += set[i].use.lengthFeet;
      for (std::size_t j = i + 1; j < set.size(); ++j) {
        crossing += RunwaysCross(set[i].use, set[j].use);
        parallel += Parallel(set[i].use, set[j].use);
      }
    }
    // Each criterion counts only when those before it tie, so a longer set never makes up for one
    // more crossing. The small margin on length lets the earlier set win when lengths are equal
    // but for rounding.
    const bool better =
        best.empty() || crossing < bestCrossing ||
        (crossing == bestCrossing &&
         (parallel > bestParallel || (parallel == bestParallel && length > bestLength + 1e-6)));
    if (!better) continue;
    best = set;
    bestCrossing = crossing;
    bestParallel = parallel;
    bestLength = length;
  }
  return best;
}

int NeededFor(int movements, int perRunway) {
  // Rounds up, so at 30 movements a runway, 30 need one and 31 need two. The lower bound gives a
  // side without movements a runway too.
  return std::clamp((movements + perRunway - 1) / perRunway, 1, kMaxRunwaysASide);
}

std::optional<RunwayUse> EndNamed(const AptAirport& airport, const LocalFrame& frame,
                                  const std::string& name) {
  for (const AptRunway& runway : airport.runways) {
    for (int e = 0; e < 2; ++e) {
      if (runway.ends[e].name == name) return RunwayUseOf(runway, e, frame);
    }
  }
  return std::nullopt;
}

// A name the airport does not have is skipped without a message here.
RunwayConfiguration Named(AirportGround* ground, const AptAirport& airport, const NamedRunways& named) {
  RunwayConfiguration config;
  for (const std::string& name : named.landing) {
    if (auto use = EndNamed(airport, ground->frame, name)) config.landing.push_back(*use);
  }
  for (const std::string& name : named.takeoff) {
    if (auto use = EndNamed(airport, ground->frame, name)) config.takeoff.push_back(*use);
  }
  for (RunwayUse& use : config.landing) use.rule = "named on the command line";
  for (RunwayUse& use : config.takeoff) use.rule = "named on the command line";
  config.rule = "named on the command line";
  // The landing side must be filled first, because an empty take-off side borrows its first
  // runway.
  if (config.landing.empty()) config.landing.push_back(ground->runway);
  if (config.takeoff.empty()) config.takeoff.push_back(config.landing.front());
  SetRunwayInUse(ground, config.landing.front());
  return config;
}

std::string Names(const std::vector<RunwayUse>& uses) {
  std::string text;
  for (const RunwayUse& u : uses) text += (text.empty() ? "" : ",") + u.name;
  return text;
}

}  // namespace

// "24" uses that end both ways, while "24L,24R/25" lands on two and takes off from the third. A
// second slash or an empty name, as in "24/", gives nullopt. Whether the ends exist is not checked
// here.
std::optional<NamedRunways> ParseNamedRunways(const std::string& value) {
  NamedRunways named;
  const std::size_t slash = value.find('/');
  if (slash == std::string::npos) {
    named.landing = named.takeoff = {value};
  } else {
    if (value.find('/', slash + 1) != std::string::npos) return std::nullopt;
    named.landing = SplitEnds(value.substr(0, slash));
    named.takeoff = SplitEnds(value.substr(slash + 1));
  }
  for (const auto* side : {&named.landing, &named.takeoff}) {
    for (const std::string& end : *side) {
      if (end.empty()) return std::nullopt;
    }
  }
  return named;
}

bool RunwaysCross(const RunwayUse& a, const RunwayUse& b) {
  const LocalPoint r = a.end - a.start, s = b.end - b.start, q = b.start - a.start;
  const double denominator = Cross(r, s);
  if (std::fabs(denominator) < 1e-9) return false;  // parallel: they never cross
  // t and u are the fractions of each runway's length at which the two lines meet. For a from
  // (0,0) to (10,0) and b from (5,-5) to (5,5), both are 0.5 and they cross. A meeting beyond
  // either end gives a fraction outside 0 to 1; one exactly at an end counts as crossing.
  const double t = Cross(q, s) / denominator, u = Cross(q, r) / denominator;
  return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

RunwayConfiguration ConfigureRunways(AirportGround* ground, const AptAirport& airport, RunwayDemand demand,
                                     const NamedRunways* named) {
  if (named) return Named(ground, airport, *named);
  RunwayConfiguration single;
  // The ground already has this runway in use, so returning it needs no write back.
  single.landing = single.takeoff = {ground->runway};
  single.rule = ground->runway.rule;
  int landings = NeededFor(demand.landings, kLandingsPerRunwayHour);
  const int takeoffs = NeededFor(demand.takeoffs, kTakeoffsPerRunwayHour);
  // One runway a side is not enough to share: if the sum is over the shared limit, the search goes
  // on for separate runways.
  if (landings == 1 && takeoffs == 1 && demand.landings + demand.takeoffs <= kSharedRunwayHour) return single;
  const std::vector<Candidate> candidates = Candidates(*ground, airport);
  const int usable = static_cast<int>(candidates.size());
  if (usable < 2) return single;
  // As many as needed, or fewer that do not cross: the traffic of two runways
  // that cross would meet where they cross. Only where every pair crosses do
  // crossing runways carry traffic at once.
  int size = std::min(landings + takeoffs, usable);
  std::vector<Candidate> set = ChooseSet(candidates, size);
  // Tries ever smaller sets and stops at the first without a crossing. With two parallel runways
  // and a third across both, the set of three has two crossings and the parallel pair replaces it.
  // If no smaller set is free of crossings, the full set stays.
  for (int fewer = size - 1; CrossingPairs(set) > 0 && fewer >= 2; --fewer) {
    std::vector<Candidate> apart = ChooseSet(candidates, fewer);
    if (CrossingPairs(apart) > 0) continue;
    set = apart;
    size = fewer;
  }
  // Fewer than needed: two give one each, three two to the busier side.
  if (size < landings + takeoffs) landings = size == 2 || demand.landings < demand.takeoffs ? 1 : 2;
  // The runways with the shortest taxi to the stands come first and go to landings; equal times
  // keep the airport file's order.
  std::stable_sort(set.begin(), set.end(),
                   [](const Candidate& a, const Candidate& b) { return a.taxiInSeconds < b.taxiInSeconds; });
  RunwayConfiguration config;
  for (std::size_t i = 0; i < set.size(); ++i) {
    (static_cast<int>(i) < landings ? config.landing : config.takeoff).push_back(set[i].use);
  }
  // Still true only if the best pair crosses too, which is why the text can speak of every pair.
  const bool crossing = CrossingPairs(set) > 0;
  config.rule = fmt::format(
      "{} landings and {} take-offs in the busiest hour: {} for landings (shorter taxi to the stands), {} "
      "for take-offs{}",
      demand.landings, demand.takeoffs, Names(config.landing), Names(config.takeoff),
      crossing ? "; every pair of its runways crosses" : "");
  for (RunwayUse& use : config.landing) use.rule = config.rule;
  for (RunwayUse& use : config.takeoff) use.rule = config.rule;
  SetRunwayInUse(ground, config.landing.front());
  return config;
}

}  // namespace fgimport
