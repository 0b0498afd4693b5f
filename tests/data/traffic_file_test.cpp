/*
 * These tests build a traffic file in memory from the small fixture, change a few fields or cut
 * the bytes, save it, and load it with LoadTrafficFile. They then check the four linked lists
 * (airports, aircraft, flight plans with legs, cell schedules with entries), the messages held by
 * the host and the load report. Some changes make a record's declared size disagree with what was
 * written, which pins down how the reader derives its counts and where it stops. Records linked
 * before a failure are expected to remain.
 */
#include "data/traffic_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/data_fixtures.h"
#include "data/schedule_time.h"
#include "host/host_services.h"

using namespace wt;

namespace {

using fixture::Length;
using fixture::Nth;

const std::vector<std::string> kOneMessage = {"ERR_UNABLE_TO_OPEN_FILE : traffic.bgl"};

// A tail number may fill all eight characters with no terminator, so the length is bounded by the
// field and not by a search for a null.
std::string Tail(const FlightPlan& plan) { return std::string(plan.tailNumber, strnlen(plan.tailNumber, 8)); }

// Loads file from disk as the plug-in does, with a host whose table has not arrived.
struct Loaded {
  LoadStatus status = static_cast<LoadStatus>(-1);  // no load yet
  TrafficLists lists;
  HostServices host;
  LoadReport report;
};

// Naming the file after the running test keeps tests from loading each other's data.
void LoadFile(const bgl::Bytes& bytes, Loaded& out) {
  const std::string name =
      std::string("traffic_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bgl";
  out.status = LoadTrafficFile(fixture::Save(name, bytes), out.lists, out.host, &out.report);
}

TEST(LoadTrafficFile, ReadsEveryRecordInFileOrder) {
  Loaded l;
  LoadFile(bgl::WriteTrafficFile(fixture::SmallTraffic()), l);
  ASSERT_EQ(l.status, kLoadOk);
  EXPECT_TRUE(l.host.HeldMessages().empty());

  // Airports are sorted by code before they are linked.
  ASSERT_EQ(Length(l.lists.airports), 3);
  EXPECT_STREQ(Nth(l.lists.airports, 0)->icao, "EGLL");
  EXPECT_STREQ(Nth(l.lists.airports, 1)->icao, "KPDX");
  const AirportRecord* sea = Nth(l.lists.airports, 2);
  EXPECT_STREQ(sea->icao, "KSEA");
  EXPECT_EQ(sea->latDegrees, 47);
  EXPECT_NEAR(sea->latMinutes, 27.0f, 0.001f);
  EXPECT_EQ(sea->lonDegrees, -122);
  EXPECT_NEAR(sea->lonMinutes, -18.0f, 0.001f);
  EXPECT_EQ(sea->elevation, 132);

  ASSERT_EQ(Length(l.lists.aircraft), 2);
  // The reader adds one to aircraft ids. Plans get the same shift in aircraftId, so the two still
  // match after loading.
  EXPECT_EQ(Nth(l.lists.aircraft, 0)->id, 1);  // file id 0
  EXPECT_EQ(Nth(l.lists.aircraft, 0)->cruiseSpeed, 450);
  EXPECT_STREQ(Nth(l.lists.aircraft, 0)->title, "Boeing 737-800");
  EXPECT_EQ(Nth(l.lists.aircraft, 1)->id, 2);
  EXPECT_STREQ(Nth(l.lists.aircraft, 1)->title, "Dash 8");

  ASSERT_EQ(Length(l.lists.flightPlans), 3);
  const FlightPlan* plan = Nth(l.lists.flightPlans, 1);
  EXPECT_EQ(plan->planId, 11u);
  EXPECT_EQ(plan->aircraftId, 2u);
  EXPECT_EQ(Tail(*plan), "N101");
  EXPECT_EQ(plan->percent, 90);
  EXPECT_EQ(plan->periodCode, 6);
  EXPECT_EQ(plan->planFlag, 0);
  ASSERT_EQ(Length(plan->Legs()), 2);
  const FlightLeg* leg = plan->legs;
  // 24-hour times are stored to 86400 / 8192 s.
  EXPECT_EQ(leg->departTime, 7204u);
  // 10800 s is exactly 1024 of the 8192 steps in a day, so it comes back unchanged. The departure
  // is step 683: 683 x 86400 / 8192 = 7203.5, which rounds up to 7204.
  EXPECT_EQ(leg->arriveTime, 10800u);
  EXPECT_STREQ(leg->arriveIcao, "KPDX");
  EXPECT_EQ(leg->flightLevel, 250);
  EXPECT_EQ(leg->flightNumber, 101);
  EXPECT_EQ(leg->legFlag, 1);
  EXPECT_EQ(Nth(plan->Legs(), 1)->legFlag, 0);  // bit 25 is not the leg flag
  EXPECT_EQ(Nth(plan->Legs(), 1)->flightNumber, 201);

  ASSERT_EQ(Length(l.lists.cellSchedules), 2);
  const CellSchedule* cell = Nth(l.lists.cellSchedules, 0);
  EXPECT_EQ(cell->cellColumn, 53);
  EXPECT_EQ(cell->cellRow, 60);
  EXPECT_EQ(cell->entryCount, 2u);
  ASSERT_EQ(Length(cell->Entries()), 2);
  EXPECT_EQ(Nth(cell->Entries(), 1)->planId, 11u);
  EXPECT_EQ(Nth(cell->Entries(), 1)->WindowStart(), 7204u);
  // 600 s packs to the nearest 1/8192 of a day, 57 (56.9), which unpacks to (57 x 86400 + 4096) / 8192 = 601.
  EXPECT_EQ(Nth(cell->Entries(), 1)->WindowEnd(), 601u);

  EXPECT_TRUE(l.report.indexRead);
  EXPECT_EQ(l.report.index.dataCount, 4u);
  EXPECT_EQ(l.report.index.flightPlans.recordCount, 3u);
  EXPECT_FALSE(l.report.failed);
}

// A file that cannot be opened puts the same message up twice, while a read error puts it up once.
// The report's status is filled in although nothing was read.
TEST(LoadTrafficFile, MissingFileShowsTheMessageTwice) {
  TrafficLists lists;
  HostServices host;
  LoadReport report;
  EXPECT_EQ(LoadTrafficFile("no_such_folder/traffic.bgl", lists, host, &report), kLoadNotOpened);
  EXPECT_EQ(host.HeldMessages(), (std::vector<std::string>{kOneMessage[0], kOneMessage[0]}));
  EXPECT_EQ(report.status, kLoadNotOpened);
  EXPECT_TRUE(lists.airports.empty());
  EXPECT_TRUE(lists.aircraft.empty());
  EXPECT_TRUE(lists.flightPlans.empty());
  EXPECT_TRUE(lists.cellSchedules.empty());
}

TEST(LoadTrafficFile, FileEndingInsideTheThirdPlansSecondLegKeepsWhatWasLinked) {
  const bgl::TrafficFile full = fixture::SmallTraffic();
  // The same file up to the third plan's first leg, followed by an empty cell section header of 8 bytes.
  bgl::TrafficFile upToFirstLeg = full;
  upToFirstLeg.cellSchedules.clear();
  upToFirstLeg.flightPlans[2].legs.pop_back();
  // Everything before the third plan's second leg is the same in both files, so this length, less
  // the empty cell section header, is that leg's offset in the full file.
  const std::size_t secondLegAt = bgl::WriteTrafficFile(upToFirstLeg).size() - 8;
  bgl::Bytes bytes = bgl::WriteTrafficFile(full);
  // Five of the leg's 12 bytes remain, which is where the numbers in the failure text below come
  // from. The cell section is cut off entirely.
  bytes.resize(secondLegAt + 5);

  Loaded l;
  LoadFile(bytes, l);
  EXPECT_EQ(l.status, kLoadReadError);
  EXPECT_EQ(l.host.HeldMessages(), kOneMessage);
  EXPECT_EQ(Length(l.lists.airports), 3);
  EXPECT_EQ(Length(l.lists.aircraft), 2);
  ASSERT_EQ(Length(l.lists.flightPlans), 3);
  EXPECT_EQ(Length(Nth(l.lists.flightPlans, 0)->Legs()), 2);
  EXPECT_EQ(Length(Nth(l.lists.flightPlans, 1)->Legs()), 2);
  EXPECT_EQ(Length(Nth(l.lists.flightPlans, 2)->Legs()), 1);
  EXPECT_TRUE(l.lists.cellSchedules.empty());

  ASSERT_TRUE(l.report.failed);
  EXPECT_EQ(l.report.failure.section, DataSection::kFlightPlans);
  // Record and sub-record numbers count from zero: the third plan is 2 and its second leg is 1.
  EXPECT_EQ(l.report.failure.record, 2);
  EXPECT_EQ(l.report.failure.subRecord, 1);
  EXPECT_EQ(l.report.failure.offset, secondLegAt);
  // The plan that was cut short is included in the count, just as it is in the list.
  EXPECT_EQ(l.report.flightPlansRead, 3u);
  EXPECT_EQ(DescribeFailure(l.report.failure), "flight plans record 2 leg 1 at offset " +
                                                   std::to_string(secondLegAt) +
                                                   ": short read: 12 bytes wanted, 5 left");
}

// The reader moves on by the records it has read, not by the declared size. If a size does not fit
// a whole number of legs, the next plan therefore starts at the first unread byte. The test builds
// such a file and follows the misreading field by field.
TEST(LoadTrafficFile, SizeRemaindersAreNotSkipped) {
  bgl::TrafficFile f = fixture::SmallTraffic();
  // Plan 0: no legs. Plan 1: size 40 = 22 + 18 declares one leg, so its second
  // leg's bytes are read as the head of the next plan: its times (22, 0) as the
  // size, its code as the plan id.
  f.flightPlans[0].legs.clear();
  f.flightPlans[1].recordSize = 40;
  f.flightPlans[1].legs[1] = {22, 0, "ABCD", 5, 0, false, false};
  f.flightPlans.resize(2);
  // Two plans are written but three are declared, which makes the reader take the unread leg as a
  // third plan. That plan's fixed part is 22 bytes: the leg's 12 and the first 10 of whatever
  // follows.
  f.planSection.recordCount = 3;
  // Cell 0: size 8, no entries. Cell 1: size 8 + 8 + 3, one entry.
  f.cellSchedules[0].entries.clear();
  // (19 - 8) / 8 gives one entry, and the 3 bytes left over are ignored.
  f.cellSchedules[1].recordSize = 19;

  Loaded l;
  LoadFile(bgl::WriteTrafficFile(f), l);
  ASSERT_EQ(l.status, kLoadOk) << DescribeFailure(l.report.failure);
  ASSERT_EQ(Length(l.lists.flightPlans), 3);
  EXPECT_EQ(Nth(l.lists.flightPlans, 0)->legs, nullptr);
  EXPECT_EQ(Length(Nth(l.lists.flightPlans, 1)->Legs()), 1);
  const FlightPlan* misread = Nth(l.lists.flightPlans, 2);
  EXPECT_EQ(misread->planId, 0x44434241u);  // "ABCD"
  EXPECT_EQ(misread->aircraftId, 6u);       // the leg's packed word (flight level 5) plus 1
  // The misread size is 22, the fixed part alone, so (22 - 22) / 12 leaves no legs.
  EXPECT_EQ(misread->legs, nullptr);

  // Sections are found through the index, so the cells still read correctly.
  ASSERT_EQ(Length(l.lists.cellSchedules), 2);
  EXPECT_EQ(Nth(l.lists.cellSchedules, 0)->entryCount, 0u);
  EXPECT_EQ(Nth(l.lists.cellSchedules, 0)->entries, nullptr);
  EXPECT_EQ(Nth(l.lists.cellSchedules, 1)->entryCount, 1u);
  EXPECT_EQ(Length(Nth(l.lists.cellSchedules, 1)->Entries()), 1);
}

// Sets fields to their largest values, or beyond them, to show that nothing spills into a
// neighbouring field and that odd values are kept as read instead of ending the load.
TEST(LoadTrafficFile, PlanFieldsStayWithinTheirBits) {
  bgl::TrafficFile f = fixture::SmallTraffic();
  f.flightPlans[0].tailNumber = "ABCDEFGH";  // eight characters, no terminator in the file
  f.flightPlans[0].percent = 255;
  // Period codes above 7 have no repeat period, but the plan still loads with the code unchanged.
  f.flightPlans[0].periodCode = 15;
  f.flightPlans[0].planFlag = true;
  f.flightPlans[0].aircraftId = 0;
  f.flightPlans[1].tailNumber = "AB";
  f.aircraft[0].id = 0x12345;  // only the low 16 bits count
  f.aircraft[1].id = 0xFFFF;   // plus one, kept to 16 bits
  f.flightPlans[2].legs[0].flightLevel = 1023;
  // 1023 and 16383 are the largest 10-bit and 14-bit numbers. With the leg flag clear and the
  // spare flag set, a wrong shift or mask would show up in legFlag.
  f.flightPlans[2].legs[0].flightNumber = 16383;
  f.flightPlans[2].legs[0].legFlag = false;
  f.flightPlans[2].legs[0].spareFlag = true;

  Loaded l;
  LoadFile(bgl::WriteTrafficFile(f), l);
  ASSERT_EQ(l.status, kLoadOk);
  const FlightPlan* first = Nth(l.lists.flightPlans, 0);
  EXPECT_EQ(std::memcmp(first->tailNumber, "ABCDEFGH", 8), 0);
  EXPECT_EQ(first->percent, 255);
  EXPECT_EQ(first->periodCode, 15);
  EXPECT_EQ(first->planFlag, 1);
  EXPECT_EQ(first->aircraftId, 1u);
  // Comparing all eight bytes also checks that a short tail number is padded with zeros.
  EXPECT_EQ(std::memcmp(Nth(l.lists.flightPlans, 1)->tailNumber, "AB\0\0\0\0\0\0", 8), 0);
  // 0x12345 is cut to 0x2345 before one is added. The next id, 0xFFFF, wraps round to 0.
  EXPECT_EQ(Nth(l.lists.aircraft, 0)->id, 0x2346);
  EXPECT_EQ(Nth(l.lists.aircraft, 1)->id, 0);
  const FlightLeg* leg = Nth(l.lists.flightPlans, 2)->legs;
  EXPECT_EQ(leg->flightLevel, 1023);
  EXPECT_EQ(leg->flightNumber, 16383);
  EXPECT_EQ(leg->legFlag, 0);
}

// Zero-length reads end the load: an empty airport section, an empty title.
TEST(LoadTrafficFile, ZeroLengthReadsAreReadErrors) {
  struct Case {
    const char* name;
    void (*change)(bgl::TrafficFile&);
    int airports;
    int aircraft;
  };
  // Without airports the load ends before the aircraft section, so both counts are 0. A size of 10
  // leaves no bytes for the second aircraft's title, so that record is not linked and only the
  // first remains.
  const Case cases[] = {
      {"no airports", [](bgl::TrafficFile& f) { f.airports.clear(); }, 0, 0},
      {"aircraft size 10", [](bgl::TrafficFile& f) { f.aircraft[1].recordSize = 10; }, 3, 1},
  };
  for (const Case& c : cases) {
    bgl::TrafficFile f = fixture::SmallTraffic();
    c.change(f);
    Loaded l;
    LoadFile(bgl::WriteTrafficFile(f), l);
    EXPECT_EQ(l.status, kLoadReadError) << c.name;
    EXPECT_EQ(l.host.HeldMessages(), kOneMessage) << c.name;
    EXPECT_EQ(Length(l.lists.airports), c.airports) << c.name;
    EXPECT_EQ(Length(l.lists.aircraft), c.aircraft) << c.name;
    EXPECT_TRUE(l.lists.flightPlans.empty()) << c.name;
  }
}

// A plain byte comparison would put "Ksea" before "kpdx", since capitals sort below small letters.
// The expected order has p before s, and the codes keep the case they had in the file.
TEST(LoadTrafficFile, AirportSortIgnoresCaseAndKeepsCodesWhole) {
  bgl::TrafficFile f = fixture::SmallTraffic();
  f.airports = {{"kpdx", 0, 0, 1}, {"EGLL", 0, 0, 2}, {"Ksea", 0, 0, 3}, {"AB", 0, 0, 4}};
  Loaded l;
  LoadFile(bgl::WriteTrafficFile(f), l);
  ASSERT_EQ(l.status, kLoadOk);
  std::vector<std::string> codes;
  for (const AirportRecord& a : l.lists.airports) {
    codes.emplace_back(a.icao);
    // Codes hold up to four characters, so the fifth byte must be zero for them to work as C
    // strings.
    EXPECT_EQ(a.icao[4], '\0');
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"AB", "EGLL", "kpdx", "Ksea"}));
}

}  // namespace
