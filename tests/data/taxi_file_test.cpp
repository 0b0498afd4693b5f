/*
 * Each test writes a taxi path file to disk, loads it with LoadTaxiFile, and compares the returned
 * status with the linked lists, the held host messages, the failure report and the exact text
 * printed. Well-formed files come from the fixture and the BGL writer. Damaged ones are the same
 * bytes cut at a computed offset, so the expected failure position is known. LoadFile carries out
 * the save, capture and load steps and leaves all results in a Loaded. The missing-file test calls
 * the loader directly, because it needs its own folder for the error file.
 */
#include "data/taxi_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_fixtures.h"
#include "host/host_services.h"
#include "test_support/text_mode.h"

using namespace wt;

namespace {

using fixture::Length;
using fixture::Nth;

// The text is fixed: it says TaxiPath.bgl whatever path was given, and it is the same for a file
// that cannot be opened and for one that ends too early.
const std::vector<std::string> kOneMessage = {"ERR_UNABLE_TO_OPEN_FILE : TaxiPath.bgl"};
const std::string kStartLine = "Extracting TaxiPath database now...\n";

// Each progress line ends in a carriage return without a line feed, so on a console the next one
// overwrites it. Repeated record numbers must be passed twice.
std::string ProgressLines(std::initializer_list<int> records) {
  std::string text = kStartLine;
  for (int r : records) text += "  TaxiPaths " + std::to_string(r) + "\r";
  return text;
}

struct Loaded {
  LoadStatus status = static_cast<LoadStatus>(-1);  // no load yet
  TrafficLists lists;
  HostServices host;
  LoadReport report;
  std::string output;  // standard output during the load
};

std::string TestName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// The file carries the running test's name, so tests do not overwrite each other's input. A test
// that loops over cases rewrites its own file each time.
void LoadFile(const bgl::Bytes& bytes, Loaded& out) {
  const std::string path = fixture::Save("taxi_" + TestName() + ".bgl", bytes);
  ::testing::internal::CaptureStdout();
  out.status = LoadTaxiFile(path, out.lists, out.host, ".", &out.report);
  out.output = ::testing::internal::GetCapturedStdout();
}

TEST(LoadTaxiFile, ReadsPathsAndNodesInFileOrder) {
  bgl::TaxiFile f = fixture::SmallTaxi(3);
  f.paths[1].icao = "LFPG";
  f.paths[1].pathCode = 'a';
  f.paths[2].icao = "LFPG";
  f.paths[2].flightNumber = f.paths[1].flightNumber;
  f.paths[2].nodes.clear();
  Loaded l;
  LoadFile(bgl::WriteTaxiFile(f), l);
  ASSERT_EQ(l.status, kLoadOk);
  EXPECT_TRUE(l.host.HeldMessages().empty());
  EXPECT_EQ(l.output, ProgressLines({0, 0, 1, 2}));

  ASSERT_EQ(Length(l.lists.taxiPaths), 3);
  const TaxiPath* first = Nth(l.lists.taxiPaths, 0);
  EXPECT_EQ(std::memcmp(first->icao, "KSEA", 4), 0);
  EXPECT_EQ(first->pathCode, 'A');
  EXPECT_EQ(first->flightNumber, 100);
  // The fixture's coordinates are exact in binary (halves and quarters), so plain equality is
  // enough here and no tolerance is needed.
  EXPECT_EQ(first->latitude, 170820.0);
  EXPECT_EQ(first->longitude, 855720.5);
  ASSERT_EQ(Length(first->Nodes()), 2);
  const TaxiNode* node = first->nodes;
  EXPECT_EQ(node->kind, 1);
  EXPECT_EQ(node->extraCode, 7);
  EXPECT_EQ(node->heading, 0.5);
  EXPECT_EQ(node->length, 1200.0);
  EXPECT_EQ(node->latitude, 170821.25);
  EXPECT_EQ(node->longitude, 855721.75);
  EXPECT_EQ(Nth(first->Nodes(), 1)->kind, 30);

  // Lower- and upper-case path codes for the same airport and flight are both kept.
  const TaxiPath* second = Nth(l.lists.taxiPaths, 1);
  const TaxiPath* third = Nth(l.lists.taxiPaths, 2);
  EXPECT_EQ(second->pathCode, 'a');
  EXPECT_EQ(third->pathCode, 'A');
  EXPECT_EQ(second->flightNumber, third->flightNumber);
  // A path without nodes has a null pointer, not an empty allocation.
  EXPECT_EQ(third->nodes, nullptr);
}

// A record whose index divides by 33 gets an extra line before its usual one. Index 0 does too,
// hence the leading 0, 0. With 35 records the sequence is 0, 0, 1 ... 32, 33, 33, 34.
TEST(LoadTaxiFile, ProgressLinesRepeatEveryThirtyThirdRecord) {
  struct Case {
    int count;
    std::string output;
  };
  std::vector<int> thirtyFive = {0, 0};
  for (int i = 1; i < 35; ++i) {
    if (i % 33 == 0) thirtyFive.push_back(i);
    thirtyFive.push_back(i);
  }
  std::string expected35 = kStartLine;
  for (int r : thirtyFive) expected35 += "  TaxiPaths " + std::to_string(r) + "\r";
  const Case cases[] = {{0, kStartLine}, {1, ProgressLines({0, 0})}, {35, expected35}};
  for (const Case& c : cases) {
    Loaded l;
    LoadFile(bgl::WriteTaxiFile(fixture::SmallTaxi(c.count)), l);
    EXPECT_EQ(l.status, kLoadOk) << c.count;
    EXPECT_EQ(Length(l.lists.taxiPaths), c.count);
    EXPECT_EQ(l.output, c.output) << c.count;
  }
}

TEST(LoadTaxiFile, FileEndingInTheFifthPathsSecondNode) {
  bgl::TaxiFile upToFirstNode = fixture::SmallTaxi(5);
  upToFirstNode.paths[4].nodes.pop_back();
  // Paths come last in the file, so the length of a file that stops after the fifth path's first
  // node is the offset of its second node in the full file.
  const std::size_t secondNodeAt = bgl::WriteTaxiFile(upToFirstNode).size();
  bgl::Bytes bytes = bgl::WriteTaxiFile(fixture::SmallTaxi(5));
  // A node takes 36 bytes, so 20 leave it incomplete. The path itself stays linked with the one
  // node that was read whole.
  bytes.resize(secondNodeAt + 20);

  Loaded l;
  LoadFile(bytes, l);
  EXPECT_EQ(l.status, kLoadReadError);
  EXPECT_EQ(l.host.HeldMessages(), kOneMessage);
  ASSERT_EQ(Length(l.lists.taxiPaths), 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Length(Nth(l.lists.taxiPaths, i)->Nodes()), 2) << i;
  EXPECT_EQ(Length(Nth(l.lists.taxiPaths, 4)->Nodes()), 1);
  EXPECT_EQ(l.output, ProgressLines({0, 0, 1, 2, 3, 4}));
  EXPECT_EQ(l.report.failure.section, DataSection::kTaxiPaths);
  EXPECT_EQ(l.report.failure.record, 4);
  EXPECT_EQ(l.report.failure.subRecord, 1);
  EXPECT_EQ(l.report.failure.offset, secondNodeAt);
}

// The count is (size - 27) / 36 in whole numbers: 62 gives 35 / 36 = 0 and 98 gives 71 / 36 = 1.
// The leftover bytes cause no error.
TEST(LoadTaxiFile, NodeCountIsTheSizeDividedDown) {
  struct Case {
    uint32_t size;
    int nodesWritten;
    int nodesRead;
  };
  const Case cases[] = {{27, 0, 0}, {99, 2, 2}, {27 + 35, 1, 0}, {27 + 36 + 35, 2, 1}};
  for (const Case& c : cases) {
    bgl::TaxiFile f = fixture::SmallTaxi(1);
    f.paths[0].nodes.resize(static_cast<std::size_t>(c.nodesWritten));
    f.paths[0].recordSize = c.size;
    Loaded l;
    LoadFile(bgl::WriteTaxiFile(f), l);
    EXPECT_EQ(l.status, kLoadOk) << c.size;
    ASSERT_EQ(Length(l.lists.taxiPaths), 1) << c.size;
    EXPECT_EQ(Length(Nth(l.lists.taxiPaths, 0)->Nodes()), c.nodesRead) << c.size;
  }
}

TEST(LoadTaxiFile, MissingFileWritesTheErrorFileAndOneMessage) {
  const std::string dir = "taxi_missing_dir";
  std::filesystem::create_directories(dir);
  // Removes the error file of an earlier run, so the text compared below can only come from this
  // load.
  std::filesystem::remove(dir + "/__DDEBUG_TP.txt");
  TrafficLists lists;
  HostServices host;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(LoadTaxiFile(dir + "/database/taxipark.bgl", lists, host, dir), kLoadNotOpened);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(host.HeldMessages(), kOneMessage);
  EXPECT_TRUE(lists.taxiPaths.empty());
  std::ifstream error(dir + "/__DDEBUG_TP.txt", std::ios::binary);
  std::stringstream text;
  text << error.rdbuf();
  EXPECT_EQ(text.str(), AsTextFile("ERR_UNABLE_TO_OPEN_FILE!\n"));  // CR LF on Windows
}

TEST(LoadTaxiFile, ShortHeaderOrSectionHeaderGivesNoPaths) {
  const bgl::Bytes full = bgl::WriteTaxiFile(fixture::SmallTaxi(2));
  struct Case {
    const char* name;
    std::size_t keep;
    const char* output;
  };
  // The start line is printed once the header and index have been read, so only the cut behind
  // byte 272 shows it.
  const Case cases[] = {
      {"empty file", 0, ""},
      {"inside the header", 100, ""},
      {"inside the index", 200, ""},
      {"inside the section header", 272 + 6, "Extracting TaxiPath database now...\n"},
  };
  for (const Case& c : cases) {
    Loaded l;
    LoadFile(bgl::Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.keep)), l);
    EXPECT_EQ(l.status, kLoadReadError) << c.name;
    EXPECT_EQ(l.host.HeldMessages(), kOneMessage) << c.name;
    EXPECT_TRUE(l.lists.taxiPaths.empty()) << c.name;
    EXPECT_EQ(l.output, c.output) << c.name;
  }
}

}  // namespace
