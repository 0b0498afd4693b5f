/*
 * Checks the airport lookup from the bottom up: the order of two codes, the index sorted by that
 * order, the search over it and the database that builds the index when it loads. The fixture's
 * Load writes a data set to disk and reads it back into a TrafficDatabase; IndexCodes and Find
 * then work on that database, so Load has to come first. The tests at the end cover absent files,
 * an empty database and the report of each file's load.
 */
#include "data/airport_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_fixtures.h"
#include "data/traffic_database.h"
#include "host/host_services.h"

using namespace wt;

namespace {

struct CompareCase {
  const char* a;
  const char* b;
  int sign;  // -1, 0, +1
};

// Reduces a comparison result to -1, 0 or +1, so the tests depend on its sign and not its size: -7
// gives 0 - 1 = -1.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CompareIcaoReversed, ComparesFromTheFourthByteBackAsSignedBytes) {
  const CompareCase cases[] = {
      {"ZZZK", "AAAL", -1},                           // last character decides first
      {"BXYZ", "AXYZ", +1},                           // shared last three: the first decides
      {"KSEA", "KSEA", 0},     {"ABCD", "ABDD", -1},  // third byte before the second
      {"ABC\0", "ABCD", -1},                          // a NUL fourth byte sorts first
      {"ABC\x80", "ABCA", -1},                        // bytes are signed: 0x80 is below 'A'
      {"ksea", "KSEA", +1},                           // case-sensitive: lower case is above
      {"KSEAX", "KSEAY", 0},                          // only four bytes take part
  };
  for (const CompareCase& c : cases) {
    EXPECT_EQ(Sign(CompareIcaoReversed(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign, and equal codes must stay at 0; a sort relies on
    // this.
    EXPECT_EQ(Sign(CompareIcaoReversed(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
  }
}

// A database loaded from a data set of the given airport codes.
class AirportIndex : public ::testing::Test {
 protected:
  // Replaces the fixture's airports with the given codes, saves the set and loads it again. A
  // second call in the same test writes to the same folder and replaces the database.
  void Load(const std::vector<std::string>& codes) {
    bgl::TrafficFile traffic = fixture::SmallTraffic();
    traffic.airports.clear();
    // The numbers differ per airport so that records can be told apart: the third gets 2000, -4000
    // and 2.
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const auto n = static_cast<int32_t>(i);
      traffic.airports.push_back({codes[i], 1000 * n, -2000 * n, n});
    }
    // The folder carries the name of the running test, so tests of this fixture do not overwrite
    // each other's files.
    const std::string root =
        std::string("airport_index_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    bgl::SaveDataSet(root, traffic, fixture::SmallTaxi(1));
    database = std::make_unique<TrafficDatabase>(host, root);
  }

  // Walks airportIndex and not the airports list, so the result shows the sorted order.
  std::vector<std::string> IndexCodes() const {
    std::vector<std::string> codes;
    for (int32_t i = 0; i < database->airportCount; ++i) codes.emplace_back(database->airportIndex[i]->icao);
    return codes;
  }

  AirportSearch Find(const char* code, AirportRecord** found) const {
    // The comparison takes four bytes, more than a literal such as "CY" holds. The zeroed buffer
    // pads short codes with NULs, and longer ones are cut to four bytes.
    char key[8] = {};
    std::memcpy(key, code, std::min<std::size_t>(std::strlen(code), 4));
    return FindAirport(key, database->airportIndex, database->airportCount, found);
  }

  HostServices host;
  std::unique_ptr<TrafficDatabase> database;
};

TEST_F(AirportIndex, IsSortedByTheReversedCode) {
  Load({"KSEA", "EGLL", "KPDX", "AAAK", "ZZZL", "BXYZ", "AXYZ", "CYV"});
  // CYV comes first because its fourth byte is NUL. EGLL and ZZZL tie on the last L, and L before
  // Z in third place decides; AXYZ and BXYZ differ only in the first byte.
  EXPECT_EQ(IndexCodes(),
            (std::vector<std::string>{"CYV", "KSEA", "AAAK", "EGLL", "ZZZL", "KPDX", "AXYZ", "BXYZ"}));
}

TEST_F(AirportIndex, FindsEveryStoredCode) {
  const std::vector<std::string> codes = {"KSEA", "EGLL", "KPDX", "AAAK", "ZZZL",
                                          "BXYZ", "AXYZ", "CYV",  "LFPG"};
  Load(codes);
  ASSERT_EQ(database->airportCount, static_cast<int32_t>(codes.size()));
  // Looking up each code in turn reaches both ends of the index as well as the middle.
  for (const std::string& code : codes) {
    AirportRecord* found = nullptr;
    EXPECT_EQ(Find(code.c_str(), &found), kAirportFound) << code;
    ASSERT_NE(found, nullptr) << code;
    EXPECT_STREQ(found->icao, code.c_str());
  }
  // Near misses: KSEB differs from a stored code only in its last byte, and CY is the start of the
  // stored CYV.
  for (const char* missing : {"KSEB", "AAAA", "ZZZZ", "", "CY"}) {
    // found starts out non-null, so a null afterwards proves that the failed search cleared it.
    AirportRecord stale{};
    AirportRecord* found = &stale;
    EXPECT_EQ(Find(missing, &found), kAirportNotFound) << missing;
    EXPECT_EQ(found, nullptr) << missing;
  }
}

TEST_F(AirportIndex, LetterCaseMattersToTheSearchButNotToTheFinalTest) {
  // One airport: the search ends on it whatever the key, and the final test ignores case.
  Load({"KSEA"});
  AirportRecord* found = nullptr;
  EXPECT_EQ(Find("ksea", &found), kAirportFound);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->icao, "KSEA");

  // "ksea" sorts above every upper-case code, so the search runs to the last
  // element, KPDX: it does not end on KSEA and the airport is not found.
  Load({"KSEA", "KPDX", "EGLL"});
  // The last bytes A, L and X give this order. Both 'a' (97) and 'x' (120) are above 'X' (88),
  // which is why either lower-case key ends up at KPDX.
  ASSERT_EQ(IndexCodes(), (std::vector<std::string>{"KSEA", "EGLL", "KPDX"}));
  EXPECT_EQ(Find("ksea", &found), kAirportNotFound);
  EXPECT_EQ(found, nullptr);
  // "kpdx" ends on KPDX, the last element, and is found.
  EXPECT_EQ(Find("kpdx", &found), kAirportFound);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->icao, "KPDX");
}

TEST(FindAirport, EmptyIndexFindsNothing) {
  AirportRecord stale{};
  AirportRecord* found = &stale;
  // With a count of 0 the index pointer may be null.
  EXPECT_EQ(FindAirport("KSEA", nullptr, 0, &found), kAirportNotFound);
  EXPECT_EQ(found, nullptr);
  AirportRecord airport{};
  AirportRecord* index[] = {&airport};
  found = &airport;
  // Here the index does hold an element, but the count says there are none, and the count decides.
  EXPECT_EQ(FindAirport("\0\0\0\0", index, 0, &found), kAirportNotFound);
  EXPECT_EQ(found, nullptr);
}

}  // namespace

namespace {

TEST(TrafficDatabase, WithoutDataFilesHoldsTheThreeMessagesInOrder) {
  const std::string root = "database_without_files";
  std::filesystem::create_directories(root);
  // Removes the file left by an earlier run, so that finding it below shows that this run wrote
  // it.
  std::filesystem::remove(root + "/__DDEBUG_TP.txt");
  HostServices host;
  ::testing::internal::CaptureStdout();
  TrafficDatabase database(host, root);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  // The host holds the messages and nothing goes to standard output. Two of them name traffic.bgl
  // and one TaxiPath.bgl, and the comparison covers their order too.
  EXPECT_EQ(host.HeldMessages(), (std::vector<std::string>{"ERR_UNABLE_TO_OPEN_FILE : traffic.bgl",
                                                           "ERR_UNABLE_TO_OPEN_FILE : traffic.bgl",
                                                           "ERR_UNABLE_TO_OPEN_FILE : TaxiPath.bgl"}));
  EXPECT_EQ(database.airportIndex, nullptr);
  EXPECT_EQ(database.airportCount, 0);
  EXPECT_TRUE(std::filesystem::exists(root + "/__DDEBUG_TP.txt"));
  AirportRecord* found = nullptr;
  // The null index and zero count of a failed load can go straight to FindAirport.
  EXPECT_EQ(FindAirport("KSEA", database.airportIndex, database.airportCount, &found), kAirportNotFound);
  EXPECT_EQ(found, nullptr);
}

}  // namespace

namespace {

TEST(TrafficDatabase, BuiltEmptyHoldsNothingAndLoadsWithAReportPerFile) {
  TrafficDatabase database;
  EXPECT_TRUE(database.airports.empty() && database.flightPlans.empty() && database.taxiPaths.empty());
  EXPECT_EQ(database.airportCount, 0);
  // Lookups may be called before Load and give null.
  EXPECT_EQ(database.FindFlightPlan(1), nullptr);
  EXPECT_EQ(database.FindCellSchedule(0, 0), nullptr);

  const std::string root = "database_loaded_with_report";
  bgl::SaveDataSet(root, fixture::SmallTraffic(), fixture::SmallTaxi(2));
  HostServices host;
  DatabaseLoadReport report;
  ::testing::internal::CaptureStdout();
  database.Load(host, root, &report);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(report.traffic.status, kLoadOk);
  EXPECT_EQ(report.taxi.status, kLoadOk);
  EXPECT_EQ(report.traffic.airportsRead, database.airports.size());
  EXPECT_EQ(report.taxi.taxiPathsRead, 2u);
  EXPECT_EQ(database.airportCount, static_cast<int32_t>(database.airports.size()));
  EXPECT_TRUE(host.HeldMessages().empty());
  // The lookups are built over what was loaded.
  ASSERT_FALSE(database.flightPlans.empty());
  // Compares addresses: the lookup returns the element inside flightPlans, not a copy.
  EXPECT_EQ(database.FindFlightPlan(database.flightPlans[0].planId), &database.flightPlans[0]);

  TrafficDatabase missing;
  DatabaseLoadReport missingReport;
  missing.Load(host, root + "/no-such-folder", &missingReport);
  EXPECT_EQ(missingReport.traffic.status, kLoadNotOpened);
  EXPECT_EQ(missingReport.taxi.status, kLoadNotOpened);
  // The same host held no messages after the first load, so all three come from this one.
  EXPECT_EQ(host.HeldMessages().size(), 3u);
}

}  // namespace
