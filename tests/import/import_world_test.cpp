// The whole import on the hand-written world: what is flown and what is not,
// stands named by flight numbers, paths per stand, region and airline filters.

#include "tools/import/import_world.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "import/import_fixtures.h"
#include "test_support/scratch_dir.h"
#include "tools/bgl/schedule_checks.h"

namespace {

using namespace fgimport;

ImportOptions Options(const std::string& root) {
  ImportOptions o;
  o.traffic = {root + "/AI/Traffic"};
  o.aptDat = root + "/Airports/apt.dat";
  o.groundNets = root + "/AI/Airports";
  return o;
}

class ImportWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ScratchDir("import_world");
    import_fixtures::WriteFgData(root_);
  }
  std::string root_;
};

TEST_F(ImportWorldTest, FliesTheDayAndSaysWhatItLeftOut) {
  const ImportResult result = ImportWorld(Options(root_));
  ASSERT_TRUE(result.usable);
  const ImportReport& r = result.report;
  EXPECT_EQ(r.flightRecords, 15u);
  EXPECT_EQ(r.dayFlights, 14u);  // the Thursday flight is not flown on a Wednesday
  EXPECT_EQ(r.regionFlights, 14u);
  EXPECT_EQ(r.importedFlights, 12u);
  EXPECT_EQ(r.notImported.at("pool-busy"), 1u);
  EXPECT_EQ(r.notImported.at("unknown-airport"), 1u);
  EXPECT_EQ(r.missingAirports.at("EXXX"), 1u);
  ASSERT_EQ(r.notImportedExamples.at("pool-busy").size(), 1u);
  EXPECT_NE(r.notImportedExamples.at("pool-busy")[0].find("TST.xml:"), std::string::npos);
  EXPECT_NE(r.notImportedExamples.at("pool-busy")[0].find("TST301"), std::string::npos);
  EXPECT_EQ(r.plans, 5u);
  // D-ATSB's and D-ATSE's days end at EBBB (one leg home each); D-ATSA's ends at the hub after ECCC and
  // leaves for EBBB next: its night is broken by a pair out to ECCC and back.
  EXPECT_EQ(r.positioningLegs, 4u);
  EXPECT_EQ(r.groundNetworks, 1u);
  EXPECT_EQ(r.modelsDefault, 5u);
  // Every flight's arrival is at its cruise's end.
  EXPECT_EQ(r.afterFix.counts[3], r.afterFix.total);
  // The report names what it counted.
  const std::string text = FormatReport(r, result.issues);
  EXPECT_NE(text.find("imported: 12 of 14"), std::string::npos) << text;
  EXPECT_NE(text.find("EXXX (1)"), std::string::npos) << text;
}

TEST_F(ImportWorldTest, FlightNumbersNameStandsWithThePathsTheyNeed) {
  const ImportResult result = ImportWorld(Options(root_));
  const schedule::Schedule& s = result.schedule;
  std::vector<schedule::Error> errors;
  schedule::ValidateSchedule(s, &errors);
  ASSERT_TRUE(errors.empty()) << schedule::FormatError(errors.front());
  std::map<std::pair<std::string, uint32_t>, std::set<char>> paths;
  std::size_t records = 0;
  for (const schedule::Path& p : s.paths) {
    for (uint32_t number : p.flightNumbers) {
      const bool fresh = paths[{p.icao, number}].insert(p.code).second;
      EXPECT_TRUE(fresh) << p.icao << " " << number << " " << p.code;
      ++records;
    }
  }
  EXPECT_EQ(records, result.report.taxiPaths);
  // Stand k is flight k + 1 both ways; 5001 + k arrives there and leaves unseen; 10001 + k comes unseen.
  std::set<std::pair<std::string, uint32_t>> used;
  for (const schedule::Plan& plan : s.plans) {
    for (std::size_t i = 0; i < plan.legs.size(); ++i) {
      const schedule::Leg& leg = plan.legs[i];
      const schedule::Leg& next = plan.legs[(i + 1) % plan.legs.size()];
      const uint32_t fn = leg.flightNumber;
      if (fn == 0) {
        EXPECT_TRUE(leg.positioning && next.positioning) << plan.tailNumber;  // parks nowhere
        continue;
      }
      used.insert({leg.destination, fn});
      const std::set<char>& codes = paths[{leg.destination, fn}];
      const std::set<char> want = fn > 10000  ? std::set<char>{'D'}
                                  : fn > 5000 ? std::set<char>{'A'}
                                              : std::set<char>{'A', 'D'};
      EXPECT_EQ(codes, want) << plan.tailNumber << " " << leg.destination << " " << fn;
      EXPECT_EQ(fn > 5000 && fn <= 10000, !leg.positioning && next.positioning) << plan.tailNumber;
      // The real leg before a chain of positioning legs, and whether the chain ends elsewhere.
      std::size_t before = i;
      while (plan.legs[before].positioning) before = (before + plan.legs.size() - 1) % plan.legs.size();
      const bool closesElsewhere = leg.positioning && plan.legs[before].destination != leg.destination;
      EXPECT_EQ(fn > 10000, closesElsewhere) << plan.tailNumber;
    }
  }
  EXPECT_EQ(used.size(), paths.size());              // no path nobody uses
  EXPECT_LE(records, 4 * result.report.standsUsed);  // in proportion to the stands, not to the flights
  // The spoke with two stands needs a third while three aircraft stand there at once.
  bool spokeShort = false;
  for (const AirportSummary& a : result.report.standsShort)
    spokeShort |= a.icao == "EBBB" && a.generatedStands >= 1;
  EXPECT_TRUE(spokeShort);
}

TEST_F(ImportWorldTest, RegionAndAirlineFilters) {
  ImportOptions near = Options(root_);
  near.region.nearIcao = "EBBB";
  near.region.nearNm = 5;
  const ImportResult nearby = ImportWorld(near);
  EXPECT_EQ(nearby.report.regionFlights, 8u);  // the flights to and from EBBB
  EXPECT_EQ(nearby.report.plans, 4u);          // every aircraft that goes there, with its whole day
  EXPECT_GT(nearby.report.importedFlights, nearby.report.importedInRegion);

  ImportOptions box = Options(root_);
  box.region.box = std::array<double, 4>{49.0, 7.0, 49.8, 7.8};  // around ECCC
  EXPECT_EQ(ImportWorld(box).report.regionFlights, 5u);

  ImportOptions listed = Options(root_);
  listed.region.airports = {"ECCC"};
  EXPECT_EQ(ImportWorld(listed).report.regionFlights, 5u);

  ImportOptions other = Options(root_);
  other.airlines = {"XYZ"};
  const ImportResult none = ImportWorld(other);
  EXPECT_EQ(none.report.askedFlights, 0u);
  EXPECT_TRUE(none.schedule.plans.empty());
  EXPECT_NE(none.refused.find("--airline XYZ: no flight on Wednesday is of airline XYZ"), std::string::npos)
      << none.refused;

  ImportOptions lost = Options(root_);
  lost.region.nearIcao = "EZZZ";
  lost.region.nearNm = 50;
  const ImportResult unknown = ImportWorld(lost);
  // A command-line value naming an airport the airport file lacks: refused.
  EXPECT_FALSE(unknown.usable);
  EXPECT_NE(unknown.refused.find("--near EZZZ:50: no airport EZZZ in"), std::string::npos) << unknown.refused;
}

// A box whose west edge lies east of its east edge runs across 180 degrees:
// it holds the longitudes beyond either edge, as a box drawn over the date
// line on a map does. ECCC (49.4 N 7.4 E) is the only airport within 49 N to
// 49.8 N.
TEST_F(ImportWorldTest, ARegionBoxMayRunAcross180Degrees) {
  const struct {
    double west, east;
    std::size_t flights;  // of the day, to or from ECCC
  } cases[] = {
      {7.0, 7.8, 5},     // the plain box around it
      {7.2, -170.0, 5},  // from 7.2 E eastwards across 180 degrees to 170 W
      {179.0, 7.8, 5},   // from 179 E across 180 degrees to 7.8 E
      {7.5, -170.0, 0},  // from east of it
      {179.0, 7.3, 0},   // to west of it
      {-170.0, 7.2, 0},  // from 170 W eastwards to 7.2 E: short of it
  };
  for (const auto& c : cases) {
    ImportOptions o = Options(root_);
    o.region.box = std::array<double, 4>{49.0, c.west, 49.8, c.east};
    EXPECT_EQ(ImportWorld(o).report.regionFlights, c.flights) << c.west << " to " << c.east;
  }
}

TEST_F(ImportWorldTest, UnreadableInputsGiveNothing) {
  ImportOptions noApt = Options(root_);
  noApt.aptDat = root_ + "/Airports/none.dat";
  const ImportResult a = ImportWorld(noApt);
  EXPECT_FALSE(a.usable);
  EXPECT_EQ(a.issues.Count("apt-unreadable"), 1u);
  ImportOptions noTraffic = Options(root_);
  noTraffic.traffic = {root_ + "/nothing"};
  EXPECT_FALSE(ImportWorld(noTraffic).usable);
  ImportOptions noMap = Options(root_);
  noMap.modelMap = root_ + "/models.txt";
  EXPECT_FALSE(ImportWorld(noMap).usable);
}

}  // namespace
