// Cruise speeds fitted to FlightGear's block times, and arrivals at the
// cruise's end, as the plug-in flies them.

#include "tools/import/timing_fit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/import/aircraft_types.h"

namespace {

using namespace fgimport;

LegFit Leg(double nm, int64_t depart, int64_t target, int64_t latest) {
  return LegFit{nm, depart, target, latest};
}

TEST(TimingFit, CruiseEndsAsThePluginFliesIt) {
  // 450 kt: feet per second held as a float, 6077 feet to the mile.
  const double speed = static_cast<float>(450 * 6077.0 / 3600.0);
  EXPECT_DOUBLE_EQ(CruiseEndSeconds(100, 450), 900 + 100 * 6077.0 / speed);
  EXPECT_DOUBLE_EQ(CruiseEndSeconds(0, 450), 900);
}

TEST(TimingFit, OneSpeedForAllLegsWithinTheTypesRange) {
  // 300 nm in 3600 s of cruise and 100 nm in 1200 s: 300 kt.
  const std::vector<LegFit> legs = {Leg(300, 0, 900 + 3600, 99999),
                                    Leg(100, 10000, 10000 + 900 + 1200, 99999)};
  EXPECT_EQ(FitCruiseKnots(legs, 450), 300);
  // Never below 60% or above 110% of the type's speed; rounded to 10 kt.
  EXPECT_EQ(FitCruiseKnots({Leg(50, 0, 900 + 3600, 99999)}, 450), 270);
  EXPECT_EQ(FitCruiseKnots({Leg(900, 0, 900 + 3600, 99999)}, 450), 500);
  EXPECT_EQ(FitCruiseKnots({Leg(333, 0, 900 + 3600, 99999)}, 450), 330);
  // Legs too short to cruise say nothing; the type's speed is left.
  EXPECT_EQ(FitCruiseKnots({Leg(30, 0, 930, 99999)}, 450), 450);
}

TEST(TimingFit, TheArrivalIsTheCruisesEndWithinTheLegsBounds) {
  const int knots = 300;
  const int64_t end = static_cast<int64_t>(std::llround(CruiseEndSeconds(100, knots)));
  EXPECT_EQ(FittedArrival(Leg(100, 1000, 1000 + 5000, 1000 + 9000), knots), 1000 + end);
  // Not past the latest arrival that still parks the aircraft before its next departure,
  EXPECT_EQ(FittedArrival(Leg(100, 1000, 1000 + 5000, 1000 + 1500), knots), 1000 + 1500);
  // and never before the departure.
  EXPECT_EQ(FittedArrival(Leg(100, 1000, 1000 + 5000, 900), knots), 1060);
}

TEST(TimingFit, MisfitsAreBinnedAndTheWorstKept) {
  MisfitDistribution d;
  for (double s : {-700.0, -600.0, -200.0, -40.0, 0.0, 29.9, 30.0, 500.0, 600.0, 2000.0})
    d.Add(Misfit{"x", s, 0}, 3);
  EXPECT_EQ(d.total, 10u);
  const std::size_t expected[MisfitDistribution::kBins] = {2, 1, 1, 2, 1, 1, 2};
  for (int b = 0; b < MisfitDistribution::kBins; ++b) EXPECT_EQ(d.counts[b], expected[b]) << b;
  ASSERT_EQ(d.worst.size(), 3u);
  EXPECT_EQ(d.worst[0].seconds, 2000);
  EXPECT_EQ(d.worst[1].seconds, -700);
}

TEST(AircraftTypes, SpeedsByTypeThenClass) {
  struct Case {
    const char* type;
    const char* klass;
    int knots;
  } cases[] = {
      {"320", "jet_transport", 450},
      {"A320-214", "", 450},
      {"77W", "heavy_jet", 490},
      {"388", "heavy_jet", 488},
      {"AT7", "turboprop_transport", 275},
      {"DH4", "", 360},
      {"c172", "light_aircraft", 120},
      {"XYZ", "turboprop_transport", 280},
      {"XYZ", "", 450},
  };
  for (const Case& c : cases) EXPECT_EQ(CruiseSpeedOf(c.type, c.klass).knots, c.knots) << c.type;
  EXPECT_EQ(DefaultFlightLevel(100, 450), 180);
  EXPECT_EQ(DefaultFlightLevel(3000, 450), 390);
  EXPECT_EQ(DefaultFlightLevel(100, 120), 30);
}

}  // namespace
