// The airport file: rows read per airport, versions, gzip, files cut short.

#include "tools/import/apt_dat.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>

#include "import/import_fixtures.h"
#include "test_support/scratch_dir.h"

namespace {

using namespace fgimport;

// Binary mode keeps the text byte for byte. The temporary stream closes at the end of its
// statement, so the whole file is on disk before the path is returned.
std::string Write(const std::string& name, const std::string& text) {
  const std::string path = ScratchDir("apt_" + name) + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The directory prefix differs from the one in Write, so a packed and a plain file of the same
// name get separate paths.
std::string WriteGzip(const std::string& name, const std::string& text) {
  const std::string path = ScratchDir("apt_gz_" + name) + "/" + name;
  gzFile file = gzopen(path.c_str(), "wb");
  gzwrite(file, text.data(), static_cast<unsigned>(text.size()));
  // Closing writes out what zlib still holds and the gzip trailer; before this call the file is
  // not a whole stream.
  gzclose(file);
  return path;
}

// The result points into data, so it lasts only as long as data does. It is null when no airport
// has the code, which callers must check first.
const AptAirport* Find(const AptData& data, const std::string& icao) {
  for (const AptAirport& a : data.airports) {
    if (a.icao == icao) return &a;
  }
  return nullptr;
}

TEST(AptDat, ReadsRunwaysStandsAndSizes) {
  IssueLog issues;
  // A null filter keeps the airports of the whole file.
  const AptData data = ReadAptDat(Write("apt.dat", import_fixtures::AptDatText()), nullptr, &issues);
  EXPECT_TRUE(issues.Empty());
  EXPECT_EQ(data.version, 1100);
  EXPECT_TRUE(data.complete);
  ASSERT_EQ(data.airports.size(), 3u);
  const AptAirport* spoke = Find(data, "EBBB");
  ASSERT_NE(spoke, nullptr);
  EXPECT_EQ(spoke->name, "Ramp Spoke");
  EXPECT_DOUBLE_EQ(spoke->elevationFeet, 500);
  ASSERT_EQ(spoke->runways.size(), 1u);
  EXPECT_EQ(spoke->runways[0].ends[0].name, "18");
  EXPECT_DOUBLE_EQ(spoke->runways[0].ends[1].latitudeDeg, 50.56);
  EXPECT_DOUBLE_EQ(spoke->runways[0].widthMetres, 45);
  ASSERT_EQ(spoke->stands.size(), 2u);
  EXPECT_EQ(spoke->stands[0].type, "gate");
  EXPECT_EQ(spoke->stands[0].classes, "jets|turboprops");
  EXPECT_EQ(spoke->stands[0].sizeCode, 'C');
  EXPECT_EQ(spoke->stands[0].airlines, "TST");
  EXPECT_EQ(spoke->stands[1].name, "Stand A2");
  // The number 0, not the character '0', stands for a stand without a size code.
  EXPECT_EQ(spoke->stands[1].sizeCode, 0);
}

TEST(AptDat, KeepsOnlyTheAirportsAskedFor) {
  IssueLog issues;
  const std::set<std::string> wanted{"ECCC"};
  const AptData data = ReadAptDat(Write("apt.dat", import_fixtures::AptDatText()), &wanted, &issues);
  ASSERT_EQ(data.airports.size(), 1u);
  EXPECT_EQ(data.airports[0].icao, "ECCC");
  // The count covers airports the filter dropped too: one is kept out of three.
  EXPECT_EQ(data.airportsInFile, 3u);
}

TEST(AptDat, TaxiNetworkAndDatum) {
  const std::string text =
      "A\n1200 Version\n1 100 0 0 ETNW Network\n"
      "100 30 1 0 0 0 0 0 09 50.0 8.0 0 0 0 0 0 0 27 50.0 8.1 0 0 0 0 0 0\n"
      "1302 datum_lat 50.01\n1302 datum_lon 8.05\n"
      "1201 50.001 8.01 both 7 A\n1201 50.002 8.02 both 8 B\n1202 7 8 twoway taxiway A\n1202 8 7 oneway "
      "runway\n99\n";
  IssueLog issues;
  const AptData data = ReadAptDat(Write("apt.dat", text), nullptr, &issues);
  ASSERT_EQ(data.airports.size(), 1u);
  const AptAirport& a = data.airports[0];
  ASSERT_EQ(a.taxiNodes.size(), 2u);
  EXPECT_EQ(a.taxiNodes[1].id, 8);
  ASSERT_EQ(a.taxiEdges.size(), 2u);
  // Edge 0 comes from the "7 8 twoway taxiway" row and edge 1 from "8 7 oneway runway", so
  // direction and runway use are each read from their own word.
  EXPECT_FALSE(a.taxiEdges[0].oneWay);
  EXPECT_TRUE(a.taxiEdges[1].oneWay);
  EXPECT_TRUE(a.taxiEdges[1].runway);
  EXPECT_DOUBLE_EQ(*a.datumLatitudeDeg, 50.01);
  EXPECT_DOUBLE_EQ(*a.datumLongitudeDeg, 8.05);
}

TEST(AptDat, AnAirportIsFoundByItsIcaoCodeWhereItsIdentDiffers) {
  const std::string text =
      "I\n1200 Version\n1 100 0 0 X01 Local ident\n1302 icao_code EXYZ\n"
      "100 30 1 0 0 0 0 0 09 50.0 8.0 0 0 0 0 0 0 27 50.0 8.1 0 0 0 0 0 0\n99\n";
  IssueLog issues;
  // The filter names only the code from the 1302 row, which follows the header row with X01. The
  // header alone therefore cannot decide whether the airport is wanted.
  const std::set<std::string> wanted{"EXYZ"};
  const AptData data = ReadAptDat(Write("apt.dat", text), &wanted, &issues);
  ASSERT_EQ(data.airports.size(), 1u);
  EXPECT_EQ(data.airports[0].icao, "EXYZ");
  EXPECT_EQ(data.airports[0].ident, "X01");
  EXPECT_EQ(data.airports[0].runways.size(), 1u);
}

TEST(AptDat, GzipAndPlainGiveTheSame) {
  IssueLog issues;
  const AptData plain = ReadAptDat(Write("apt.dat", import_fixtures::AptDatText()), nullptr, &issues);
  const AptData packed = ReadAptDat(WriteGzip("apt.dat.gz", import_fixtures::AptDatText()), nullptr, &issues);
  // A gzip file under another name is read as gzip.
  const AptData renamed =
      ReadAptDat(WriteGzip("airports.txt", import_fixtures::AptDatText()), nullptr, &issues);
  // One log collects the issues of all three reads, so a complaint from any of them fails here.
  EXPECT_TRUE(issues.Empty());
  ASSERT_EQ(packed.airports.size(), plain.airports.size());
  ASSERT_EQ(renamed.airports.size(), plain.airports.size());
  EXPECT_EQ(packed.airports[2].runways[0].ends[1].name, "22");
}

TEST(AptDat, FilesThatCannotBeReadGiveNothing) {
  // Each case pairs a file with the one issue it must raise. Plain text named .gz is refused,
  // although gzip data under another name is accepted.
  struct Case {
    std::string path;
    const char* code;
  } cases[] = {
      {Write("old.dat", "I\n850 Version\n1 100 0 0 EOLD Old\n99\n"), "apt-version"},
      {Write("empty.dat", ""), "apt-version"},
      {Write("apt.dat.gz", import_fixtures::AptDatText()), "apt-not-gzip"},
      {ScratchDir("apt_missing") + "/none.dat", "apt-unreadable"},
  };
  for (const Case& c : cases) {
    // A new log for each case keeps the count of 1 free of issues from earlier files.
    IssueLog issues;
    const AptData data = ReadAptDat(c.path, nullptr, &issues);
    // The version stays 0 even for the file that states 850: a refused version is not passed on.
    EXPECT_EQ(data.version, 0) << c.code;
    EXPECT_TRUE(data.airports.empty()) << c.code;
    EXPECT_EQ(issues.Count(c.code), 1u) << c.code << " " << c.path;
  }
}

TEST(AptDat, AFileCutShortKeepsTheAirportsBeforeTheLast) {
  std::string text = import_fixtures::AptDatText();
  // The matched header text is 16 characters long, so a cut at 40 leaves 24 characters after the
  // airport code.
  text.resize(text.find("1   300 0 0 ECCC") + 40);  // in the middle of the last airport's runway row
  // In the gzip round the text is cut before packing, so the stream itself is whole and only the
  // text inside ends early.
  for (bool gzip : {false, true}) {
    IssueLog issues;
    const AptData data =
        ReadAptDat(gzip ? WriteGzip("cut.dat.gz", text) : Write("cut.dat", text), nullptr, &issues);
    EXPECT_FALSE(data.complete);
    ASSERT_EQ(data.airports.size(), 2u) << gzip;
    EXPECT_EQ(data.airports[1].icao, "EBBB");
    EXPECT_EQ(issues.Count("apt-truncated"), 2u) << gzip;  // the file, and the airport left out
  }
  // A gzip stream cut short is an error of the stream, told as such.
  std::string packedPath = WriteGzip("whole.dat.gz", import_fixtures::AptDatText());
  std::ifstream in(packedPath, std::ios::binary);
  // These are the packed bytes as stored, not the text; the empty braces make the end-of-stream
  // iterator.
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Write stores the half as it is, without packing it again. The lost half includes the trailer
  // with checksum and length.
  const std::string cutPath = Write("cut.dat.gz", bytes.substr(0, bytes.size() / 2));
  IssueLog issues;
  const AptData data = ReadAptDat(cutPath, nullptr, &issues);
  EXPECT_FALSE(data.complete);
  // Only a lower bound is checked, because how much text half a stream yields depends on the
  // compression.
  ASSERT_GE(issues.Count("apt-truncated"), 1u);
}

TEST(AptDat, RowsThatCannotBeReadAreSkippedAndNamed) {
  const std::string text =
      "I\n1000 Version\n1 100 0 0 EBAD Bad rows\n"
      "100 30 1 0 0 0 0 0 09 north 8.0 0 0 0 0 0 0 27 50.0 8.1 0 0 0 0 0 0\n"
      "100 30 1 0 0 0 0 0 09 50.0 8.0 0 0 0 0 0 0 27 50.0 8.1 0 0 0 0 0 0\n"
      "1300 50.0 8.05\n"
      "1301 D\n99\n";
  IssueLog issues;
  const AptData data = ReadAptDat(Write("bad.dat", text), nullptr, &issues);
  ASSERT_EQ(data.airports.size(), 1u);
  EXPECT_EQ(data.airports[0].runways.size(), 1u);
  EXPECT_EQ(issues.Count("apt-bad-row"), 3u);
  // Lines count from 1 and include the two lines of file header, and the first example is the
  // earliest bad row.
  EXPECT_EQ(issues.Groups().at("apt-bad-row").examples[0].at.line, 4);
}

}  // namespace
