// What the readers do with numbers outside what the plug-in uses: a taxi path
// holding one is kept as read but never found, an airport beyond a pole is not
// usable, and a file longer than its 32-bit positions, or one that is not a
// regular file, is not read.
#include "data/value_limits.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "data/data_fixtures.h"
#include "data/record_lookup.h"
#include "data/taxi_file.h"
#include "data/traffic_file.h"
#include "host/host_services.h"
#include "test_support/scratch_dir.h"

using namespace wt;

namespace {

// Every ordered comparison with NaN is false, so a test of the form "below the minimum or above
// the maximum" would let it through. A range check has to accept only what compares as inside.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One arrival path of two nodes at KSEA for flight 100, changed by `edit`.
bgl::TaxiFile PathWith(const std::function<void(bgl::TaxiPath&)>& edit) {
  // The edit is made before the file is written, so the odd value reaches the reader through the
  // file's bytes like any other.
  bgl::TaxiFile f = fixture::SmallTaxi(1);
  edit(f.paths[0]);
  return f;
}

// Coordinates are in seconds of arc: 324000 is 90 x 3600, the pole, and 2592000 is 2 x 360 x 3600,
// two full turns. Both limits are inclusive, as is the length limit of 60770. A heading only has
// to be finite. One bad value in any node rules out the whole path.
TEST(TaxiPathLimits, APathWithAValueOutOfRangeIsKeptButNeverFound) {
  struct Case {
    const char* what;
    std::function<void(bgl::TaxiPath&)> edit;
    bool usable;
  };
  const Case cases[] = {
      {"as written", [](bgl::TaxiPath&) {}, true},
      {"reference latitude not a number", [](bgl::TaxiPath& p) { p.latitude = kNaN; }, false},
      {"reference latitude beyond the pole", [](bgl::TaxiPath& p) { p.latitude = 324000.5; }, false},
      {"reference latitude at the pole", [](bgl::TaxiPath& p) { p.latitude = -324000.0; }, true},
      {"reference longitude infinite", [](bgl::TaxiPath& p) { p.longitude = -kInf; }, false},
      {"reference longitude two turns west", [](bgl::TaxiPath& p) { p.longitude = -2592000.0; }, true},
      {"reference longitude beyond two turns", [](bgl::TaxiPath& p) { p.longitude = 2592000.5; }, false},
      {"node latitude not a number", [](bgl::TaxiPath& p) { p.nodes[1].latitude = kNaN; }, false},
      {"node longitude far off", [](bgl::TaxiPath& p) { p.nodes[0].longitude = 1e308; }, false},
      {"heading not a number", [](bgl::TaxiPath& p) { p.nodes[1].heading = kNaN; }, false},
      {"heading infinite", [](bgl::TaxiPath& p) { p.nodes[0].heading = kInf; }, false},
      {"heading huge but a number", [](bgl::TaxiPath& p) { p.nodes[0].heading = 1e308; }, true},
      {"length negative", [](bgl::TaxiPath& p) { p.nodes[0].length = -0.5; }, false},
      {"length not a number", [](bgl::TaxiPath& p) { p.nodes[1].length = kNaN; }, false},
      {"length of 10 nm", [](bgl::TaxiPath& p) { p.nodes[1].length = 60770.0; }, true},
      {"length beyond 10 nm", [](bgl::TaxiPath& p) { p.nodes[1].length = 60770.001; }, false},
      {"length huge", [](bgl::TaxiPath& p) { p.nodes[1].length = 1e308; }, false},
      {"length zero", [](bgl::TaxiPath& p) { p.nodes[0].length = 0.0; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrafficLists lists;
    // An odd value is not a read error: the load succeeds and the path is linked, marked by a
    // non-zero outOfRange.
    ASSERT_EQ(fixture::ReadTaxi(bgl::WriteTaxiFile(PathWith(c.edit)), lists), kLoadOk);
    ASSERT_EQ(lists.taxiPaths.size(), 1u);
    EXPECT_EQ(lists.taxiPaths[0].outOfRange == 0, c.usable);
    TaxiPathIndex index;
    index.Build(lists.taxiPaths);
    const TaxiPathIndex* const lookups[] = {&index, nullptr};  // through the index, and walking
    // Both ways of searching must give the same answer, or a path would be found or missed
    // depending on whether an index had been built.
    for (const TaxiPathIndex* built : lookups) {
      const TaxiPathSet set{lists.taxiPaths, built};
      EXPECT_EQ(set.Find("KSEA", 100, TaxiDirection::kArrival) != nullptr, c.usable);
    }
  }
}

TEST(TaxiPathLimits, AUsablePathAfterAnUnusableOneOfTheSameFlightIsTheOneFound) {
  bgl::TaxiFile f = fixture::SmallTaxi(2);
  // The copy has to come before the NaN is set, otherwise both paths would be unusable. Moving the
  // second by 10 seconds of arc keeps it in range.
  f.paths[1] = f.paths[0];
  f.paths[0].nodes[1].heading = kNaN;
  f.paths[1].latitude += 10.0;
  TrafficLists lists;
  ASSERT_EQ(fixture::ReadTaxi(bgl::WriteTaxiFile(f), lists), kLoadOk);
  TaxiPathIndex index;
  index.Build(lists.taxiPaths);
  const TaxiPath* found = TaxiPathSet{lists.taxiPaths, &index}.Find("KSEA", 100, TaxiDirection::kArrival);
  // Compares addresses, since the two paths share airport, flight and direction. The search must
  // pass over the unusable first match instead of stopping there.
  EXPECT_EQ(found, &lists.taxiPaths[1]);
}

TEST(TaxiPathLimits, APathCutShortIsJudgedOnTheNodesItHas) {
  bgl::TaxiFile f = fixture::SmallTaxi(1);
  f.paths[0].nodes[1].length = kNaN;  // the second node, which the file will not hold
  bgl::Bytes bytes = bgl::WriteTaxiFile(f);
  // Cutting 20 of the last node's 36 bytes means it is never read whole, so its NaN must not count
  // against the path.
  bytes.resize(bytes.size() - 20);
  TrafficLists lists;
  ASSERT_EQ(fixture::ReadTaxi(bytes, lists), kLoadReadError);
  ASSERT_EQ(lists.taxiPaths.size(), 1u);
  // The count covers the nodes actually read, not the two the record's size declares.
  EXPECT_EQ(lists.taxiPaths[0].nodeCount, 1u);
  EXPECT_EQ(lists.taxiPaths[0].outOfRange, 0);
}

TEST(AirportLimits, AnAirportBeyondAPoleIsNotUsable) {
  struct Case {
    // The latitude is given in the file's own integer units, so the limit can be tested to the
    // exact step: 10001750 is accepted on both sides of the equator and 10001751 is not.
    int32_t rawLatitude;
    bool usable;
  };
  // The lowest 32-bit value is written as -2147483647 - 1 because 2147483648 does not fit an int.
  // It matters as a case because it has no positive counterpart: taking its absolute value
  // overflows.
  const Case cases[] = {
      {0, true},          {10001750, true},    {-10001750, true},        {10001751, false},
      {-10001751, false}, {2147483647, false}, {-2147483647 - 1, false}, {bgl::RawLatitude(89.99999), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rawLatitude);
    bgl::TrafficFile f = fixture::SmallTraffic();
    f.airports = {{"KSEA", c.rawLatitude, bgl::RawLongitude(-122.3), 132}};
    TrafficLists lists;
    // The load itself does not reject the airport. It also succeeds although the fixture's plans
    // still name KPDX, which this file no longer contains.
    ASSERT_EQ(fixture::ReadTraffic(bgl::WriteTrafficFile(f), lists), kLoadOk);
    ASSERT_EQ(lists.airports.size(), 1u);
    EXPECT_EQ(AirportUsable(lists.airports[0]), c.usable);
  }
}

// A file of exactly `size` bytes, made without writing them (sparse).
std::string SparseFile(const std::string& dir, const std::string& name, uint64_t size) {
  const std::string path = dir + "/" + name;
  // The temporary stream is closed at the end of this statement, so the file exists and its one
  // byte is written out before it is resized.
  std::ofstream(path, std::ios::binary).put('\0');
  std::filesystem::resize_file(path, size);
  return path;
}

TEST(FileLimits, AFileLongerThanItsPositionsAddressIsNotRead) {
  const std::string dir = ScratchDir("limits");
#ifdef _WIN32
  // The Windows build tells a file's size through the C runtime's 32-bit
  // ftell: past 2 GiB the size cannot be told, or comes out short, and the
  // file is not read either way.
  for (const uint64_t size : {uint64_t{1} << 31, kMaxDataFileBytes + 1}) {
    SCOPED_TRACE(size);
    const std::string path = SparseFile(dir, "traffic.bgl", size);
    TrafficLists lists;
    HostServices host;
    LoadReport report;
    EXPECT_EQ(LoadTrafficFile(path, lists, host, &report), kLoadReadError);
    // Only the presence of a reason is checked, because the two sizes can be refused in different
    // ways.
    EXPECT_FALSE(report.failure.reason.empty());
    EXPECT_EQ(host.HeldMessages().size(), 1u);
    EXPECT_TRUE(lists.flightPlans.empty());
  }
#else
  // One byte over the limit is the smallest size that must be refused.
  const std::string path = SparseFile(dir, "traffic.bgl", kMaxDataFileBytes + 1);
  TrafficLists lists;
  HostServices host;
  LoadReport report;
  EXPECT_EQ(LoadTrafficFile(path, lists, host, &report), kLoadReadError);
  EXPECT_EQ(report.fileSize, kMaxDataFileBytes + 1);
  EXPECT_NE(report.failure.reason.find("32-bit positions"), std::string::npos) << report.failure.reason;
  // Checked before the taxi load below, which uses the same host and would add to its messages.
  EXPECT_EQ(host.HeldMessages().size(), 1u);

  const std::string taxi = SparseFile(dir, "taxipark.bgl", kMaxDataFileBytes + 1);
  LoadReport taxiReport;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(LoadTaxiFile(taxi, lists, host, dir, &taxiReport), kLoadReadError);
  ::testing::internal::GetCapturedStdout();
  EXPECT_NE(taxiReport.failure.reason.find("32-bit positions"), std::string::npos);
#endif
  std::filesystem::remove_all(dir);
}

TEST(FileLimits, OnlyARegularFileIsOpened) {
#ifdef _WIN32
  GTEST_SKIP() << "named pipes and /dev/zero are POSIX files";
#else
  const std::string dir = ScratchDir("limits");
  // The pipe has the name of an ordinary data file, so only its type can be what gets it refused.
  const std::string fifo = dir + "/traffic.bgl";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A pipe would block the open until something wrote to it; a device never ends.
  for (const std::string& path : {fifo, std::string("/dev/zero"), dir}) {
    SCOPED_TRACE(path);
    TrafficLists lists;
    HostServices host;
    // The expected status is "not opened", not "read error": the type has to be checked before any
    // reading. For the directory a failed open cannot be relied on, since fopen in read mode
    // succeeds on one under Linux.
    EXPECT_EQ(LoadTrafficFile(path, lists, host), kLoadNotOpened);
  }
  std::filesystem::remove_all(dir);
#endif
}

}  // namespace
