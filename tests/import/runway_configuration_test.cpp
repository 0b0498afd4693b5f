// The runways of an airport for its busiest hour: one for both at a quiet
// field, parallel runways that do not cross at a busy one, landings on those
// nearer the stands; and the --runway values read.

#include "tools/import/runway_configuration.h"

#include <gtest/gtest.h>

#include <fstream>

#include "import/import_fixtures.h"
#include "test_support/scratch_dir.h"

namespace {

using namespace fgimport;

std::vector<std::string> Names(const std::vector<RunwayUse>& uses) {
  std::vector<std::string> names;
  for (const RunwayUse& u : uses) names.push_back(u.name);
  return names;
}

class RunwayConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dir = ScratchDir("runway_configuration");
    std::ofstream(dir + "/apt.dat") << import_fixtures::RunwayHubAptText(40);
    apt_ = ReadAptDat(dir + "/apt.dat", nullptr, &issues_);
  }
  const AptAirport& Airport(const std::string& icao) const {
    for (const AptAirport& a : apt_.airports) {
      if (a.icao == icao) return a;
    }
    throw std::runtime_error("no airport " + icao);
  }
  AptData apt_;
  IssueLog issues_;
};

TEST_F(RunwayConfigurationTest, TheBusiestHourGivesTheRunwaysAndTheLayoutWhichOnes) {
  const struct {
    const char* airport;
    RunwayDemand demand;
    std::vector<std::string> landing, takeoff;
  } cases[] = {
      // Quiet: the runway of today's rule for both (the longest, the first of equals, into the west wind).
      {"EPPP", {20, 20}, {"27R"}, {"27R"}},
      // More than 40 movements: one of each, two parallels, the one nearer the stands for landings.
      {"EPPP", {25, 20}, {"27R"}, {"27C"}},
      // Two landing runways and one for take-offs: the three parallels, not the one across them.
      {"EPPP", {31, 40}, {"27R", "27C"}, {"27L"}},
      {"EPPP", {10, 41}, {"27R"}, {"27C", "27L"}},
      // Two and two: four only with the crossing one, so the three parallels, two to the busier side.
      {"EPPP", {60, 50}, {"27R", "27C"}, {"27L"}},
      {"EPPP", {20, 70}, {"27R"}, {"27C", "27L"}},
      // A field of one runway uses it for everything, however busy.
      {"ESSS", {60, 60}, {"27"}, {"27"}},
  };
  for (const auto& c : cases) {
    AirportGround ground = *BuildAirportGround(Airport(c.airport), nullptr, "", &issues_);
    const RunwayConfiguration config = ConfigureRunways(&ground, Airport(c.airport), c.demand, nullptr);
    const std::string what = std::string(c.airport) + " " + std::to_string(c.demand.landings) + "/" +
                             std::to_string(c.demand.takeoffs);
    EXPECT_EQ(Names(config.landing), c.landing) << what << ": " << config.rule;
    EXPECT_EQ(Names(config.takeoff), c.takeoff) << what << ": " << config.rule;
    EXPECT_EQ(ground.runway.name, c.landing.front()) << what;  // the runway in use
  }
}

TEST(RunwayConfiguration, NamedRunwaysRead) {
  const struct {
    const char* value;
    bool read;
    std::vector<std::string> landing, takeoff;
  } cases[] = {
      {"18R", true, {"18R"}, {"18R"}},
      {"18R/24", true, {"18R"}, {"24"}},
      {"18R,18C/24,36L", true, {"18R", "18C"}, {"24", "36L"}},
      {"18R,18C,06/24", true, {"18R", "18C", "06"}, {"24"}},  // too many a side: the option check says so
      {"18R//24", false, {}, {}},
      {"18R/", false, {}, {}},
      {"/24", false, {}, {}},
      {"18R,/24", false, {}, {}},
  };
  for (const auto& c : cases) {
    const std::optional<NamedRunways> named = ParseNamedRunways(c.value);
    ASSERT_EQ(named.has_value(), c.read) << c.value;
    if (!named) continue;
    EXPECT_EQ(named->landing, c.landing) << c.value;
    EXPECT_EQ(named->takeoff, c.takeoff) << c.value;
  }
}

TEST(RunwayConfiguration, RunwaysCrossWhereTheirCentreLinesMeet) {
  auto runway = [](double x1, double y1, double x2, double y2) {
    RunwayUse r;
    r.start = {x1, y1};
    r.end = {x2, y2};
    return r;
  };
  const struct {
    const char* name;
    RunwayUse a, b;
    bool cross;
  } cases[] = {
      {"an X", runway(0, 0, 10, 10), runway(0, 10, 10, 0), true},
      {"a T", runway(0, 0, 10, 0), runway(5, 0, 5, 10), true},
      {"parallels", runway(0, 0, 10, 0), runway(0, 5, 10, 5), false},
      {"in line", runway(0, 0, 10, 0), runway(20, 0, 30, 0), false},
      {"a V apart", runway(0, 0, 10, 0), runway(12, 1, 20, 10), false},
      {"one beyond the other's end", runway(0, 0, 10, 0), runway(11, -5, 11, 5), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunwaysCross(c.a, c.b), c.cross) << c.name;
    EXPECT_EQ(RunwaysCross(c.b, c.a), c.cross) << c.name;
  }
}

}  // namespace
