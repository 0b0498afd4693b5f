// Runways told from landing and take-off lines built in code: one runway per
// heading and centre line, named by the number of the true heading, with L,
// C, R for parallels; and the runway an aircraft stands on.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim/runway/runways.h"

namespace {

constexpr double kLat = 47.0, kLon = 8.0, kElevationFt = 1300;
constexpr double kDegrees = 3.141592653589793 / 180.0;
constexpr double kFeetPerDegree = 60.0 * 6077.0;

const std::vector<sim::MapAirport> kAirports = {{"WRHB", kLat, kLon, kElevationFt}};

// A point so many feet east and north of the airport.
std::pair<double, double> At(double eastFt, double northFt) {
  return {kLat + northFt / kFeetPerDegree, kLon + eastFt / (kFeetPerDegree * std::cos(kLat * kDegrees))};
}

// A line on heading `headingDeg` through the point `acrossFt` to the right of the airport's reference
// point (as seen along that heading), beginning `alongFt` along it.
sim::RunwayLine Line(double headingDeg, double acrossFt, double alongFt = 0,
                     sim::LineUse use = sim::LineUse::kLanding, const std::string& icao = "WRHB") {
  const double h = headingDeg * kDegrees;
  const auto [lat, lon] =
      At(acrossFt * std::cos(h) + alongFt * std::sin(h), -acrossFt * std::sin(h) + alongFt * std::cos(h));
  return sim::RunwayLine{icao, use, lat, lon, h, 8000};
}

struct NamingCase {
  const char* what;
  std::vector<sim::RunwayLine> lines;
  std::vector<std::string> labels;  // by label
};

TEST(RunwayNames, NumbersOfTheTrueHeadingAndSidesOfParallels) {
  const NamingCase cases[] = {
      {"236 degrees", {Line(236, 0)}, {"24"}},
      {"just past a half", {Line(235.1, 0)}, {"24"}},
      {"north, by 4 degrees", {Line(4, 0)}, {"36"}},
      {"north, by 355 degrees", {Line(355, 0)}, {"36"}},
      {"one digit", {Line(62, 0)}, {"06"}},
      {"both directions of one strip", {Line(56, 0), Line(236, 0)}, {"06", "24"}},
      {"lines 100 ft apart are one runway", {Line(236, 0), Line(236, 100, 3000)}, {"24"}},
      {"headings 3 degrees apart are one runway", {Line(236, 0), Line(239, 0)}, {"24"}},
      {"lines 1200 ft apart are parallels", {Line(236, 0), Line(236, 1200)}, {"24L", "24R"}},
      {"a landing and a take-off line of one runway",
       {Line(236, 0), Line(236, 20, -500, sim::LineUse::kTakeOff)},
       {"24"}},
      {"three parallels", {Line(236, 1000), Line(236, -1000), Line(236, 0)}, {"24C", "24L", "24R"}},
      {"an airport the schedule does not have", {Line(236, 0, 0, sim::LineUse::kLanding, "ZZZZ")}, {}},
  };
  for (const NamingCase& c : cases) {
    const std::vector<sim::Runway> runways = sim::RunwaysOf(c.lines, kAirports);
    std::vector<std::string> labels;
    for (const sim::Runway& r : runways) labels.push_back(r.label);
    EXPECT_EQ(labels, c.labels) << c.what;
  }
}

TEST(RunwayNames, LeftIsLeftAlongTheHeadingAndTheHeadingIsTheMean) {
  // 24R lies to the right of the landing direction (north-west of 24L for 236 degrees).
  const std::vector<sim::Runway> runways =
      sim::RunwaysOf({Line(236, 0), Line(236, 1200), Line(238, 1210, 2000)}, kAirports);
  ASSERT_EQ(runways.size(), 2u);
  EXPECT_EQ(runways[0].label, "24L");
  EXPECT_EQ(runways[1].label, "24R");
  EXPECT_GT(runways[1].latitudeDeg, runways[0].latitudeDeg);
  EXPECT_LT(runways[1].longitudeDeg, runways[0].longitudeDeg);
  EXPECT_NEAR(runways[0].headingDeg, 236.0, 1e-9);
  EXPECT_NEAR(runways[1].headingDeg, 237.0, 1e-6);
  EXPECT_EQ(runways[0].landingLines, 1);
  EXPECT_EQ(runways[1].landingLines, 2);
  EXPECT_EQ(runways[0].elevationFt, kElevationFt);
}

TEST(RunwayNames, TheRunwayAnAircraftStandsOn) {
  const std::vector<sim::Runway> runways = sim::RunwaysOf({Line(236, 0), Line(236, 1200)}, kAirports);
  ASSERT_EQ(runways.size(), 2u);
  struct Case {
    const char* what;
    double acrossFt, alongFt, altitudeFt, headingDeg;
    std::optional<std::size_t> runway;
  };
  const Case cases[] = {
      {"on 24L's touchdown point", 0, 0, kElevationFt + 10, 236, 0},
      {"rolling down 24R", 1180, 6000, kElevationFt + 5, 236.5, 1},
      {"past 24R's end by a frame's roll", 1200, 8000 + 1000, kElevationFt + 10, 236, 1},
      {"between the two", 600, 2000, kElevationFt + 10, 236, std::nullopt},
      {"the other way", 0, 2000, kElevationFt + 10, 56, std::nullopt},
      {"over it", 0, 2000, kElevationFt + 500, 236, std::nullopt},
      {"far beyond its end", 0, 20000, kElevationFt + 10, 236, std::nullopt},
  };
  for (const Case& c : cases) {
    const double h = 236 * kDegrees;
    const auto [lat, lon] = At(c.acrossFt * std::cos(h) + c.alongFt * std::sin(h),
                               -c.acrossFt * std::sin(h) + c.alongFt * std::cos(h));
    EXPECT_EQ(sim::RunwayAt(runways, lat, lon, c.altitudeFt, c.headingDeg * kDegrees), c.runway) << c.what;
  }
}

}  // namespace
