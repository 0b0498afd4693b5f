// A hub whose busiest hour needs several runways, imported whole: the
// configuration it gets, flights that land on two runways a spacing apart
// and take off from a third, delays that never move a flight earlier, flights
// left out when no slot comes within the largest delay, and the --runway
// values it refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "import/import_fixtures.h"
#include "test_support/scratch_dir.h"
#include "tools/bgl/schedule_checks.h"
#include "tools/import/import_world.h"

namespace {

using namespace fgimport;
using import_fixtures::kRunwayHub;
using import_fixtures::kRunwaySpoke;

constexpr double kFeetPerDegree = 60 * 6077.0;

ImportOptions Options(const std::string& root) {
  ImportOptions o;
  o.traffic = {root + "/AI/Traffic"};
  o.aptDat = root + "/Airports/apt.dat";
  return o;
}

const AirportSummary& Summary(const ImportResult& r, const std::string& icao) {
  for (const AirportSummary& s : r.report.airportSummaries) {
    if (s.icao == icao) return s;
  }
  throw std::runtime_error("no summary of " + icao);
}

// The hub's runway a point lies on, by its distance north of 52 N: "north", "middle", "south".
std::string RunwayAt(double latitudeDeg) {
  const double north = (latitudeDeg - import_fixtures::kRunwayHubLat) * kFeetPerDegree;
  if (std::fabs(north - import_fixtures::kRunwayHubSpacingFeet) < 100) return "north";
  if (std::fabs(north) < 100) return "middle";
  if (std::fabs(north + import_fixtures::kRunwayHubSpacingFeet) < 100) return "south";
  return "off the parallels";
}

class RunwayWorldTest : public ::testing::Test {
 protected:
  void SetUp() override { root_ = ScratchDir("runway_world"); }
  std::string root_;
};

TEST_F(RunwayWorldTest, ABusyHubLandsOnTwoRunwaysASpacingApartAndTakesOffFromAThird) {
  import_fixtures::WriteRunwayHubData(root_, import_fixtures::RushHourTraffic(40));
  const ImportResult result = ImportWorld(Options(root_));
  ASSERT_TRUE(result.usable) << result.refused << result.failure;
  std::vector<schedule::Error> errors;
  schedule::ValidateSchedule(result.schedule, &errors);
  ASSERT_TRUE(errors.empty()) << schedule::FormatError(errors.front());
  EXPECT_EQ(result.report.importedFlights, 82u);

  // The three parallels into the westerly wind; the crossing runway is not used.
  const AirportSummary& hub = Summary(result, kRunwayHub);
  std::set<std::string> landing(hub.landingRunways.begin(), hub.landingRunways.end());
  EXPECT_EQ(landing, (std::set<std::string>{"27R", "27C"})) << hub.runwayRule;  // nearer the stands
  EXPECT_EQ(hub.takeoffRunways, std::vector<std::string>{"27L"}) << hub.runwayRule;
  // The spoke has one runway for everything.
  EXPECT_EQ(Summary(result, kRunwaySpoke).landingRunways, std::vector<std::string>{"27"});

  // Paths by airport and flight number.
  std::map<std::pair<std::string, uint32_t>, const schedule::Path*> arrivals, departures;
  for (const schedule::Path& p : result.schedule.paths) {
    for (uint32_t n : p.flightNumbers) (p.code == 'A' ? arrivals : departures)[{p.icao, n}] = &p;
  }
  std::map<std::string, std::vector<int64_t>> touchdowns;  // by the hub's runway
  std::set<std::string> takeoffRunways;
  for (const schedule::Plan& plan : result.schedule.plans) {
    const std::size_t n = plan.legs.size();
    for (std::size_t i = 0; i < n; ++i) {
      const schedule::Leg& leg = plan.legs[i];
      if (leg.positioning) continue;
      const schedule::Leg& before = plan.legs[(i + n - 1) % n];
      if (leg.destination == kRunwayHub) {
        // The rush hour held on the stand at the spoke: within the hour after 08:00.
        if (plan.tailNumber.rfind("D-ARO", 0) != 0) {
          EXPECT_GE(leg.departSeconds, 8 * 3600u) << plan.tailNumber;
          EXPECT_LE(leg.departSeconds, 9 * 3600u) << plan.tailNumber;
        }
        const auto path = arrivals.find({kRunwayHub, leg.flightNumber});
        ASSERT_NE(path, arrivals.end()) << plan.tailNumber << " " << leg.flightNumber;
        touchdowns[RunwayAt(path->second->latitudeDeg)].push_back(leg.arriveSeconds + 450);
      } else {
        const auto path = departures.find({kRunwayHub, before.flightNumber});
        ASSERT_NE(path, departures.end()) << plan.tailNumber << " " << before.flightNumber;
        takeoffRunways.insert(RunwayAt(path->second->nodes.back().latitudeDeg));
      }
    }
  }
  EXPECT_EQ(takeoffRunways, std::set<std::string>{"south"});
  ASSERT_EQ(touchdowns.size(), 2u);
  for (auto& [runway, times] : touchdowns) {
    SCOPED_TRACE(runway);
    EXPECT_GE(times.size(), 15u);  // the two take turns
    std::sort(times.begin(), times.end());
    for (std::size_t k = 1; k < times.size(); ++k) EXPECT_GE(times[k] - times[k - 1], 90) << k;
  }
  // The delays the report gives: flights held at the spoke, none longer than an hour.
  const AirportSummary& spoke = Summary(result, kRunwaySpoke);
  EXPECT_FALSE(spoke.delays.empty());
  EXPECT_LE(*std::max_element(spoke.delays.begin(), spoke.delays.end()), 3600);
  EXPECT_EQ(result.report.closerThanSpacing, 0u);
  const std::string text = FormatReport(result.report, result.issues);
  EXPECT_NE(text.find("EPPP: 27"), std::string::npos) << text;
}

TEST_F(RunwayWorldTest, FlightsThatFindNoSlotWithinTheHourAreLeftOutAndNamed) {
  // 45 arrivals at one minute on one runway named for everything: 90 s apart
  // on the data file's clock of 24 h / 8192 steps is 9 steps, 94.9 s: the
  // first lands on time, 38 more within the hour, the last six find no slot.
  import_fixtures::WriteRunwayHubData(root_, import_fixtures::RushHourTraffic(45));
  ImportOptions options = Options(root_);
  options.runways[kRunwayHub] = "27C";
  const ImportResult result = ImportWorld(options);
  ASSERT_TRUE(result.usable) << result.refused;
  EXPECT_EQ(Summary(result, kRunwayHub).landingRunways, std::vector<std::string>{"27C"});
  ASSERT_EQ(result.report.notImported.count("no-slot"), 1u);
  EXPECT_EQ(result.report.notImported.at("no-slot"), 6u);
  EXPECT_EQ(result.report.importedFlights, 86u);
  const std::string example = result.report.notImportedExamples.at("no-slot").front();
  EXPECT_NE(example.find("TST.xml:"), std::string::npos) << example;
  EXPECT_NE(example.find("ESSS-EPPP 08:00:00 (D-AR"), std::string::npos) << example;
  std::size_t realLegs = 0;
  for (const schedule::Plan& plan : result.schedule.plans) {
    for (const schedule::Leg& leg : plan.legs) realLegs += leg.positioning ? 0 : 1;
  }
  EXPECT_EQ(realLegs, result.report.importedFlights);
  const std::string text = FormatReport(result.report, result.issues);
  EXPECT_NE(text.find("6 no-slot"), std::string::npos) << text;
}

TEST_F(RunwayWorldTest, NamedRunwaysAreUsedAndThoseThatCrossOrAreNotThereRefused) {
  import_fixtures::WriteRunwayHubData(root_, import_fixtures::RushHourTraffic(4));
  const struct {
    const char* value;
    std::vector<std::string> landing, takeoff;
    const char* refused;  // a part of the refusal, or "" for none
  } cases[] = {
      {"27C/27L", {"27C"}, {"27L"}, ""},
      {"27R,27C/27L,27C", {"27R", "27C"}, {"27L", "27C"}, ""},
      {"27R,18/27L", {}, {}, "--runway EPPP=27R,18/27L: at EPPP runways 27R and 18 cross"},
      {"27R/36", {}, {}, "runways 27R and 36 cross"},
      {"27R/99", {}, {}, "--runway EPPP=27R/99: EPPP has no runway end 99"},
      {"27R,27C,27L/36", {}, {}, "at most 2 landing and 2 take-off runways"},
      {"27R//27L", {}, {}, "wants END or LANDING[,LANDING]/TAKEOFF[,TAKEOFF]"},
  };
  for (const auto& c : cases) {
    ImportOptions options = Options(root_);
    options.runways[kRunwayHub] = c.value;
    const ImportResult result = ImportWorld(options);
    if (*c.refused) {
      EXPECT_FALSE(result.usable) << c.value;
      EXPECT_NE(result.refused.find(c.refused), std::string::npos) << c.value << ": " << result.refused;
      EXPECT_TRUE(result.schedule.plans.empty()) << c.value;
      continue;
    }
    ASSERT_TRUE(result.usable) << c.value << ": " << result.refused;
    EXPECT_EQ(Summary(result, kRunwayHub).landingRunways, c.landing) << c.value;
    EXPECT_EQ(Summary(result, kRunwayHub).takeoffRunways, c.takeoff) << c.value;
  }
}

}  // namespace
