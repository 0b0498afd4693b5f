/*
 * Compares the troubleshooting text files and two text helpers with literal expected output. The
 * dump tests write into a scratch folder, read the file back through Read and compare its whole
 * text, so a changed blank, digit width or line order fails. Slot and taxi path dumps append to
 * their file, while the section index dump replaces its own, and the tests that dump more than
 * once depend on that difference. The dumps do not create a missing folder; they then write
 * nothing.
 */
#include "diag/dumps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "data/records.h"
#include "data/section_index.h"
#include "motion/traffic_slot.h"
#include "test_support/scratch_dir.h"
#include "test_support/text_mode.h"

using namespace wt;

namespace fs = std::filesystem;

namespace {

// A fresh, empty folder per test.
class DumpFolder : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = ScratchDir("diag"); }

  std::string Dir() const { return dir_.string(); }
  // The text of a troubleshooting file, its lines ending in '\n'. The file
  // itself must end its lines as this platform's text files do (CR LF on
  // Windows, LF elsewhere).
  std::string Read(const std::string& name) const {
    // Binary mode keeps the stream from translating CR LF on Windows, which would hide the real
    // line ends from the check below. A file that cannot be opened reads as an empty text, so a
    // test that expects "" has to check Exists as well.
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = FromTextFile(bytes.str());
    EXPECT_EQ(AsTextFile(text), bytes.str())
        << name << " does not end its lines as this platform's text files";
    return text;
  }
  bool Exists(const std::string& name) const { return fs::exists(dir_ / name); }

  fs::path dir_;
};

// Zero-fills first so that a shorter text leaves nothing of the old one: "K1" over "EDDF" is
// followed by zeros. A text as long as the field or longer is cut to the field's size and gets no
// terminating zero.
void SetText(char* field, std::size_t size, const char* text) {
  std::memset(field, 0, size);
  std::memcpy(field, text, std::min(size, std::strlen(text)));
}

TrafficSlot SampleSlot() {
  TrafficSlot slot;
  slot.planId = 4711;
  slot.windowStart = 3601;
  slot.windowEnd = 7200;
  slot.aircraftId = 3;
  SetText(slot.tailNumber, sizeof slot.tailNumber, "D-ABCD");
  slot.percent = 100;
  slot.periodHours = 24;
  slot.planFlag = 1;
  slot.departTime = 3000;
  slot.arriveTime = 9000;
  slot.flightLevel = 350;
  slot.flightNumber = 1234;
  slot.legFlag = 1;
  SetText(slot.departIcao, sizeof slot.departIcao, "EDDF");
  SetText(slot.arriveIcao, sizeof slot.arriveIcao, "EGLL");
  SetText(slot.nextArriveIcao, sizeof slot.nextArriveIcao, "KJFK");
  slot.nextDepartTime = 12000;
  return slot;
}

using SlotDump = DumpFolder;

TEST_F(SlotDump, EmptyTableWritesOnlyTheHeader) {
  DumpSlotTable({}, 191, 54, Dir());
  EXPECT_EQ(Read(kSlotDumpFile), "\n\n191 54 0\n");
}

TEST_F(SlotDump, EachSlotIsOneLineInTheFixedLayout) {
  struct Case {
    const char* name;
    void (*change)(TrafficSlot&);
    const char* line;
  };
  const Case cases[] = {
      {"full slot", [](TrafficSlot&) {},
       "4711 3601 7200 ++ AC#3,D-ABCD,100%,24,1,3000,9000,350,F,1234,EDDF,EGLL -->(KJFK [12000]) 0\n"},
      {"clear leg flag, short level and number",
       [](TrafficSlot& s) {
         // Leg flag 0 prints R where 1 prints F. Levels are padded with zeros to three digits and
         // flight numbers to four.
         s.legFlag = 0;
         s.flightLevel = 35;
         s.flightNumber = 12;
       },
       "4711 3601 7200 ++ AC#3,D-ABCD,100%,24,1,3000,9000,035,R,0012,EDDF,EGLL -->(KJFK [12000]) 0\n"},
      {"8-character tail, short codes",
       [](TrafficSlot& s) {
         SetText(s.tailNumber, sizeof s.tailNumber, "N1234567");
         SetText(s.departIcao, sizeof s.departIcao, "K1");
         SetText(s.arriveIcao, sizeof s.arriveIcao, "");
       },
       "4711 3601 7200 ++ AC#3,N1234567,100%,24,1,3000,9000,350,F,1234,K1, -->(KJFK [12000]) 0\n"},
      {"slot of a plan that was not found", [](TrafficSlot& s) { s = TrafficSlot{}; },
       "0 0 0 ++ AC#0,,0%,0,0,0,0,000,R,0000,, -->( [0]) 0\n"},
      {"times above the signed range",
       [](TrafficSlot& s) {
         // 4294967295 has all 32 bits set. The plan id and the next departure time are printed as
         // signed and give -1, while the departure time is printed unsigned and keeps its value.
         s.planId = 4294967295u;
         s.departTime = 4294967295u;
         s.nextDepartTime = 4294967295u;
       },
       "-1 3601 7200 ++ AC#3,D-ABCD,100%,24,1,4294967295,9000,350,F,1234,EDDF,EGLL -->(KJFK [-1]) 0\n"},
  };
  for (const Case& c : cases) {
    // The dump appends, so without the removal each case after the first would also read the
    // output of the cases before it.
    fs::remove(dir_ / kSlotDumpFile);
    TrafficSlot slot = SampleSlot();
    c.change(slot);
    const TrafficSlot table[] = {slot};
    DumpSlotTable(table, 7, 8, Dir());
    EXPECT_EQ(Read(kSlotDumpFile), std::string("\n\n7 8 1\n") + c.line) << c.name;
  }
}

TEST_F(SlotDump, RepeatedCallsAccumulateAndNumberSlotsFromZero) {
  std::vector<TrafficSlot> table(2, SampleSlot());
  table[1].planId = 5;
  DumpSlotTable(table, 1, 2, Dir());
  DumpSlotTable({}, 3, 4, Dir());
  const std::string a =
      "4711 3601 7200 ++ AC#3,D-ABCD,100%,24,1,3000,9000,350,F,1234,EDDF,EGLL -->(KJFK [12000]) 0\n";
  const std::string b =
      "5 3601 7200 ++ AC#3,D-ABCD,100%,24,1,3000,9000,350,F,1234,EDDF,EGLL -->(KJFK [12000]) 1\n";
  EXPECT_EQ(Read(kSlotDumpFile), "\n\n1 2 2\n" + a + b + "\n\n3 4 0\n");
}

TEST_F(SlotDump, UnopenableFileWritesNothing) {
  const std::string missing = (dir_ / "no" / "such" / "folder").string();
  DumpSlotTable({}, 1, 2, missing);
  DumpTaxiPaths({}, missing);
  EXPECT_FALSE(fs::exists(missing));
}

using TaxiPathDump = DumpFolder;

TEST_F(TaxiPathDump, OneLinePerPathWithItsNodes) {
  // Only the first two and the last two values of a node are printed. Coordinates lose their
  // fraction and are padded with zeros to seven characters, sign included, so -1.9 becomes
  // -000001.
  const TaxiNode nodes[] = {{1, 0, 0.5, 1000.0, 183999.0, 3.0}, {30, 2, 1.0, 500.0, 184000.75, -1.9}};
  // A short airport code is filled with blanks to four characters. Flight numbers have at least
  // two digits, so 7 becomes 07 and 1234 stays whole. A path without nodes has a null pointer and
  // count 0, and its line ends after the coordinates.
  const TaxiPath paths[] = {{{'K', '1', '\0', '\0'}, 7, 'a', -5.5, 4.0, nullptr, 0, 0},
                            {{'E', 'G', 'L', 'L'}, 1234, 'D', 185000.9, -1700.2, nodes, 2, 0}};
  DumpTaxiPaths(paths, Dir());
  EXPECT_EQ(Read(kTaxiPathDumpFile),
            "K1  ,a,07,-000005,0000004\n"
            "EGLL,D,1234,0185000,-001700,01,00,0183999,0000003,30,02,0184000,-000001\n");
}

TEST_F(TaxiPathDump, EmptyListCreatesTheFileAndCallsAccumulate) {
  DumpTaxiPaths({}, Dir());
  ASSERT_TRUE(Exists(kTaxiPathDumpFile));
  EXPECT_EQ(Read(kTaxiPathDumpFile), "");
  const TaxiPath path{{'E', 'D', 'D', 'F'}, 1, 'A', 1.0, 2.0, nullptr, 0, 0};
  DumpTaxiPaths({&path, 1}, Dir());
  DumpTaxiPaths({&path, 1}, Dir());
  EXPECT_EQ(Read(kTaxiPathDumpFile), "EDDF,A,01,0000001,0000002\nEDDF,A,01,0000001,0000002\n");
}

// Cuts toward zero instead of rounding. NaN gives 0 and values beyond int32_t give the nearest
// limit, because converting them directly is undefined in C++.
TEST(WholeArcSeconds, DropsTheFractionAndStaysInRange) {
  const struct {
    double value;
    int32_t expected;
  } cases[] = {
      {1296000.99, 1296000},
      {-0.99, 0},
      {-648000.5, -648000},
      {std::nan(""), 0},
      {1e300, std::numeric_limits<int32_t>::max()},
      {-std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::min()},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeArcSeconds(c.value), c.expected) << c.value;
}

// Hours do not wrap at 24, and left-out seconds are dropped, not rounded. 4294967295 s is 1193046
// h with 1695 s over, which is 28 min 15 s.
TEST(FormatHoursMinutes, ClockTextWithAndWithoutSeconds) {
  const struct {
    uint32_t seconds;
    const char* withSeconds;
    const char* withoutSeconds;
  } cases[] = {
      {0, "00:00:00", "00:00"},
      {3661, "01:01:01", "01:01"},
      {25 * 3600, "25:00:00", "25:00"},
      {168 * 3600 - 1, "167:59:59", "167:59"},
      {4294967295u, "1193046:28:15", "1193046:28"},
  };
  for (const auto& c : cases) {
    char buffer[kHoursMinutesBufferSize];
    FormatHoursMinutes(c.seconds, buffer, sizeof buffer, 1);
    EXPECT_STREQ(buffer, c.withSeconds) << c.seconds;
    FormatHoursMinutes(c.seconds, buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, c.withoutSeconds) << c.seconds;
  }
  // The largest uint32_t gives the longest text, 13 characters, so the buffer size has to be 14
  // with the terminating zero.
  EXPECT_EQ(std::strlen("1193046:28:15") + 1, kHoursMinutesBufferSize);
}

TEST(FormatHoursMinutes, ShortBufferIsCutNotOverrun) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  // A size of 6 leaves room for five characters and the zero, so the byte at index 6 must keep its
  // 'x'.
  FormatHoursMinutes(4294967295u, buffer, 6, 1);
  EXPECT_STREQ(buffer, "11930");
  EXPECT_EQ(buffer[6], 'x');
  FormatHoursMinutes(3661, buffer, 0, 1);  // nothing written
  EXPECT_STREQ(buffer, "11930");
}

using SectionIndexDump = DumpFolder;

TEST_F(SectionIndexDump, WritesFourDescriptorsAndKeepsOnlyTheLastCall) {
  SectionIndex index{};
  index.dataCount = 4;
  // The values are printed in another order than they are stored: fourth, second, fifth, first.
  // The 99 in third place and the 77s of the taxi paths must not show up in the file.
  index.airports = {12, 16, 99, 3, 272};
  index.aircraft = {2, 0, 99, 4, 0x1234};
  index.flightPlans = {1, 58, 99, 5, 4294967295u};
  index.cellSchedules = {0, 0, 99, 6, 0};
  index.taxiPaths = {77, 77, 77, 77, 77};
  fs::create_directories(dir_ / "database");
  // This first dump must be gone after the second call. In the expected text a position of 0 has
  // the hex form 0, without 0x.
  DumpSectionIndex(SectionIndex{}, Dir());
  DumpSectionIndex(index, Dir());
  EXPECT_EQ(Read("database/_DEBUG.TXT"),
            "datacount 4\n\n"
            "Airp ID 3\nRecSize 16\nIndex file pos 272 0x110\nIndex length 12\n\n"
            "Aircr ID 4\nRecSize 0\nIndex file pos 4660 0x1234\nIndex length 2\n\n"
            "FP ID 5\nRecSize 58\nIndex file pos -1 0xffffffff\nIndex length 1\n\n"
            "TS ID 6\nRecSize 0\nIndex file pos 0 0\nIndex length 0\n");
}

TEST_F(SectionIndexDump, MissingDatabaseFolderWritesNothing) {
  DumpSectionIndex(SectionIndex{}, Dir());
  EXPECT_FALSE(Exists("database"));
}

}  // namespace
