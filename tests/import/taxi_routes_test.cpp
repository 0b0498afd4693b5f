// Arrival and departure paths: on the runway in use, over the network's arcs
// where there is one, beside the runway where there is none, to and from the
// stand; and the choice of the runway.

#include "tools/import/taxi_routes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "import/ground_fixture.h"
#include "tools/import/runway_choice.h"

namespace {

using namespace fgimport;

// Whether p lies on the runway in use: within its width of the centre line, between its ends.
bool OnRunway(const RunwayUse& r, LocalPoint p) {
  const double along = r.AlongOf(p);
  return std::fabs(r.RightOf(p)) < r.widthFeet / 2 + 1 && along > -1 && along < r.lengthFeet + 1;
}

bool IsNetworkVertex(const AirportGround& g, LocalPoint p) {
  for (int v = 0; v < g.graph.Size(); ++v) {
    if (Distance(g.graph.Point(v), p) < 0.01) return true;
  }
  return false;
}

void ExpectArrivalShape(const AirportGround& g, const TaxiRoute& route, int standIndex) {
  const RunwayUse& r = g.runway;
  const Stand& stand = g.stands[static_cast<std::size_t>(standIndex)];
  ASSERT_GE(route.nodes.size(), 3u);
  EXPECT_TRUE(OnRunway(r, route.reference));  // touchdown
  EXPECT_NEAR(r.AlongOf(route.reference), r.displacedFeet + 1000, 1);
  const RouteNode& roll = route.nodes.front();
  EXPECT_TRUE(roll.fixedHeading);
  EXPECT_NEAR(roll.headingRad, r.headingRad, 1e-9);  // the approach pattern follows the runway
  EXPECT_TRUE(OnRunway(r, roll.position));
  EXPECT_GT(r.AlongOf(roll.position), r.AlongOf(route.reference) + 1500);
  const RouteNode& parked = route.nodes.back();
  EXPECT_EQ(parked.kind, 1u);
  EXPECT_LT(Distance(parked.position, stand.position), 0.01);
  EXPECT_NEAR(parked.headingRad, stand.headingRad, 1e-9);
}

void ExpectDepartureShape(const AirportGround& g, const TaxiRoute& route, int standIndex) {
  const RunwayUse& r = g.runway;
  ASSERT_GE(route.nodes.size(), 3u);
  EXPECT_LT(Distance(route.reference, g.stands[static_cast<std::size_t>(standIndex)].position), 0.01);
  const RouteNode& lineUp = route.nodes[route.nodes.size() - 2];
  const RouteNode& roll = route.nodes.back();
  EXPECT_EQ(lineUp.kind, 22u);
  EXPECT_TRUE(OnRunway(r, lineUp.position));
  EXPECT_EQ(roll.kind, 30u);
  EXPECT_TRUE(roll.fixedHeading);
  EXPECT_NEAR(roll.headingRad, r.headingRad, 1e-9);
  EXPECT_TRUE(OnRunway(r, roll.position));
  EXPECT_GT(r.AlongOf(roll.position) - r.AlongOf(lineUp.position), 3000);
  for (std::size_t i = 0; i + 2 < route.nodes.size(); ++i) EXPECT_NE(route.nodes[i].kind, 30u);
}

TEST(TaxiRoutes, OverTheGroundNetworkFromTheRunwayToTheStandAndBack) {
  import_fixtures::FixtureAirports airports;
  const AirportGround hub = airports.Ground(import_fixtures::kHub, true, "09");
  ASSERT_EQ(hub.network, "ground network");
  for (int s = 0; s < 3; ++s) {
    const TaxiRoute in = DrawnArrivalRoute(hub, s, RouteAircraft{});
    const TaxiRoute out = DrawnDepartureRoute(hub, s, RouteAircraft{});
    EXPECT_TRUE(in.overNetwork);
    EXPECT_TRUE(out.overNetwork);
    ExpectArrivalShape(hub, in, s);
    ExpectDepartureShape(hub, out, s);
    // Between the runway and the stand every point is a node of the network.
    for (std::size_t i = 1; i + 2 < in.nodes.size(); ++i)
      EXPECT_TRUE(IsNetworkVertex(hub, in.nodes[i].position)) << i;
    for (std::size_t i = 0; i + 2 < out.nodes.size(); ++i)
      EXPECT_TRUE(IsNetworkVertex(hub, out.nodes[i].position)) << i;
    EXPECT_GT(in.seconds, 0);
  }
  // The turn-off is the first runway node past the roll-out: 6,500 ft from the 09 threshold.
  const TaxiRoute in = DrawnArrivalRoute(hub, 0, RouteAircraft{});
  EXPECT_NEAR(hub.runway.AlongOf(in.nodes.front().position), 6500, 1);
  // The line-up follows the entry nearest the start: 500 ft in, 150 ft on.
  const TaxiRoute out = DrawnDepartureRoute(hub, 0, RouteAircraft{});
  EXPECT_NEAR(hub.runway.AlongOf(out.nodes[out.nodes.size() - 2].position), 650, 1);
}

TEST(TaxiRoutes, BesideTheRunwayWhereThereIsNoNetwork) {
  import_fixtures::FixtureAirports airports;
  for (const char* icao : {import_fixtures::kRampSpoke, import_fixtures::kBareSpoke}) {
    AirportGround g = airports.Ground(icao);
    EXPECT_EQ(g.network, "none");
    if (g.stands.empty()) g.AddGeneratedStand(18);
    const int stand = 0;
    const TaxiRoute in = DrawnArrivalRoute(g, stand, RouteAircraft{});
    const TaxiRoute out = DrawnDepartureRoute(g, stand, RouteAircraft{});
    EXPECT_FALSE(in.overNetwork);
    ExpectArrivalShape(g, in, stand);
    ExpectDepartureShape(g, out, stand);
    // The parallel taxiway lies on the stand's side.
    const double side = g.runway.RightOf(g.stands[0].position) > 0 ? 1 : -1;
    EXPECT_GT(side * g.runway.RightOf(in.nodes[1].position), 250) << icao;
    EXPECT_GT(side * g.runway.RightOf(out.nodes[0].position), 250) << icao;
  }
}

TEST(TaxiRoutes, LongStraightDepartureTaxiingRunsFast) {
  import_fixtures::FixtureAirports airports;
  const AirportGround hub = airports.Ground(import_fixtures::kHub, true, "09");
  const TaxiRoute out = DrawnDepartureRoute(hub, 2, RouteAircraft{});
  EXPECT_EQ(out.nodes.front().kind, 0u);  // off the stand slowly
  for (std::size_t i = 1; i + 2 < out.nodes.size(); ++i) {
    const double feet = Distance(out.nodes[i - 1].position, out.nodes[i].position);
    EXPECT_EQ(out.nodes[i].kind, feet >= 300 ? 22u : 0u) << i;
  }
  EXPECT_NEAR(DepartureSeconds(out), out.seconds, 1e-9);
}

TEST(RunwayChoice, LongestRunwayIntoThePrevailingWindOrTheOneNamed) {
  import_fixtures::FixtureAirports airports;
  const AptAirport& spoke = airports.Airport(import_fixtures::kBareSpoke);
  const LocalFrame frame(49.41, 7.415);
  // 04/22 at 49 N: the westerlies make it 22.
  auto use = ChooseRunway(spoke, frame, 49.41, "");
  ASSERT_TRUE(use);
  EXPECT_EQ(use->name, "22");
  // In the trade winds the same runway is used from the other end.
  EXPECT_EQ(ChooseRunway(spoke, frame, 20.0, "")->name, "04");
  EXPECT_EQ(ChooseRunway(spoke, frame, 49.41, "04")->name, "04");
  EXPECT_FALSE(ChooseRunway(spoke, frame, 49.41, "99"));
  AptAirport none = spoke;
  none.runways.clear();
  EXPECT_FALSE(ChooseRunway(none, frame, 49.41, ""));
}

TEST(RunwayChoice, WithANetworkTheRunwayIsTheOneItsRoutesReach) {
  import_fixtures::FixtureAirports airports;
  // The rule alone gives 27 (west); the network's routes decide between 09 and 27 by taxi time.
  AirportGround hub = airports.Ground(import_fixtures::kHub);
  EXPECT_EQ(hub.runway.name, "27");
  ChooseRunwayByRoutes(&hub, airports.Airport(import_fixtures::kHub));
  EXPECT_EQ(hub.runway.rule, "shortest taxi over the network");
  const TaxiRoute in = ArrivalRoute(hub, 0, RouteAircraft{});
  const TaxiRoute out = DepartureRoute(hub, 0, RouteAircraft{});
  EXPECT_TRUE(in.overNetwork && out.overNetwork);
  // A runway named by the user stays.
  AirportGround named = airports.Ground(import_fixtures::kHub, true, "09");
  ChooseRunwayByRoutes(&named, airports.Airport(import_fixtures::kHub));
  EXPECT_EQ(named.runway.name, "09");
}

}  // namespace
