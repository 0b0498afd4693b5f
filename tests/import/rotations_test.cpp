// Circuits per registration from FlightGear's pools: chains that close,
// flights no aircraft of the pool can fly.

#include "tools/import/rotations.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

using namespace fgimport;

// Each test fills a World with aircraft and flights, lets Build run BuildRotations over them, and
// checks which aircraft got which chain of legs and which flights stayed unplaced. The hand-made
// cases pin one rule each, with times chosen around the turnaround and the 24-hour limit. The last
// test compares BuildRotations with PlainRotations, a slow second implementation of the same
// choice, on random pools. That comparison goes by position, so the order of rotations, legs and
// unplaced flights counts as part of the result.
constexpr int64_t kHour = 3600;

// Input for one case, built up call by call. Flights and aircraft are known by their index in
// these vectors, so the order of the calls decides ties and which aircraft counts as first.
struct World {
  TrafficInput input;
  DaySelection day;

  void Aircraft(const std::string& pool, const std::string& registration, const std::string& home) {
    FgAircraft a;
    a.pool = pool;
    a.registration = registration;
    a.homePort = home;
    // Numbers the aircraft from 1 as if each stood on its own line of t.xml, so a test can tell
    // from an issue's text which entry it names.
    a.at = SourceRef{"t.xml", static_cast<long>(input.aircraft.size() + 1)};
    input.aircraft.push_back(a);
  }
  // Hours count from the start of the day, and an arrival after midnight goes on past 24: 24.25
  // becomes 87300 s. Quarter hours are exact in a double, so the cast to seconds loses nothing.
  void Flight(const std::string& pool, const std::string& from, double departHours, const std::string& to,
              double arriveHours) {
    DayFlight f;
    f.source = day.flights.size();
    f.pool = pool;
    f.callsign = "F" + std::to_string(day.flights.size());
    f.from = from;
    f.to = to;
    f.depart = static_cast<int64_t>(departHours * kHour);
    f.arrive = static_cast<int64_t>(arriveHours * kHour);
    day.flights.push_back(f);
  }
  // Offers every flight of the day. The issues PoolsOf raises are dropped here; the test of
  // duplicated registrations calls PoolsOf itself to see them.
  RotationResult Build(RotationOptions options = {}) {
    IssueLog issues;
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < day.flights.size(); ++i) all.push_back(i);
    return BuildRotations(input, day, all, PoolsOf(input, &issues), options);
  }
};

std::vector<std::string> Route(const Rotation& r) {
  std::vector<std::string> out;
  for (const RotationLeg& leg : r.legs) out.push_back(leg.from + "-" + leg.to);
  return out;
}

TEST(Rotations, OutAndBackChainsIntoOneClosedCircuit) {
  World w;
  w.Aircraft("P", "D-AAAA", "HUB");
  w.Flight("P", "HUB", 6, "SPK", 7);
  w.Flight("P", "SPK", 8, "HUB", 9);
  w.Flight("P", "HUB", 10, "OTH", 11.5);
  w.Flight("P", "OTH", 12.5, "HUB", 14);
  const RotationResult r = w.Build();
  ASSERT_EQ(r.rotations.size(), 1u);
  EXPECT_TRUE(r.unplaced.empty());
  EXPECT_EQ(Route(r.rotations[0]), (std::vector<std::string>{"HUB-SPK", "SPK-HUB", "HUB-OTH", "OTH-HUB"}));
}

TEST(Rotations, ADayMayEndAwayFromWhereItBegan) {
  World w;
  w.Aircraft("P", "D-AAAA", "HUB");
  w.Flight("P", "HUB", 6, "SPK", 7);
  w.Flight("P", "SPK", 8, "HUB", 9);
  w.Flight("P", "HUB", 20, "SPK", 21);
  const RotationResult r = w.Build();
  ASSERT_EQ(r.rotations.size(), 1u);
  EXPECT_EQ(Route(r.rotations[0]), (std::vector<std::string>{"HUB-SPK", "SPK-HUB", "HUB-SPK"}));
}

// The first flight takes the pool's only aircraft to SPK. At 10:15 none is left at HUB, and at
// 11:15 the one at SPK has been down for only 15 minutes, less than the default turnaround. Both
// count as pool-busy, hence the multiset.
TEST(Rotations, FlightsNoAircraftOfThePoolCanFlyAreReported) {
  World w;
  w.Aircraft("P", "D-AAAA", "HUB");
  w.Flight("P", "HUB", 10, "SPK", 11);
  w.Flight("P", "HUB", 10.25, "OTH", 11);  // the only aircraft has just left
  w.Flight("P", "SPK", 11.25, "HUB", 12);  // back before its turnaround is over
  w.Flight("Q", "HUB", 9, "SPK", 10);      // a pool without aircraft
  const RotationResult r = w.Build();
  ASSERT_EQ(r.rotations.size(), 1u);
  EXPECT_EQ(r.rotations[0].legs.size(), 1u);
  ASSERT_EQ(r.unplaced.size(), 3u);
  std::multiset<std::string> reasons;
  for (const Unplaced& u : r.unplaced) reasons.insert(u.reason);
  EXPECT_EQ(reasons.count("pool-busy"), 2u);
  EXPECT_EQ(reasons.count("unknown-pool"), 1u);
}

TEST(Rotations, AnAircraftIsBackATurnaroundBeforeItsDayBeginsAgain) {
  World w;
  w.Aircraft("P", "D-AAAA", "HUB");
  w.Aircraft("P", "D-BBBB", "HUB");
  w.Flight("P", "HUB", 6, "SPK", 7);
  w.Flight("P", "SPK", 8, "HUB", 9);
  // Landing at 29.75 h leaves 900 s before 06:00 comes round again at 30 h. The default turnaround
  // does not fit into that, the 600 s set below does.
  w.Flight("P", "HUB", 23, "SPK", 24 + 5.75);  // lands 05:45 next day: 15 min before the first departure
  const RotationResult r = w.Build();
  ASSERT_EQ(r.rotations.size(), 2u);  // so a second aircraft flies it
  EXPECT_EQ(Route(r.rotations[1]), (std::vector<std::string>{"HUB-SPK"}));
  // With a shorter turnaround the first aircraft can fly it.
  RotationOptions quick;
  quick.turnaroundSeconds = 10 * 60;
  EXPECT_EQ(w.Build(quick).rotations.size(), 1u);
}

// By departure the 01:00 flight comes first, so it opens the day although the aircraft is based at
// HUB. The 23:30 flight lands at 24:15, 45 minutes before the day starts again at 25:00, which
// leaves room for the turnaround.
TEST(Rotations, AFlightAcrossMidnightChainsOnTheNextDaysClock) {
  World w;
  w.Aircraft("P", "D-AAAA", "HUB");
  w.Flight("P", "HUB", 23.5, "SPK", 24.25);
  w.Flight("P", "SPK", 1, "HUB", 1.75);
  const RotationResult r = w.Build();
  ASSERT_EQ(r.rotations.size(), 1u);
  EXPECT_EQ(Route(r.rotations[0]), (std::vector<std::string>{"SPK-HUB", "HUB-SPK"}));
}

TEST(Rotations, NewDaysStartWithAircraftBasedThereAndPreferAircraftThatCloseTheirDay) {
  World w;
  w.Aircraft("P", "D-AAAA", "HUB");
  w.Aircraft("P", "D-BBBB", "OTH");
  // D-CCCC stays unused although it is based at SPK: a day already standing there is taken before
  // a new one is opened, so only two rotations come out.
  w.Aircraft("P", "D-CCCC", "SPK");
  w.Flight("P", "HUB", 6, "SPK", 7);    // a new day at HUB: D-AAAA, based there
  w.Flight("P", "OTH", 6, "SPK", 7.5);  // at OTH: D-BBBB
  w.Flight("P", "SPK", 9, "OTH", 10);   // D-AAAA has waited longer, but D-BBBB goes home
  w.Flight("P", "SPK", 10, "HUB", 11);  // and D-AAAA too
  const RotationResult r = w.Build();
  ASSERT_EQ(r.rotations.size(), 2u);
  EXPECT_EQ(w.input.aircraft[r.rotations[0].aircraft].registration, "D-AAAA");
  EXPECT_EQ(Route(r.rotations[0]), (std::vector<std::string>{"HUB-SPK", "SPK-HUB"}));
  EXPECT_EQ(w.input.aircraft[r.rotations[1].aircraft].registration, "D-BBBB");
  EXPECT_EQ(Route(r.rotations[1]), (std::vector<std::string>{"OTH-SPK", "SPK-OTH"}));
}

TEST(Rotations, DuplicatedRegistrationsAreLeftOutOfTheirPool) {
  World w;
  w.Aircraft("P", "D-AAAA", "HUB");
  w.Aircraft("Q", "D-AAAA", "HUB");
  w.Aircraft("Q", "", "HUB");
  IssueLog issues;
  const auto pools = PoolsOf(w.input, &issues);
  EXPECT_EQ(pools.at("P").size(), 1u);
  // A pool whose aircraft are all left out has no entry at all, not an empty one. D-AAAA stays
  // with P, where it came first.
  EXPECT_FALSE(pools.count("Q"));
  ASSERT_EQ(issues.Count("duplicate-registration"), 1u);
  EXPECT_NE(issues.Groups().at("duplicate-registration").examples[0].text.find("t.xml:1"), std::string::npos);
  EXPECT_EQ(issues.Count("no-registration"), 1u);
}

// The rule of choice stated plainly, every day and every aircraft of the pool
// looked at for every flight: the days standing where the flight leaves,
// ready and with room for it before their own next start, the one that closes
// its circuit first, then the one waiting longest, the first on ties; failing
// those a new day for the first unused aircraft based there, else the first
// unused one.
RotationResult PlainRotations(const World& w, const RotationOptions& options) {
  // One aircraft's day so far: ready is the last arrival plus the turnaround and decides whether
  // it can go, waiting is the arrival alone and ranks the candidates.
  struct Day {
    std::size_t aircraft;
    std::string at;
    int64_t ready, waiting;
    std::vector<RotationLeg> legs;
  };
  IssueLog issues;
  const auto pools = PoolsOf(w.input, &issues);
  // The map walks the pools in order of name, and that is the order in which rotations and
  // unplaced flights come out.
  std::map<std::string, std::vector<std::size_t>> byPool;
  for (std::size_t f = 0; f < w.day.flights.size(); ++f) byPool[w.day.flights[f].pool].push_back(f);
  RotationResult result;
  for (auto& [pool, flights] : byPool) {
    // Stable, so flights leaving at the same second keep the order in which they were added;
    // another order could hand them to other aircraft.
    std::stable_sort(flights.begin(), flights.end(), [&](std::size_t a, std::size_t b) {
      return w.day.flights[a].depart < w.day.flights[b].depart;
    });
    const auto members = pools.find(pool);
    if (members == pools.end()) {
      for (std::size_t f : flights) result.unplaced.push_back(Unplaced{f, "unknown-pool", ""});
      continue;
    }
    std::vector<Day> days;
    std::vector<bool> used(members->second.size(), false);
    for (std::size_t f : flights) {
      const DayFlight& flight = w.day.flights[f];
      // The aircraft must be down and turned round by the time its first leg leaves again a day
      // later. With a start at 06:00 and 30 minutes of turnaround, the last landing may be at
      // 05:30 next day at the latest.
      const auto fits = [&](int64_t start) {
        return flight.arrive + options.turnaroundSeconds <= start + kDaySeconds;
      };
      Day* chosen = nullptr;
      for (Day& d : days) {
        if (d.at != flight.from || d.ready > flight.depart || !fits(d.legs.front().depart)) continue;
        const bool closes = d.legs.front().from == flight.to;
        // If just one of the two closes its circuit, that one wins; otherwise the earlier arrival
        // does. The strict comparison leaves the first day in place on a tie.
        if (!chosen ||
            (closes != (chosen->legs.front().from == flight.to) ? closes : d.waiting < chosen->waiting))
          chosen = &d;
      }
      if (!chosen) {
        // The size of the list stands for no aircraft found. The first unused one is kept as a
        // fallback while the search goes on for one based where the flight leaves.
        std::size_t pick = used.size();
        for (std::size_t m = 0; m < used.size(); ++m) {
          if (used[m]) continue;
          if (pick == used.size()) pick = m;
          if (w.input.aircraft[members->second[m]].homePort == flight.from) {
            pick = m;
            break;
          }
        }
        // For a new day the flight is its own first leg, so one whose duration plus turnaround
        // exceeds 24 hours is refused even with aircraft to spare, and none is used up.
        if (pick == used.size() || !fits(flight.depart)) {
          result.unplaced.push_back(Unplaced{f, "pool-busy", ""});
          continue;
        }
        used[pick] = true;
        // The leg is added just below, so each day in the list has a first leg by the time the
        // next flight looks at it. Growing the vector may move the days, but chosen is looked up
        // afresh for every flight.
        days.push_back(Day{members->second[pick], flight.from, flight.depart, flight.depart, {}});
        chosen = &days.back();
      }
      chosen->legs.push_back(RotationLeg{f, flight.from, flight.to, flight.depart, flight.arrive});
      chosen->at = flight.to;
      chosen->ready = flight.arrive + options.turnaroundSeconds;
      chosen->waiting = flight.arrive;
    }
    for (Day& d : days) result.rotations.push_back(Rotation{d.aircraft, std::move(d.legs)});
  }
  return result;
}

// The fixed seed gives the same pools on every run, so a failing round can be repeated by its
// number.
TEST(Rotations, RandomPoolsAreChainedAsThePlainRuleChainsThem) {
  std::mt19937 random(2027);
  const std::vector<std::string> airports = {"HUB", "SPA", "SPB", "SPC", "FAR"};
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int round = 0; round < 300; ++round) {
    World w;
    const std::size_t pools = 1 + pick(3);
    for (std::size_t p = 0; p < pools; ++p) {
      const std::string pool = "P" + std::to_string(p);
      // Every tenth round draws up to 60 aircraft, the others up to 12, so both crowded and roomy
      // pools occur.
      const std::size_t members = 1 + pick(round % 10 == 0 ? 60 : 12);
      for (std::size_t m = 0; m < members; ++m)
        w.Aircraft(pool, pool + "-" + std::to_string(m), airports[pick(airports.size())]);
      const std::size_t flights = pick(120);
      for (std::size_t f = 0; f < flights; ++f) {
        const std::size_t from = pick(airports.size());
        // Adding 1 to 4 modulo 5 never gives the departure airport itself: from 3 with a draw of 2
        // leads to 6 % 5 = 1.
        const std::size_t to = (from + 1 + pick(airports.size() - 1)) % airports.size();
        // On quarter hours so that times tie; now and then longer than a day.
        const double depart = static_cast<double>(pick(96)) / 4;
        // One flight in twenty lasts 23.5 to 25.25 hours, either side of the limit: 23.5 hours
        // with a 30-minute turnaround just fits, with 45 minutes it does not.
        const double hours = pick(20) == 0 ? 23.5 + static_cast<double>(pick(8)) / 4
                                           : 0.25 * static_cast<double>(1 + pick(16));
        w.Flight(pool, airports[from], depart, airports[to], depart + hours);
      }
    }
    // Puts an unknown pool into each round, even one that draws no other flights.
    w.Flight("NOBODY", "HUB", 8, "SPA", 9);
    RotationOptions options;
    options.turnaroundSeconds = static_cast<int64_t>(pick(5)) * 15 * 60;
    const RotationResult got = w.Build(options);
    const RotationResult want = PlainRotations(w, options);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(got.rotations.size(), want.rotations.size());
    for (std::size_t r = 0; r < got.rotations.size(); ++r) {
      EXPECT_EQ(got.rotations[r].aircraft, want.rotations[r].aircraft) << "rotation " << r;
      // Legs are compared by flight index, which also tells apart flights with equal airports and
      // times.
      std::vector<std::size_t> gotLegs, wantLegs;
      for (const RotationLeg& leg : got.rotations[r].legs) gotLegs.push_back(leg.flight);
      for (const RotationLeg& leg : want.rotations[r].legs) wantLegs.push_back(leg.flight);
      EXPECT_EQ(gotLegs, wantLegs) << "rotation " << r;
    }
    ASSERT_EQ(got.unplaced.size(), want.unplaced.size());
    for (std::size_t u = 0; u < got.unplaced.size(); ++u) {
      EXPECT_EQ(got.unplaced[u].flight, want.unplaced[u].flight);
      EXPECT_EQ(got.unplaced[u].reason, want.unplaced[u].reason);
    }
  }
}

}  // namespace
