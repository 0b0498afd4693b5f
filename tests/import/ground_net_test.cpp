// FlightGear ground networks: coordinates, parkings, nodes and arcs, and the
// records that cannot be used.

#include "tools/import/ground_net.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "import/import_fixtures.h"
#include "test_support/scratch_dir.h"

namespace {

using namespace fgimport;

// Creates the parent folders first, since a name may itself hold folders, as in
// "E/B/B/EBBB.groundnet.xml".
std::string Write(const std::string& dir, const std::string& name, const std::string& text) {
  const std::string path = dir + "/" + name;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A hemisphere letter and whole degrees are followed by minutes, which count as sixtieths: "S33
// 56.100" is -(33 + 0.935) = -33.935. Plain decimal degrees are accepted too.
TEST(GroundNet, Coordinates) {
  struct Case {
    const char* text;
    bool latitude;
    double value;  // NaN: not readable
  } cases[] = {
      {"N52 17.655", true, 52 + 17.655 / 60},
      {"S33 56.100", true, -(33 + 56.1 / 60)},
      {"E004 44.492", false, 4 + 44.492 / 60},
      {"W118 24.000", false, -(118.4)},
      {"52.2943", true, 52.2943},
      {"N52 60.000", true, NAN},  // minutes past 59.999
      {"N95 00.000", true, NAN},
      {"E004", false, NAN},
      {"X52 17.6", true, NAN},
      {"", true, NAN},
  };
  for (const Case& c : cases) {
    auto value = ParseGroundCoordinate(c.text, c.latitude);
    // NaN compares unequal even to itself, so the marker for unreadable text needs isnan.
    if (std::isnan(c.value)) {
      EXPECT_FALSE(value) << c.text;
    } else {
      ASSERT_TRUE(value) << c.text;
      EXPECT_NEAR(*value, c.value, 1e-9) << c.text;
    }
  }
}

// The hub network lists 12 segments and writes each in both directions, hence 24 arcs. Node
// position 5 is the one with index 20, the first on the runway, because positions follow the file
// and not the index.
TEST(GroundNet, ReadsParkingsNodesAndArcs) {
  IssueLog issues;
  auto net =
      ReadGroundNet(Write(ScratchDir("gn"), "parking.xml", import_fixtures::HubGroundNetText()), &issues);
  ASSERT_TRUE(net);
  EXPECT_TRUE(issues.Empty());
  ASSERT_EQ(net->parkings.size(), 3u);
  EXPECT_EQ(net->parkings[1].index, 1);
  EXPECT_EQ(net->parkings[1].type, "gate");
  EXPECT_EQ(net->parkings[1].number, "2");
  EXPECT_DOUBLE_EQ(net->parkings[1].radiusMetres, 35);
  EXPECT_DOUBLE_EQ(net->parkings[1].headingDeg, 180);
  EXPECT_EQ(net->nodes.size(), 9u);
  EXPECT_TRUE(net->nodes[5].onRunway);
  EXPECT_EQ(net->arcs.size(), 24u);
}

// An arc may join a parking to a node, as 0 to 5 does here, so both kinds of index count as known
// ends. The two bad records are the parking with latitude "north" and the second node 5, since the
// first use of an index wins.
TEST(GroundNet, ArcsToMissingNodesAndBrokenRecordsAreLeftOutAndNamed) {
  const std::string text =
      "<groundnet>\n<parkingList>\n"
      "<Parking index=\"0\" lat=\"N50 00.000\" lon=\"E008 00.000\" heading=\"90\" radius=\"20\" "
      "type=\"gate\"/>\n"
      "<Parking index=\"1\" lat=\"north\" lon=\"E008 00.100\" heading=\"90\" radius=\"20\" type=\"gate\"/>\n"
      "</parkingList>\n<TaxiNodes>\n"
      "<node index=\"5\" lat=\"N50 00.100\" lon=\"E008 00.000\" isOnRunway=\"0\"/>\n"
      "<node index=\"5\" lat=\"N50 00.200\" lon=\"E008 00.000\" isOnRunway=\"0\"/>\n"
      "</TaxiNodes>\n<TaxiWaySegments>\n"
      "<arc begin=\"0\" end=\"5\"/>\n"
      "<arc begin=\"5\" end=\"99\"/>\n"
      "<arc begin=\"x\" end=\"5\"/>\n"
      "</TaxiWaySegments>\n</groundnet>\n";
  IssueLog issues;
  auto net = ReadGroundNet(Write(ScratchDir("gn_bad"), "parking.xml", text), &issues);
  ASSERT_TRUE(net);
  EXPECT_EQ(net->parkings.size(), 1u);
  EXPECT_EQ(net->nodes.size(), 1u);
  ASSERT_EQ(net->arcs.size(), 1u);
  EXPECT_EQ(issues.Count("groundnet-bad-record"), 2u);
  ASSERT_EQ(issues.Count("groundnet-bad-arc"), 2u);
  // The checks inside the loop run only for a matching example, so without this flag a missing one
  // would pass unnoticed.
  bool named = false;
  for (const Issue& issue : issues.Groups().at("groundnet-bad-arc").examples) {
    if (issue.text.find("5 -> 99") == std::string::npos) continue;
    named = true;
    EXPECT_EQ(issue.at.line, 12);
  }
  EXPECT_TRUE(named);
}

TEST(GroundNet, NotWellFormedIsNotUsed) {
  IssueLog issues;
  auto net = ReadGroundNet(
      Write(ScratchDir("gn_xml"), "parking.xml", "<groundnet><parkingList>\n</groundnet>"), &issues);
  EXPECT_FALSE(net);
  ASSERT_EQ(issues.Count("groundnet-xml"), 1u);
  EXPECT_EQ(issues.Groups().at("groundnet-xml").examples[0].at.line, 2);
}

// One layout has a folder per airport; the other nests folders named by the first three letters of
// the code. ECCC has a file in neither.
TEST(GroundNet, FilesOfBothLayoutsAreFound) {
  const std::string dir = ScratchDir("gn_find");
  Write(dir, "EAAA/parking.xml", "<groundnet/>");
  Write(dir, "E/B/B/EBBB.groundnet.xml", "<groundnet/>");
  EXPECT_EQ(FindGroundNetFile(dir, "EAAA"), dir + "/EAAA/parking.xml");
  EXPECT_EQ(FindGroundNetFile(dir, "EBBB"), dir + "/E/B/B/EBBB.groundnet.xml");
  EXPECT_EQ(FindGroundNetFile(dir, "ECCC"), "");
}

}  // namespace
