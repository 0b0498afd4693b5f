// Circuits per registration from FlightGear's pools: chains that close,
// flights no aircraft of the pool can fly.

#include "tools/import/rotations.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace fgimport;

// These tests build small days of flights in memory and check how BuildRotations shares them among
// the aircraft of each pool. A World gathers aircraft and flights, then its Build resolves the
// pools and asks for all flights to be placed. Times are written in hours and kept in seconds, so
// kHour links the two.
constexpr int64_t kHour = 3600;

// Add aircraft and flights before calling Build. Build stores nothing in the World, so a test can
// run it again with other options.
struct World {
  TrafficInput input;
  DaySelection day;

  void Aircraft(const std::string& pool, const std::string& registration, const std::string& home) {
    FgAircraft a;
    a.pool = pool;
    a.registration = registration;
    a.homePort = home;
    // The line number is the aircraft's place in the list, counted from 1, so the first one is
    // t.xml:1.
    a.at = SourceRef{"t.xml", static_cast<long>(input.aircraft.size() + 1)};
    input.aircraft.push_back(a);
  }
  // Hours may be fractions, and an arrival after midnight counts on past 24: 24.25 becomes 87,300
  // seconds.
  void Flight(const std::string& pool, const std::string& from, double departHours, const std::string& to,
              double arriveHours) {
    DayFlight f;
    // Read before the push, so it equals the flight's own index, starting at 0.
    f.source = day.flights.size();
    f.pool = pool;
    f.callsign = "F" + std::to_string(day.flights.size());
    f.from = from;
    f.to = to;
    f.depart = static_cast<int64_t>(departHours * kHour);
    f.arrive = static_cast<int64_t>(arriveHours * kHour);
    day.flights.push_back(f);
  }
  // Issues from PoolsOf are dropped here; a test that checks them calls PoolsOf itself.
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
  // The day ends at SPK and stays that way: no leg home is added to the rotation.
  EXPECT_EQ(Route(r.rotations[0]), (std::vector<std::string>{"HUB-SPK", "SPK-HUB", "HUB-SPK"}));
}

TEST(Rotations, FlightsNoAircraftOfThePoolCanFlyAreReported) {
  World w;
  w.Aircraft("P", "D-AAAA", "HUB");
  w.Flight("P", "HUB", 10, "SPK", 11);
  w.Flight("P", "HUB", 10.25, "OTH", 11);  // the only aircraft has just left
  w.Flight("P", "SPK", 11.25, "HUB", 12);  // back before its turnaround is over
  w.Flight("Q", "HUB", 9, "SPK", 10);      // a pool without aircraft
  const RotationResult r = w.Build();
  ASSERT_EQ(r.rotations.size(), 1u);
  // The 10:00 flight takes the only aircraft. It reaches SPK at 11:00, and 15 minutes are too few
  // for the 11:15 departure.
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
  w.Flight("P", "HUB", 23, "SPK", 24 + 5.75);  // lands 05:45 next day: 15 min before the first departure
  const RotationResult r = w.Build();
  ASSERT_EQ(r.rotations.size(), 2u);  // so a second aircraft flies it
  EXPECT_EQ(Route(r.rotations[1]), (std::vector<std::string>{"HUB-SPK"}));
  // With a shorter turnaround the first aircraft can fly it.
  RotationOptions quick;
  // Landing at 29.75 h is 05:45 on the next day, 900 seconds before the 06:00 departure. That gap
  // is shorter than the default turnaround but longer than these 600 seconds.
  quick.turnaroundSeconds = 10 * 60;
  EXPECT_EQ(w.Build(quick).rotations.size(), 1u);
}

TEST(Rotations, AFlightAcrossMidnightChainsOnTheNextDaysClock) {
  World w;
  w.Aircraft("P", "D-AAAA", "HUB");
  w.Flight("P", "HUB", 23.5, "SPK", 24.25);
  w.Flight("P", "SPK", 1, "HUB", 1.75);
  const RotationResult r = w.Build();
  ASSERT_EQ(r.rotations.size(), 1u);
  // The 23:30 flight lands at 00:15, 45 minutes before the 01:00 departure from SPK. Legs are
  // listed by departure within the day, so the circuit starts at SPK although the aircraft is
  // based at HUB.
  EXPECT_EQ(Route(r.rotations[0]), (std::vector<std::string>{"SPK-HUB", "HUB-SPK"}));
}

TEST(Rotations, NewDaysStartWithAircraftBasedThereAndPreferAircraftThatCloseTheirDay) {
  World w;
  w.Aircraft("P", "D-AAAA", "HUB");
  w.Aircraft("P", "D-BBBB", "OTH");
  w.Aircraft("P", "D-CCCC", "SPK");
  w.Flight("P", "HUB", 6, "SPK", 7);    // a new day at HUB: D-AAAA, based there
  w.Flight("P", "OTH", 6, "SPK", 7.5);  // at OTH: D-BBBB
  w.Flight("P", "SPK", 9, "OTH", 10);   // D-AAAA has waited longer, but D-BBBB goes home
  w.Flight("P", "SPK", 10, "HUB", 11);  // and D-AAAA too
  const RotationResult r = w.Build();
  // D-CCCC gets no rotation: although it is based at SPK, the aircraft that arrived there at 07:00
  // and 07:30 take both departures.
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
  // Q loses one aircraft to the registration already held in P and the other to its empty
  // registration. A pool left with no aircraft has no entry at all.
  EXPECT_FALSE(pools.count("Q"));
  ASSERT_EQ(issues.Count("duplicate-registration"), 1u);
  // The message on the duplicate points back to the aircraft that had the registration first.
  EXPECT_NE(issues.Groups().at("duplicate-registration").examples[0].text.find("t.xml:1"), std::string::npos);
  EXPECT_EQ(issues.Count("no-registration"), 1u);
}

}  // namespace
